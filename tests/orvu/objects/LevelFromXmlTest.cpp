// Objects on levels loaded from small texts through the game's factory: the
// common element handling and the fog fighters against the level's fog, the
// hover fade and its highlight, parked workers and the hut, and a worker
// clearing a rock heap and chopping a palm read from the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/ActionTarget.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/level/LevelFog.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelDecoration.h"
#include "orvu/objects/LevelObstacle.h"
#include "support/LevelObjectsFixture.h"

namespace orvu {
namespace {

using kavrion::Point;
using kavrion::game::strategy::ActionTarget;
namespace act = kavrion::game::strategy;

// Adds two helpers to the shared level fixture: one finds an object by its cell, the other turns a
// column and row into the text of a position attribute. The tests load a small text, look the
// objects up by cell and then drive them by hand.
class LevelFromXml : public test::LevelObjectsFixture {
 protected:
  // Gives the first object in the level's order that stands on the cell, or null. Callers check
  // for null before use, and a second object on the same cell would stay hidden, so test texts
  // keep their cells distinct.
  static GameLevelObject* at(Level& level, const Point& cell) {
    for (GameLevelObject* object : level.objects) {
      if (object->cell == cell) return object;
    }
    return nullptr;
  }
  // The position attribute takes one cell index instead of x and y. Going through LevelGrid keeps
  // the texts right if the grid's width changes.
  static std::string position(int32_t column, int32_t row) {
    return std::to_string(LevelGrid::cellIndex(column, row));
  }
};

// All rows are joined into one level, so each needs a cell of its own, far enough from the active
// fighters that their cleared fog doesn't reach it. The rows also spell the flag in several ways
// ('yes', '1', 'T', 'y'), and the second shows that x without y gives way to position.
TEST_F(LevelFromXml, ElementsAndFogFighters) {
  const struct {
    const char* label;
    std::string element;
    Point cell;
    bool active;  // clears fog at load
    Point radius;
  } cases[] = {
      {"x and y", "<construction type='hut' grade='1' x='6' y='10'/>", {6, 10}, false, {0, 0}},
      {"x without y: position",
       "<obstacle type='rockheap' x='3' position='" + position(8, 13) + "'/>",
       {8, 13},
       false,
       {0, 0}},
      {"intact fog-fighting building",
       "<building type='barrier' x='9' y='11' fogfighter='yes' antifogradiusx='3' "
       "antifogradiusy='2'/>",
       {9, 11},
       true,
       {3, 2}},
      {"destroyed fog-fighting building",
       "<building type='statue' x='16' y='8' fogfighter='1' destroyed='true' antifogradiusx='3' "
       "antifogradiusy='3'/>",
       {16, 8},
       false,
       {0, 0}},
      {"intact construction",
       "<construction type='bakery' x='7' y='8' fogfighter='T' antifogradiusx='2' "
       "antifogradiusy='2'/>",
       {7, 8},
       true,
       {2, 2}},
      {"decoration",
       "<decoration type='reeds' x='12' y='14' decoration='1' fogfighter='y' antifogradiusx='4' "
       "antifogradiusy='1'/>",
       {12, 14},
       true,
       {4, 1}},
      {"other element",
       "<obstacle type='drytreeh' x='5' y='16' fogfighter='1' antifogradiusx='4' "
       "antifogradiusy='4'/>",
       {5, 16},
       false,
       {0, 0}},
      {"radii alone",
       "<building type='altar' x='14' y='19' antifogradiusx='4' antifogradiusy='4'/>",
       {14, 19},
       false,
       {0, 0}},
  };
  std::string body;
  for (const auto& c : cases) body += c.element;
  Level level;
  ASSERT_TRUE(loadLevel(level, body, "fog='true'"));
  ASSERT_NE(level.fog, nullptr);
  // Checked before the lookups by cell, so an element that was dropped or added twice shows up
  // here first.
  ASSERT_EQ(level.objects.size(), std::size(cases));
  for (const auto& c : cases) {
    GameLevelObject* object = at(level, c.cell);
    ASSERT_NE(object, nullptr) << c.label;
    EXPECT_EQ(object->fogFighter, c.active) << c.label;
    // The radii hold right after loading, with no tick run. The destroyed statue names 3 by 3 in
    // its text and must still show zero.
    EXPECT_EQ(object->currentAntiFogRadius, c.radius) << c.label;
    // Only active fighters clear the fog over themselves.
    EXPECT_EQ(level.fog->isCellFogged(LevelGrid::cellIndex(c.cell)), !c.active) << c.label;
  }
  // Radii alone never clear fog, although the first tick gives the full radii.
  GameLevelObject* altar = at(level, {14, 19});
  altar->tick(0.1f);
  EXPECT_EQ(altar->currentAntiFogRadius, (Point{4, 4}));
  EXPECT_FALSE(altar->isCellInActiveAntiFog({14, 19}));
}

TEST_F(LevelFromXml, OffTheGridObjectsAreNotAdded) {
  Level level;
  ASSERT_TRUE(loadLevel(level,
                        "<building type='altar' x='2' y='20'/>"
                        "<totem position='468'/>"
                        "<construction type='hut' grade='1' x='6' y='10'/>"));
  // The altar and the totem are refused while the load itself succeeds, so only the hut is left.
  // The two reported lines match the two refused elements.
  EXPECT_EQ(level.objects.size(), 1u);
  EXPECT_EQ(takeLines().size(), 2u);
}

TEST_F(LevelFromXml, HoverFadesInAndOutOverAQuarterSecond) {
  Level level;
  ASSERT_TRUE(loadLevel(level,
                        "<construction type='hut' grade='1' x='6' y='10'/>"
                        "<decoration type='reeds' x='12' y='14'/>"));
  auto* hut = static_cast<GameLevelObject*>(at(level, {6, 10}));
  auto* reeds = static_cast<GameLevelObject*>(at(level, {12, 14}));
  level.state = kLevelPlaying;
  const struct {
    const char* label;
    GameLevelObject* object;
    bool running;
    float after;  // fade after a quarter second hovered
  } cases[] = {
      {"a construction", hut, false, 1.0f},
      {"a decoration never", reeds, false, 0.0f},
      {"a running object never", hut, true, 0.0f},
  };
  // Five updates of 0.05 s make the quarter second. The rows share the hut, so the fade is set
  // back first and the running flag is cleared at the end of each row.
  for (const auto& c : cases) {
    c.object->hoverFade = 0.0f;
    c.object->running = c.running;
    level.hoveredObject = c.object;
    for (int i = 0; i < 5; ++i) c.object->update(0.05f);
    EXPECT_NEAR(c.object->hoverFade, c.after, 1e-5f) << c.label;
    // With nothing hovered, the same five updates must bring the fade from 1 back to 0. Rows that
    // never faded in must simply stay at 0.
    level.hoveredObject = nullptr;
    for (int i = 0; i < 5; ++i) c.object->update(0.05f);
    EXPECT_NEAR(c.object->hoverFade, 0.0f, 1e-5f) << c.label;
    c.object->running = false;
  }
  // Half faded: the main sprite once more in screen blend at half its alpha.
  hut->hoverFade = 0.5f;
  // Empties the recorder, so the two lines counted below come from this one draw.
  renderer().take();
  hut->draw(act::kLayerMain);
  const std::vector<std::string> lines = renderer().take();
  ASSERT_EQ(lines.size(), 2u);
  // Half of 255 is 127.5, cut to 127. The highlight is the second line because it goes over the
  // normal picture.
  EXPECT_NE(lines[1].find(" 127 4"), std::string::npos) << lines[1];
  // The highlight borrows the main sprite, so draw must put blend mode and alpha back, or the next
  // frame's normal picture would come out blended and half clear.
  EXPECT_EQ(hut->mainSprite->blendMode, 0);
  EXPECT_EQ(hut->mainSprite->alpha, 255);
}

TEST_F(LevelFromXml, WorkersStayParkedUntilAHutIsReachable) {
  // The same two workers go into both levels, so the hut is the only difference between parked and
  // free.
  const std::string workers = "<units><unit position='" + position(8, 10) + "'/><unit position='" +
                              position(9, 12) + "'/></units>";
  Level without;
  ASSERT_TRUE(loadLevel(without, workers));
  ASSERT_EQ(without.workers.size(), 2u);
  for (LevelWorker* w : without.workers) EXPECT_TRUE(w->isParked());

  Level with;
  ASSERT_TRUE(loadLevel(with, "<construction type='hut' grade='1' x='6' y='10'/>" + workers));
  ASSERT_EQ(with.workers.size(), 2u);
  for (LevelWorker* w : with.workers) EXPECT_FALSE(w->isParked());
  // Looks alternate from the level's first worker.
  EXPECT_FALSE(with.workers[0]->girlLook == with.workers[1]->girlLook);
}

TEST_F(LevelFromXml, AWorkerClearsARockHeapStepAndChopsAPalm) {
  Level level;
  ASSERT_TRUE(loadLevel(level,
                        "<obstacle type='rockheap' x='12' y='10'/>"
                        "<tree type='palm02' x='8' y='14'/>"
                        "<units><unit position='" +
                            position(8, 10) + "'/></units>"));
  level.state = kLevelPlaying;
  auto* heap = dynamic_cast<LevelObstacle*>(at(level, {12, 10}));
  auto* palm = dynamic_cast<LevelTree*>(at(level, {8, 14}));
  ASSERT_NE(heap, nullptr);
  ASSERT_NE(palm, nullptr);
  LevelWorker* w = level.workers.front();
  // The worker is put into the idle state by hand with a long timer, so he is ready for a job at
  // once. The timer is renewed after each job for the next one.
  w->state = kWorkerIdle;
  w->idleTimer = 100.0f;
  const uint32_t firstFrame = heap->mainSprite->getFrame();
  for (GameLevelObject* target : std::vector<GameLevelObject*>{heap, palm}) {
    levelEvents().clear();
    // The action is started on the target first and then given to the worker, the same order for
    // both targets.
    target->startAction(act::kActionDefault);
    ASSERT_TRUE(w->assignJob(ActionTarget(target, act::kActionDefault, 0)));
    EXPECT_EQ(w->state, kWorkerWalkingToJob);
    // The job is over when the worker lets go of his target. The limit of 2000 steps is 100 s of
    // game time, so a stuck worker fails the checks below instead of hanging the test.
    for (int i = 0; i < 2000 && w->target; ++i) {
      w->update(0.05f);
      w->updateAnimation(0.05f);
    }
    EXPECT_EQ(w->target, nullptr);
    EXPECT_EQ(w->state, kWorkerIdle);
    // At least two events are needed for the first and last to be different ones. Others may lie
    // between them.
    ASSERT_GE(levelEvents().size(), 2u);
    EXPECT_EQ(levelEvents()[0].code, kEventWorkerStartWork);
    EXPECT_EQ(levelEvents().back().code, kEventWorkerFinishWork);
    w->idleTimer = 100.0f;
  }
  // One job clears one step of the heap: the picture moves on by one frame and the heap stays on
  // the level.
  EXPECT_EQ(heap->stepsDone, 1u);
  EXPECT_EQ(heap->mainSprite->getFrame(), firstFrame + 1);
  EXPECT_FALSE(heap->markedForRemoval);
  // A chopped palm isn't taken away but stays as decoration.
  EXPECT_TRUE(palm->chopped);
  EXPECT_TRUE(palm->decoration);
  levelEvents().clear();
}

}  // namespace
}  // namespace orvu
