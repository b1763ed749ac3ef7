// The generic level at play over fake input and the recording renderer: orders,
// assignment, walking with the corner cut, work, paced drops and their
// collection, cancelling, finishing, drawing, units and customers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "kavrion/game/strategy/LevelCustomer.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Mouse.h"

namespace kavrion::game::strategy {
namespace {

using test::levelCalls;
using test::LevelFixture;
using test::levelFromMap;
using test::RecordingShower;
using test::TestActionButton;
using test::TestLevelObject;
using test::TestLevelUnit;

// The screen point over a cell's middle while the view origin is (0, 0).
Point overCell(const Point& cell) {
  Vector2 p = gridPointOf(Vector2{cell.x + 0.5f, cell.y + 0.5f});
  return Point{static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
}

Vector2 placeOf(const LevelUnit& u) {
  return Vector2{u.cell.x + u.position.x, u.cell.y + u.position.y};
}

class LevelPlayTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    putDropsAtlas();
    input::mouse::reset();
    setDropVolumeShower(&shower_);
  }
  void TearDown() override {
    input::mouse::reset();
    LevelFixture::TearDown();
  }

  void frame(Level& level, float dt, const Point& pointer) {
    level.update(dt, pointer);
    shower_.update(dt);
    level.updateWorld(dt);
  }
  void click(Level& level, const Point& pointer) {
    input::mouse::pushButtonEvent(0, input::mouse::kReleased);
    level.update(0.0f, pointer);
  }
  static TestLevelUnit& unit(Level& level, size_t i) {
    return *static_cast<TestLevelUnit*>(level.getUnits()[i]);
  }

  RecordingShower shower_;
};

TEST_F(LevelPlayTest, OrdersUnitsWorkAndDrops) {
  Level level(nullptr, 0);
  ASSERT_TRUE(loadText(level, levelFromMap({"......", ".o..o.", "......", "u....u"})));
  level.start();
  level.addResources(ResourceList{{0, 20}});
  ASSERT_EQ(level.getObjects().size(), 2u);
  LevelObject* a = level.getObjects()[0];
  LevelObject* b = level.getObjects()[1];
  EXPECT_FALSE(a->unreachable);
  EXPECT_FALSE(a->inFog);
  ASSERT_EQ(level.getUnits().size(), 2u);
  EXPECT_GE(unit(level, 0).addedWith, 0.0f);
  EXPECT_LT(unit(level, 0).addedWith, 1.0f);

  // A release over the object pays and queues one target per worker.
  click(level, overCell(Point{1, 1}));
  EXPECT_FALSE(input::mouse::hasEvent(input::mouse::kReleased));
  EXPECT_EQ(level.stock.getAmount(0), 15);
  EXPECT_TRUE(a->running);
  ASSERT_EQ(level.pendingActions.size(), 2u);
  EXPECT_EQ(level.pendingActions[0].point, 1);
  EXPECT_EQ(level.pendingActions[1].point, 2);

  // The nearer unit takes point 1 at (2, 1), the other point 2 below the object.
  level.updateWorld(0.0f);
  EXPECT_TRUE(level.pendingActions.empty());
  TestLevelUnit& left = unit(level, 0);
  TestLevelUnit& right = unit(level, 1);
  EXPECT_EQ(left.job.point, 1);
  EXPECT_EQ(right.job.point, 2);
  EXPECT_EQ(right.animationName, FixedString<32>("work_up"));
  EXPECT_EQ(left.jobState, 1);
  EXPECT_EQ(right.assigned, 1);
  // The middle of the goal cell (1, 2) is cut: from (2, 2) straight to the point.
  ASSERT_GE(right.path.size(), 3u);
  EXPECT_EQ(right.path[0].cell, (Point{1, 2}));
  EXPECT_EQ(right.path[1].cell, (Point{2, 2}));
  EXPECT_EQ(right.path.back().cell, (Point{5, 3}));

  // Walking: a quarter of a cell per frame, diagonally over the cut corner.
  bool crossedCut = false;
  Vector2 before = placeOf(right);
  for (int i = 0; i < 40 && right.path.size() > 1; ++i) {
    frame(level, 0.25f, Point{-5000, -5000});
    Vector2 now = placeOf(right);
    if (right.path.size() > 1) {
      float step = std::hypot(now.x - before.x, now.y - before.y);
      EXPECT_LE(step, 0.2501f);
      EXPECT_GT(step, 0.1f);
    }
    if (now.x > 1.5f && now.x < 2.5f && now.y > 2.25f && now.y < 2.5f) {
      crossedCut = true;
      EXPECT_EQ(right.direction, kFacingLeft);
    }
    before = now;
  }
  EXPECT_TRUE(crossedCut);
  EXPECT_EQ(right.cell, (Point{1, 2}));
  EXPECT_FLOAT_EQ(right.position.y, 0.25f);
  EXPECT_EQ(right.direction, kFacingUp);

  // Work until the object's action is done; then its yield paces out, 10 a drop.
  for (int i = 0; i < 40 && a->running; ++i) frame(level, 0.25f, Point{-5000, -5000});
  EXPECT_FALSE(a->running);
  EXPECT_GE(left.worked + right.worked, 1);
  EXPECT_EQ(left.job.object, nullptr);
  size_t drops = level.getDrops().size();
  for (int i = 0; i < 4; ++i) frame(level, 0.15f, Point{-5000, -5000});
  EXPECT_EQ(level.getDrops().size(), 3u);
  EXPECT_GE(drops, 1u);
  for (LevelDrop* d : level.getDrops()) {
    EXPECT_EQ(d->resource.kind, 1);
    EXPECT_EQ(d->resource.amount, 10);
    d->spread = 0.0f;  // all three land on one spot
  }
  frame(level, 1.0f, Point{-5000, -5000});
  level.takeCooldown = 0.0f;

  // Pointing at them collects one per 0.1 s into the shower.
  LevelDrop* first = level.getDrops()[0];
  Point over{first->sprite->positionX + 2, first->sprite->positionY + 2};
  const size_t expected[] = {1, 1, 2, 2, 3};
  for (size_t n : expected) {
    frame(level, 0.05f, over);
    EXPECT_EQ(shower_.shown.size(), n);
  }
  // Faded by the shower, each is credited when the level lets it go.
  frame(level, 0.05f, Point{-5000, -5000});
  EXPECT_TRUE(level.getDrops().empty());
  EXPECT_EQ(level.stock.getAmount(1), 30);

  // A busy object clicked: the cost comes back and its units are free again.
  click(level, overCell(Point{4, 1}));
  EXPECT_EQ(level.stock.getAmount(0), 10);
  level.updateWorld(0.0f);
  EXPECT_EQ(left.job.object, b);
  EXPECT_EQ(right.job.object, b);
  click(level, overCell(Point{4, 1}));
  EXPECT_EQ(level.stock.getAmount(0), 15);
  EXPECT_FALSE(b->running);
  EXPECT_TRUE(left.isFree());
  EXPECT_TRUE(right.path.empty());
  EXPECT_EQ(left.dropped + right.dropped, 2);

  // Finishing hands every drop still lying about to the shower.
  auto* customer = new LevelCustomer();
  customer->drops = ResourceList{{2, 35}};
  level.addCustomer(customer);
  for (int i = 0; i < 4; ++i) frame(level, 0.15f, Point{-5000, -5000});
  ASSERT_EQ(level.getDrops().size(), 4u);
  size_t shown = shower_.shown.size();
  level.finish();
  EXPECT_EQ(shower_.shown.size(), shown + 4);
  for (LevelDrop* d : level.getDrops()) EXPECT_TRUE(d->frozen);
  EXPECT_EQ(level.state, Level::kStateFinished);
}

TEST_F(LevelPlayTest, ButtonsPendingPrioritiesAndRefusals) {
  Level level(nullptr, 0);
  // Point 2 of the object (below it) stands on a blocked cell: 1 and 3 are queued.
  ASSERT_TRUE(loadText(level, levelFromMap({".....", ".o...", ".#...", "u...."})));
  level.start();
  LevelObject* a = level.getObjects()[0];
  level.addResources(ResourceList{{0, 5}});
  auto* button = new TestActionButton(kActionDefault);
  a->actionButton = button;
  button->clickNext = true;
  level.update(0.0f, Point{-5000, -5000});  // the click comes from the button
  // One unit only: the two-worker action is not affordable, nothing is paid.
  EXPECT_TRUE(level.pendingActions.empty());
  EXPECT_EQ(level.stock.getAmount(0), 5);
  static_cast<TestLevelObject*>(a)->work.workers = 1;
  button->clickNext = true;
  level.update(0.0f, Point{-5000, -5000});
  ASSERT_EQ(level.pendingActions.size(), 1u);
  EXPECT_EQ(level.stock.getAmount(0), 0);
  // A pad A press over the busy object cancels the order and refunds it.
  input::gamepad::pushEvent(0, input::gamepad::kButtonA, input::gamepad::kButtonPressed);
  level.update(0.0f, overCell(Point{1, 1}));
  EXPECT_FALSE(input::gamepad::hasEvent(input::gamepad::kButtonA | input::gamepad::kButtonPressed));
  EXPECT_TRUE(level.pendingActions.empty());
  EXPECT_EQ(level.stock.getAmount(0), 5);

  static_cast<TestLevelObject*>(a)->work.workers = 2;
  auto* extra = new TestLevelUnit();
  extra->cell = Point{4, 3};
  level.addUnit(extra);
  extra->release();
  button->clickNext = true;
  level.update(0.0f, Point{-5000, -5000});
  ASSERT_EQ(level.pendingActions.size(), 2u);
  EXPECT_EQ(level.pendingActions[0].point, 1);
  EXPECT_EQ(level.pendingActions[1].point, 3);

  // Without a click the hovered object is selected with what it can afford.
  level.onObjectClicked(a);
  level.update(0.0f, overCell(Point{1, 1}));
  EXPECT_EQ(level.selectedObject, a);
  EXPECT_EQ(level.selectedActions, kActionDefault);
  // Two free priorities (1 and 3) for three workers: not started, not paid.
  static_cast<TestLevelObject*>(a)->work.workers = 3;
  extra = new TestLevelUnit();
  extra->cell = Point{3, 3};
  level.addUnit(extra);
  extra->release();
  button->clickNext = true;
  level.update(0.0f, Point{-5000, -5000});
  EXPECT_TRUE(level.pendingActions.empty());
  EXPECT_EQ(level.stock.getAmount(0), 5);
}

// An action no worker takes on would never end: it is refused before anything is
// paid, by the object's button and by a click alike, each time, with a line; the
// selection does not offer it.
TEST_F(LevelPlayTest, OrdersThatNeedNoWorkersAreRefusedBeforePayment) {
  struct Case {
    const char* label;
    int32_t workers;
    bool button;
  };
  const Case cases[] = {
      {"no workers, clicked", 0, false},
      {"no workers, by the button", 0, true},
      {"negative workers, clicked", -1, false},
      {"negative workers, by the button", -2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Level level(nullptr, 0);
    ASSERT_TRUE(loadText(level, levelFromMap({".....", ".o...", ".....", "u...."})));
    level.start();
    auto* object = static_cast<TestLevelObject*>(level.getObjects()[0]);
    object->work.workers = c.workers;
    level.addResources(ResourceList{{0, 20}});
    TestActionButton* button = nullptr;
    if (c.button) {
      button = new TestActionButton(kActionDefault);
      object->actionButton = button;
    }
    takeLines();
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (button) {
        button->clickNext = true;
        level.update(0.0f, Point{-5000, -5000});
      } else {
        click(level, overCell(Point{1, 1}));
      }
      EXPECT_EQ(level.stock.getAmount(0), 20) << attempt;
      EXPECT_FALSE(object->running) << attempt;
      EXPECT_TRUE(level.pendingActions.empty()) << attempt;
      std::vector<std::string> lines = takeLines();
      ASSERT_EQ(lines.size(), 1u) << attempt;
      EXPECT_EQ(lines[0],
                "kavrion::game::strategy::Level::startObjectAction: action 1 of the "
                "object at (1, 1) needs " +
                    std::to_string(c.workers) + " workers; it is not ordered");
    }
    level.update(0.0f, overCell(Point{1, 1}));
    EXPECT_EQ(level.selectedObject, object);
    EXPECT_EQ(level.selectedActions, 0u);
    EXPECT_TRUE(takeLines().empty());
  }
}

TEST_F(LevelPlayTest, DrawFlags) {
  Level level(nullptr, 0);
  ASSERT_TRUE(loadText(
      level, levelFromMap({"...==.", ".ou...", "u.....", "....o."},
                          "<background image='levels/roads' position_x='7' position_y='9'/>", "",
                          "<unit x='4' y='3'/>")));
  level.start();
  level.camera.setLevelSize(2000, 1000);
  level.camera.setPosition(1.0f, 1.0f);
  auto* drop = new LevelDrop(Point{2, 2}, Resource{1, 3}, nullptr, 0.0f);
  level.addDrop(drop);
  drop->release();
  struct Case {
    uint32_t flag;
    std::vector<std::string> calls;
    size_t sprites, meshes;
  };
  const Case cases[] = {
      {kDrawBackground, {}, 1, 0},
      {kDrawRoads, {}, 2, 0},
      {kDrawObjectGround, {"object 1,1 layer 2", "object 4,3 layer 2"}, 0, 0},
      {kDrawObjectLayer1, {"object 1,1 layer 1", "object 4,3 layer 1"}, 0, 0},
      {kDrawShadows,
       {"object 1,1 layer 4", "object 4,3 layer 4", "unit 2,1 pass 1", "unit 0,2 pass 1",
        "unit 4,3 pass 1"},
       0,
       0},
      {kDrawMain,
       {"object 1,1 layer 8", "unit 2,1 pass 0", "unit 0,2 pass 0", "object 4,3 layer 8",
        "unit 4,3 pass 0"},
       0,
       0},
      {kDrawFog, {"object 1,1 layer 32", "object 4,3 layer 32"}, 0, 1},
      {kDrawDrops, {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    levelCalls().clear();
    renderer().draws.clear();
    renderer().meshes.clear();
    renderer().offsets.clear();
    level.draw(c.flag);
    EXPECT_EQ(levelCalls(), c.calls);
    EXPECT_EQ(renderer().of("sprite").size(), c.sprites);
    EXPECT_EQ(renderer().meshes.size(), c.meshes);
    EXPECT_EQ(renderer().offsets, (std::vector<Point>{{634, 232}, {0, 0}}));
  }
  renderer().draws.clear();
  level.draw(kDrawBackground | kDrawRoads);
  const std::vector<video::test::DrawRecord> sprites = renderer().of("sprite");
  ASSERT_EQ(sprites.size(), 3u);
  EXPECT_EQ(sprites[0].x, 7);
  EXPECT_EQ(sprites[0].y, 9);
  EXPECT_EQ(sprites[1].frame, 2u);  // (3, 0): a road on its right
  EXPECT_EQ(sprites[1].x, gridCellPoint(Point{3, 0}).x);
  EXPECT_EQ(sprites[2].frame, 8u);  // (4, 0): one on its left
}

TEST_F(LevelPlayTest, UnitJobsAndFacing) {
  const std::pair<Point, int32_t> codes[] = {{{0, -1}, kFacingUp},   {{1, 0}, kFacingRight},
                                             {{0, 1}, kFacingDown},  {{-1, 0}, kFacingLeft},
                                             {{1, 1}, kFacingOther}, {{0, 0}, kFacingOther}};
  for (const auto& c : codes) EXPECT_EQ(facingCode(c.first), c.second);

  Level level(nullptr, 0);
  ASSERT_TRUE(loadText(level, levelFromMap({"u#...", "##o.."})));
  level.start();
  TestLevelUnit& walledIn = unit(level, 0);
  LevelObject* object = level.getObjects()[0];
  ActionTarget target(object, kActionDefault, 1);
  EXPECT_FALSE(walledIn.assignJob(target));
  EXPECT_EQ(walledIn.job.object, nullptr);
  EXPECT_EQ(walledIn.jobState, 0);

  auto* free = new TestLevelUnit();
  free->cell = Point{4, 0};
  level.addUnit(free);
  free->release();
  uint16_t references = object->refCount();
  ASSERT_TRUE(free->assignJob(target));
  EXPECT_EQ(object->refCount(), references + 1);
  object->startAction(kActionDefault);
  free->dropJob();
  EXPECT_FALSE(object->running);
  EXPECT_EQ(free->dropped, 1);
  EXPECT_TRUE(free->path.empty());
  EXPECT_EQ(object->refCount(), references);

  // A unit that is done goes, one per world update.
  walledIn.alive = false;
  free->alive = false;
  level.updateWorld(0.0f);
  EXPECT_EQ(level.getUnits().size(), 1u);
  level.updateWorld(0.0f);
  EXPECT_TRUE(level.getUnits().empty());
}

TEST_F(LevelPlayTest, AttachmentsAndRemovals) {
  struct Other : LevelObject::Attachment {};
  Level level(nullptr, 0);
  ASSERT_TRUE(loadText(level, levelFromMap({".o.o."})));
  level.start();
  LevelObject* a = level.getObjects()[0];
  LevelObject* b = level.getObjects()[1];
  auto* born = new TestLevelUnit();
  born->cell = Point{2, 0};
  a->attachment = born;
  b->attachment = new Other();
  takeLines();
  level.updateWorld(0.0f);
  ASSERT_EQ(level.getUnits().size(), 1u);
  EXPECT_EQ(born->level, &level);
  EXPECT_GE(born->addedWith, 0.0f);
  EXPECT_EQ(b->attachment, nullptr);
  std::vector<std::string> lines = takeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("kavrion::game::strategy::Level::updateWorld: the object at (3, 0) held "
                           "an attachment that is no unit",
                           0),
            0u);
  level.onObjectClicked(a);
  EXPECT_EQ(level.pendingActions.size(), 0u);  // two workers, one unit
  b->markedForRemoval = true;
  b->pendingGain = ResourceList{{1, 15}};
  level.updateWorld(0.15f);  // 5 still to drop
  EXPECT_EQ(level.getObjects().size(), 2u);
  level.updateWorld(0.15f);
  EXPECT_EQ(level.getObjects().size(), 1u);
  EXPECT_TRUE(level.isPassable(Point{3, 0}));
}

TEST_F(LevelPlayTest, CustomersPayOutInPacedDrops) {
  struct Case {
    int32_t total;
    std::vector<int32_t> amounts;
  };
  const Case cases[] = {{35, {10, 10, 10, 5}}, {120, {25, 25, 25, 25, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    Level level(nullptr, 0);
    auto* customer = new LevelCustomer();
    customer->drops = ResourceList{{3, c.total}};
    customer->removeWhenEmpty = true;
    level.addCustomer(customer);
    std::vector<int32_t> frames;
    for (int32_t f = 0; f < 20 && !level.getCustomers().empty(); ++f) {
      size_t before = level.getDrops().size();
      level.updateCustomers(0.1f);
      if (level.getDrops().size() > before) frames.push_back(f);
    }
    ASSERT_EQ(level.getDrops().size(), c.amounts.size());
    for (size_t i = 0; i < c.amounts.size(); ++i) {
      EXPECT_EQ(level.getDrops()[i]->resource.amount, c.amounts[i]);
      EXPECT_EQ(level.getDrops()[i]->owner, nullptr);
      EXPECT_EQ(frames[i], static_cast<int32_t>(2 * i));  // 0.15 s apart at 0.1 s a frame
    }
    EXPECT_EQ(level.getDrops().back()->spread, 0.0f);
    EXPECT_TRUE(level.getCustomers().empty());
  }
  // Without the flag an empty customer stays.
  Level level(nullptr, 0);
  level.addCustomer(new LevelCustomer());
  level.updateCustomers(0.1f);
  EXPECT_EQ(level.getCustomers().size(), 1u);
}

TEST_F(LevelPlayTest, TheLevelsGridPlacesObjectsWhileItLives) {
  ASSERT_EQ(LevelObject::getCellPointFunction(), &test::latticePoint);
  {
    Level level(nullptr, 0);
    EXPECT_EQ(LevelObject::cellPoint(Point{1, 2}), gridCellPoint(Point{1, 2}));
    EXPECT_EQ(LevelObject::cellPoint(Point{1, 2}), (Point{731 + 60 - 56, -826 + 15 + 70}));
  }
  EXPECT_EQ(LevelObject::getCellPointFunction(), &test::latticePoint);
}

}  // namespace
}  // namespace kavrion::game::strategy
