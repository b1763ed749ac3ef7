#pragma once
// The OpenGL 1.2 driver: BGRA and packed-pixel uploads without conversion, edge
// clamping, indexed draws without colours through glDrawRangeElementsEXT.
#include "kavrion/video/opengl/DriverOpenGL11.h"

namespace kavrion::video {

class DriverOpenGL12 : public DriverOpenGL11 {
 public:
  // Leaves the last missing extension's text in getLastError.
  DriverOpenGL12();

  void applyDefaultStates() override;
  void initWrapModes() override;
  void initFormats() override;
  TextureOpenGL* createTexture(Texture* texture) override;

 protected:
  // The 1.2 defaults: the 1.1 ones with one colour for lit vertices.
  void applyDefaults12();
  void drawIndexedRange(PrimitiveType type, uint32_t minIndex, uint32_t lowest, uint32_t highest,
                        const uint16_t* indices, uint32_t n) override;
  // Sets the error text when neither extension is present.
  void require(const char* name, const char* alternative, const char* message);
};

}  // namespace kavrion::video
