#pragma once
// The demo scene of the engine's sample program: content from the packages drawn
// through the 2D renderer. Needs a started video facade and the packages mounted;
// everything it made goes before the facade shuts down.
#include <cstdint>

namespace kavrion::video {

class IRender2D;
class Quad;
class Sprite;
class TextMesh;
class TextureAtlas;
class TextureAtlasNames;

class DemoScene {
 public:
  static constexpr int32_t kViewWidth = 800;
  static constexpr int32_t kViewHeight = 450;
  static constexpr uint32_t kBackground = 0xFF1C2633;
  static constexpr int kModes = 7;

  DemoScene() = default;
  DemoScene(const DemoScene&) = delete;
  DemoScene& operator=(const DemoScene&) = delete;
  ~DemoScene();

  // False (logged) when an atlas or the font does not load.
  bool create();
  void update(float dt);
  void draw(IRender2D& renderer);

 private:
  // Takes over both atlases.
  void createSprites(TextureAtlas* sailor, TextureAtlas* frame, const TextureAtlasNames* names);
  bool createTexts();
  void drawBlendModes(IRender2D& renderer);
  void drawGauges(IRender2D& renderer);
  void drawSailors(IRender2D& renderer);
  void drawStory(IRender2D& renderer);

  Sprite* walker_ = nullptr;
  Sprite* waver_ = nullptr;
  Sprite* swatches_[kModes] = {};
  Sprite* trough_ = nullptr;
  Sprite* bar_ = nullptr;
  Sprite* pie_ = nullptr;
  Quad* banner_ = nullptr;
  TextMesh* captions_[kModes] = {};
  TextMesh* story_ = nullptr;
};

}  // namespace kavrion::video
