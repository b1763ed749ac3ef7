// The main menu's village as the content build packs it, played without drawing
// the way the menu plays it: nobody orders anything, yet every producing building
// runs its rounds again and again and the workers stroll about.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvu/frontend/MainMenu.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelArable.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelOilGrove.h"
#include "orvu/objects/LevelQuarry.h"
#include "support/PackedLevelFixture.h"

namespace orvu {
namespace {

constexpr float kFrame = 0.04f;            // the longest frame the game steps
constexpr int kFrames = 300.0f / kFrame;  // five minutes of the menu

class MainMenuSceneTest : public test::PackedLevelFixture {};

// A producing building of the village and the rounds it finished: each round
// leaves its output as a drop, which the scene takes up by itself.
struct Producer {
  const char* what;
  bool (*is)(const GameLevelObject*);
  GameLevelObject* object = nullptr;
  int rounds = 0;
  bool dropLying = false;
};

// The scene's own diagnostics: the lines of the stage, which decodes no picture and
// plays no sound, left out with what follows from them (no caustics, no animation
// of the workers' pictures).
std::vector<std::string> sceneLines(const std::vector<std::string>& lines) {
  static const char* const kStage[] = {
      "kavrion::video::texturesmanager::load: can't find texture file: ",
      "kavrion::sound::spawnInstance: ",
      "orvu::CausticsQuad::CausticsQuad: 'levels/caustics.tai' did not load",
      "orvu::LevelWorker::updateAnimation: an animation of the worker is missing",
  };
  std::vector<std::string> own;
  for (const std::string& line : lines) {
    bool stage = false;
    for (const char* prefix : kStage) stage = stage || line.rfind(prefix, 0) == 0;
    if (!stage) own.push_back(line);
  }
  return own;
}

template <typename T>
bool isA(const GameLevelObject* object) {
  return dynamic_cast<const T*>(object) != nullptr;
}

TEST_F(MainMenuSceneTest, TheVillageWorksOnWithNobodyOrdering) {
  takeLines();
  Level scene;
  ASSERT_TRUE(scene.load(MainMenu::kScene));
  std::vector<Producer> producers = {
      {"grove", isA<LevelGrove>},
      {"arable", isA<LevelArable>},
      {"oil grove", isA<LevelOilGrove>},
      {"quarry", isA<LevelQuarry>},
  };
  for (Producer& p : producers) {
    for (GameLevelObject* object : scene.objects) {
      if (p.is(object)) p.object = object;
    }
    ASSERT_NE(p.object, nullptr) << p.what;
  }
  ASSERT_GE(scene.workers.size(), 3u);
  std::vector<std::pair<float, float>> start;
  for (const LevelWorker* worker : scene.workers) start.emplace_back(worker->x, worker->y);
  std::vector<bool> moved(scene.workers.size(), false);
  // Food of the grove and the field, rocks of the quarry, oil of the oil grove.
  const int32_t kinds[] = {0, 2, 4};
  std::vector<int32_t> stockBefore;
  for (int32_t kind : kinds) stockBefore.push_back(scene.stockAmount(kind));

  for (int frame = 0; frame < kFrames; ++frame) {
    MainMenu::updateScene(scene, kFrame);
    ASSERT_EQ(scene.state, kLevelWaiting) << "the scene is never started, frame " << frame;
    ASSERT_TRUE(scene.pendingActions.empty()) << "nobody orders, frame " << frame;
    for (Producer& p : producers) {
      const bool lying = scene.findDropOf(p.object) != nullptr;
      if (lying && !p.dropLying) ++p.rounds;
      p.dropLying = lying;
    }
    for (size_t i = 0; i < scene.workers.size(); ++i) {
      const LevelWorker* worker = scene.workers[i];
      if (std::fabs(worker->x - start[i].first) + std::fabs(worker->y - start[i].second) > 1.0f) {
        moved[i] = true;
      }
    }
  }
  for (const GameLevelObject* object : scene.objects) {
    EXPECT_TRUE(object->decoration || !object->unreachable)
        << "a blocked sign at " << object->cell.x << " " << object->cell.y;
  }
  for (const Producer& p : producers) {
    EXPECT_GE(p.rounds, 3) << p.what << ": a round, then more";
  }
  for (size_t i = 0; i < moved.size(); ++i) EXPECT_TRUE(moved[i]) << "worker " << i;
  for (size_t i = 0; i < stockBefore.size(); ++i) {
    EXPECT_GT(scene.stockAmount(kinds[i]), stockBefore[i]) << "kind " << kinds[i]
                                                            << ": the drops were taken up";
  }
  EXPECT_EQ(sceneLines(takeLines()), std::vector<std::string>{}) << "no diagnostic";
}

}  // namespace
}  // namespace orvu
