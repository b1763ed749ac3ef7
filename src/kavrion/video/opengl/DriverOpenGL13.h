#pragma once
// The OpenGL 1.3 driver: up to four texture units with combiner stages,
// per-unit texture transforms, several texture-coordinate sets, border
// clamping and compressed S3TC textures.
#include "kavrion/video/opengl/DriverOpenGL12.h"

namespace kavrion::video {

class DriverOpenGL13 : public DriverOpenGL12 {
 public:
  DriverOpenGL13();

  bool init(const Settings& settings) override;
  void setTransform(TransformKind kind, const Matrix4& matrix) override;
  void resetTransform(TransformKind kind) override;
  void setTextureStage(uint32_t stage, const TextureStageState& record) override;
  void applyDefaultStates() override;
  void setTexture(uint32_t stage, Texture* texture) override;
  void readCaps() override;
  void initWrapModes() override;
  void initStageOperations() override;
  void initFormats() override;
  TextureOpenGL* createTexture(Texture* texture) override;

 protected:
  void selectTextureUnit(uint32_t stage) override;
  bool needsImmediate(uint32_t vertexFlags) const override;
  void sendTexCoords(const uint8_t* vertex, uint32_t flags, const uint32_t* offsets) override;

  bool unitTexturingOn_[kMaxTextureStages] = {};
  uint32_t activeUnit_ = 0;
};

}  // namespace kavrion::video
