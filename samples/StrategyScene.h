#pragma once
// The strategy sample's scene on the 1366 x 768 level field: water caustics over a
// masked pond, a hut drawn layer by layer whose finished action paces out drops
// that fly and land beside it, and a dialog shown by a small presenter that logs
// each line. Every step it logs what an end-to-end test checks.
#include <cstdint>
#include <vector>

#include "kavrion/core/Geometry.h"
#include "kavrion/game/strategy/DialogSystem.h"

namespace kavrion::video {
class IRender2D;
class Sprite;
}  // namespace kavrion::video

namespace kavrion::game::strategy {

class LevelDrop;
class SampleHut;
class SamplePresenter;
class WaterCaustics;

class StrategyScene {
 public:
  static constexpr int32_t kViewWidth = 1366;
  static constexpr int32_t kViewHeight = 768;
  static constexpr uint32_t kGrass = 0xFF5E8C40;
  static constexpr const char* kDialog = "harbour_dawn";

  StrategyScene() = default;
  StrategyScene(const StrategyScene&) = delete;
  StrategyScene& operator=(const StrategyScene&) = delete;
  ~StrategyScene();

  // False (logged) when a picture, the font or the text table does not load.
  bool create();
  // One frame before the input update: the dialog takes its input first.
  void update(float dt);
  void draw(video::IRender2D& renderer);
  // The dialog has shown its lines and closed.
  bool dialogDone() const;

 private:
  bool loadTexts();
  void updateDrops(float dt);

  WaterCaustics* caustics_ = nullptr;
  video::Sprite* pond_ = nullptr;
  SampleHut* hut_ = nullptr;
  std::vector<LevelDrop*> drops_;
  DialogSystem dialog_;
  SamplePresenter* presenter_ = nullptr;
  float time_ = 0.0f;
  bool dialogStarted_ = false;
  bool reportedLanding_ = false;
};

}  // namespace kavrion::game::strategy
