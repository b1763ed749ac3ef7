// The first five packed levels teach by their scripts: while the arrow points at
// an object everything else is locked and a click on it orders nothing; the
// player who follows the arrow (the solver, through the pointer alone) sees the
// steps in the order written, the locks lifted and the arrow gone, and wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "kavrion/game/strategy/LevelDropVolumeShower.h"
#include "kavrion/input/Input.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/Level.h"
#include "support/FakeDrivers.h"
#include "support/LevelSolver.h"
#include "support/PackedLevelFixture.h"

namespace orvu::test {
namespace {

namespace input = kavrion::input;
using kavrion::Point;

// Takes every drop at once, as the game's flights do once they land: the level
// credits it and tells who it came from.
class InstantDropShower : public kavrion::game::strategy::LevelDropVolumeShower {
 public:
  bool show(kavrion::game::strategy::LevelDrop*) override { return true; }
  void clear() override {}
  bool isIdle() override { return true; }
  void update(float) override {}
  void draw() override {}
};

struct Tutorial {
  const char* level;
  // The objects the arrow points at while the locks hold, in order.
  std::vector<Point> pointed;
  // The situations as they fire (index in the file); empty: in the written order.
  std::vector<size_t> fired;
};

void PrintTo(const Tutorial& tutorial, std::ostream* out) { *out << tutorial.level; }

const Tutorial kTutorials[] = {
    {"levels/lvl00.xml", {{6, 16}}, {}},
    {"levels/lvl01.xml", {{13, 6}}, {}},
    {"levels/lvl02.xml", {{14, 10}, {9, 13}, {12, 17}}, {}},
    {"levels/lvl03.xml", {{12, 17}, {19, 12}}, {}},
    // The harbour guard's run starts with the level and ends after the statue's order.
    {"levels/lvl04.xml", {{12, 17}}, {0, 2, 1, 3}},
};

class TutorialLevelsTest : public PackedLevelPointerFixture,
                          public ::testing::WithParamInterface<Tutorial> {
 protected:
  void SetUp() override {
    PackedLevelPointerFixture::SetUp();
    kavrion::game::strategy::setDropVolumeShower(&shower_);
  }
  void TearDown() override {
    kavrion::game::strategy::setDropVolumeShower(nullptr);
    PackedLevelPointerFixture::TearDown();
  }

  // A view point over the object that the level's pointer finds it at.
  static bool viewPointOver(const Level& level, GameLevelObject* object, Point* view) {
    const Point origin = level.camera.getViewOrigin();
    for (int32_t cell = 0; cell < LevelGrid::kCellCount; ++cell) {
      if (!Level::covers(object, cell)) continue;
      const Point corner = LevelGrid::cellOrigin(cell);
      for (const Point& at : {Point{16, 26}, Point{30, 20}, Point{10, 10}}) {
        const Point p{corner.x + at.x, corner.y + at.y};
        if (level.objectAtPoint(p) == object) {
          *view = {p.x - origin.x, p.y - origin.y};
          return true;
        }
      }
    }
    return false;
  }

  // A click over each object but the pointed one: none may order, queue, cancel
  // or open a menu. Returns the objects it could click.
  static int32_t clickEveryOther(Level& level, const GameLevelObject* pointed) {
    int32_t clicked = 0;
    for (GameLevelObject* object : std::vector<GameLevelObject*>(level.objects)) {
      Point view;
      if (object == pointed || object->decoration || object->markedForRemoval ||
          !viewPointOver(level, object, &view)) {
        continue;
      }
      std::vector<uint32_t> running;
      for (GameLevelObject* any : level.objects) running.push_back(any->runningAction);
      const size_t pending = level.pendingActions.size();
      const size_t posted = levelEvents().size();
      input::mouse::pushButtonEvent(0, input::mouse::kReleased);
      level.handlePointer(view, Level::kPointerActs);
      if (input::mouse::hasEvent(input::mouse::kReleased)) input::mouse::takeEvent(input::mouse::kReleased);
      ++clicked;
      EXPECT_EQ(level.pendingActions.size(), pending) << object->cell.x << "," << object->cell.y;
      for (size_t i = 0; i < running.size() && i < level.objects.size(); ++i) {
        EXPECT_EQ(level.objects[i]->runningAction, running[i])
            << "a click on " << object->cell.x << "," << object->cell.y << " set an action";
      }
      for (size_t i = posted; i < levelEvents().size(); ++i) {
        EXPECT_NE(levelEvents()[i].code, kEventObjectStartUnitAction) << levelEvents()[i].text.c_str();
        EXPECT_NE(levelEvents()[i].code, kEventContextMenuOpened) << levelEvents()[i].text.c_str();
      }
    }
    return clicked;
  }

  InstantDropShower shower_;
};

TEST_P(TutorialLevelsTest, OnlyThePointedObjectTakesOrdersUntilItsStepIsDone) {
  const Tutorial& tutorial = GetParam();
  TutorialPointer pointer;  // outlives the level, which lets go of its aim
  Level level;
  ASSERT_TRUE(level.load(tutorial.level));
  level.situations.pointer = &pointer;
  level.startPlay();
  // The start-up dialog holds the player's first click until the level's start
  // has run its situations.
  level.updateAfterPointer(0.0f);
  LevelSolver solver(level);
  std::vector<Point> pointed;
  std::vector<size_t> fired;
  const size_t count = level.situations.situations.size();
  for (float t = 0.0f; t < 1200.0f && !solver.ended(); t += LevelSolver::kFrame) {
    solver.frame();
    for (size_t i = 0; i < count; ++i) {
      if (level.situations.situations[i].fired &&
          std::find(fired.begin(), fired.end(), i) == fired.end()) {
        fired.push_back(i);
      }
    }
    if (level.lockedObjects.empty()) continue;
    // While the locks hold the arrow is on the one object left free.
    GameLevelObject* aim = pointer.object();
    if (!pointer.shown || !aim) continue;  // on its drop
    ASSERT_FALSE(level.isLocked(aim)) << aim->cell.x << "," << aim->cell.y;
    if (!pointed.empty() && pointed.back().x == aim->cell.x && pointed.back().y == aim->cell.y) {
      continue;
    }
    pointed.push_back({aim->cell.x, aim->cell.y});
    for (GameLevelObject* object : level.objects) {
      if (object == aim || object->decoration || object->markedForRemoval) continue;
      EXPECT_TRUE(level.isLocked(object))
          << "step " << pointed.size() << ": " << object->cell.x << "," << object->cell.y << " is free";
    }
    EXPECT_GT(clickEveryOther(level, aim), 0);
  }
  std::string trail;
  for (const std::string& line : solver.orders) trail += line + "\n";
  EXPECT_TRUE(solver.ended()) << "state " << level.state << "\n" << trail;
  ASSERT_EQ(pointed.size(), tutorial.pointed.size()) << trail;
  for (size_t i = 0; i < pointed.size(); ++i) {
    EXPECT_EQ(pointed[i].x, tutorial.pointed[i].x) << "step " << i;
    EXPECT_EQ(pointed[i].y, tutorial.pointed[i].y) << "step " << i;
  }
  // Every situation fired, in the order the level writes them; nothing stays locked.
  std::vector<size_t> written(count);
  for (size_t i = 0; i < count; ++i) written[i] = i;
  EXPECT_EQ(fired, tutorial.fired.empty() ? written : tutorial.fired);
  EXPECT_TRUE(level.lockedObjects.empty());
  EXPECT_FALSE(pointer.shown);
  for (const LevelTask& task : level.tasks) EXPECT_TRUE(task.isMet()) << task.code;
  // Following the arrow still wins within the gold time.
  EXPECT_EQ(level.statistics.grade, 5) << trail;
}

INSTANTIATE_TEST_SUITE_P(Chapter1, TutorialLevelsTest, ::testing::ValuesIn(kTutorials),
                         [](const ::testing::TestParamInfo<Tutorial>& info) {
                           return std::string(info.param.level).substr(7, 5);
                         });

}  // namespace
}  // namespace orvu::test
