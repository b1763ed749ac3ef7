#pragma once
// The particle sample's scene: the content's three effects over simple props, a
// smoking chimney, a burning totem and a burst of sparks repeated every two
// seconds, each with its file name below. Needs a started video facade and the
// packages mounted.
#include <cstdint>

#include "kavrion/particlesystem/Emitter.h"

namespace kavrion::video {
class IRender2D;
class TextMesh;
}  // namespace kavrion::video

namespace kavrion::samples {

class ParticleScene {
 public:
  static constexpr int32_t kViewWidth = 800;
  static constexpr int32_t kViewHeight = 450;
  static constexpr uint32_t kBackground = 0xFF1C2633;
  static constexpr int kEffects = 3;

  ParticleScene() = default;
  ParticleScene(const ParticleScene&) = delete;
  ParticleScene& operator=(const ParticleScene&) = delete;
  ~ParticleScene();

  // False (logged) when an effect or the font does not load.
  bool create();
  void update(float dt);
  void draw(video::IRender2D& renderer);

 private:
  void drawProps(video::IRender2D& renderer);

  particlesystem::Emitter smoke_;
  particlesystem::Emitter fire_;
  particlesystem::Emitter sparks_;
  float time_ = 0.0f;
  float nextBurst_ = 0.0f;
  video::TextMesh* captions_[kEffects] = {};
};

}  // namespace kavrion::samples
