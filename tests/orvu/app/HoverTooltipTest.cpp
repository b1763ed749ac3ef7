// The level's hover tooltip over level frames: where it stands (beside the cursor,
// turned at the view's edges, kept inside the view, at 0 when larger than it) and
// what each thing under the cursor makes it show, through a tooltip that records
// the show operations, over test objects of the classes it tells apart.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/ActionTarget.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "orvu/app/GameApp.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/MainBar.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/hud/TaskPanel.h"
#include "orvu/hud/Tooltip.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelArable.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/LevelSimpleBuildings.h"
#include "orvu/objects/LevelWaterObjects.h"
#include "support/HudBarFixture.h"
#include "support/LevelTestObjects.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;
using kavrion::String;
using test::TestObject;

// Each show operation the caller asked for, as "operation title"; the ones a
// show operation makes itself are not counted.
class RecordingTooltip : public Tooltip {
 public:
  // Each override first makes a named Call and then runs the real operation, so the tooltip still
  // changes as in the game. The Call must live until the method returns: as an unnamed temporary
  // it would end at once, and operations nested in the base method would be logged too.
  void showActionCost(const String& heading, const act::ActionCost* cost) override {
    Call call(*this, "cost", heading);
    Tooltip::showActionCost(heading, cost);
  }
  void setTitleAndText(const String& heading, const String& body) override {
    Call call(*this, "titleAndText", heading);
    Tooltip::setTitleAndText(heading, body);
  }
  void setText(const String& body) override {
    Call call(*this, "text", body);
    Tooltip::setText(body);
  }
  void showTitleWithResource(const String& heading, const act::Resource& entry) override {
    Call call(*this, "resource", heading);
    Tooltip::showTitleWithResource(heading, entry);
  }
  void showTitleWithIncome(const String& heading, const act::ResourceList& list) override {
    Call call(*this, "income", heading);
    Tooltip::showTitleWithIncome(heading, list);
  }
  void showTitleWithPrice(const String& heading, const act::ResourceList& prices) override {
    Call call(*this, "price", heading);
    Tooltip::showTitleWithPrice(heading, prices);
  }
  void hide() override {
    Call call(*this, "hide", "");
    Tooltip::hide();
  }

  // Entries are joined by ", " in call order. The tests clear it after their own preparation, so
  // that it holds what updateHoverTooltip asked for.
  std::string calls;

 private:
  struct Call {
    Call(RecordingTooltip& tooltip, const char* name, const String& title) : owner(tooltip) {
      // The depth rises even when nothing is logged, because the destructor lowers it in every
      // case. Only the outermost operation finds 0 here and goes on to write its entry.
      if (owner.depth++ > 0) return;
      if (!owner.calls.empty()) owner.calls += ", ";
      // An empty title adds no blank, so hiding logs "hide" and a text logs "text Menu".
      owner.calls += std::string(name) + (title.isEmpty() ? "" : " ") + title.c_str();
    }
    ~Call() { --owner.depth; }
    RecordingTooltip& owner;
  };
  int32_t depth = 0;
};

// A button that does nothing by itself: it is never clicked, ignores updates and draws nothing.
// What a case can vary is its action and its position.
class TestButton : public act::LevelObjectActionButton {
 public:
  TestButton(uint32_t action, const Point& at) : LevelObjectActionButton(action), at(at) {}
  Point getPosition() override { return at; }
  void setPosition(const Point& point) override { at = point; }
  bool update(float, const Point&) override { return false; }
  void draw() override {}
  bool wasClicked() override { return false; }
  int32_t getState() override { return 0; }
  void setEnabled(bool) override {}
  Point at;
};

// Builds a cost in one expression for the case table, for example costOf(1, {{1, 10}}) for one
// worker and one resource entry.
act::ActionCost costOf(int32_t workers, act::ResourceList list) {
  act::ActionCost cost;
  cost.workers = workers;
  cost.cost = list;
  return cost;
}

constexpr Point kObjectCursor = {700, 400};  // over neither the bar nor the panel
constexpr Point kPanelAt = {900, 560};       // the task panel, 440 x 180
constexpr Point kButtonAt = {500, 300};      // the objects' button (level pixels)

// Puts a recording tooltip, a main bar, a task panel and a context menu into the HUD context,
// where GameApp::updateHoverTooltip finds them, on top of the level stage the base fixture
// prepares. Tests then choose the hovered object or the menu's action and read the tooltip back.
class GameAppHoverTooltipTest : public test::HudBarFixture {
 protected:
  void SetUp() override {
    HudBarFixture::SetUp();
    putFont("fonts/candarab40_tooltip", 95);
    // The texts decide which headings the cases can expect. LevelConstruction's type name "field",
    // for example, leads to tooltip_field, while a construction left without a name has no text to
    // show.
    ASSERT_TRUE(loadTexts(
        "LANG_ID;EN\nnumbers_magnitude_separator;.\ntooltip_resources_rocks;Rocks\n"
        "tooltip_resources_rocks_info;Break them\ntooltip_menubutton;Menu\n"
        "tooltip_tasksbar;Tasks\ntooltip_upgrade;Upgrade\ntooltip_build;Build\n"
        "tooltip_destroy;Destroy\ntooltip_noplaces;No places\ntooltip_tree;Tree\n"
        "tooltip_questdam;Dam\ntooltip_questdam_stage2;Dam two\ntooltip_repair;Repair\n"
        "tooltip_cure;Cure\ntooltip_lake;Lake\ntooltip_produces;Produces\ntooltip_field;Field\n"));
    tooltip = new RecordingTooltip();
    hudContext().tooltip = tooltip;
    bar = new MainBar();
    // The bar gets one update from the level before any case asks what lies under the cursor; the
    // far pointer keeps this step from touching one of its parts.
    bar->updateFromLevel(1.0f, kavrion::ui::kFarCursor);
    hudContext().mainBar = bar;
    panel = new TaskPanel();
    panel->setPosition(kPanelAt);
    hudContext().taskPanel = panel;
    menu = std::make_unique<ObjectContextMenu>();
    // The context only borrows the pointer; the unique_ptr keeps the menu until TearDown.
    hudContext().contextMenu = menu.get();
  }
  // Undoes SetUp in reverse. Each context pointer is cleared before its object is destroyed, so
  // the context never holds a dangling pointer, and the base fixture goes last because the others
  // were built on its stage.
  void TearDown() override {
    hudContext().contextMenu = nullptr;
    menu.reset();
    hudContext().taskPanel = nullptr;
    releaseTree(panel);
    hudContext().mainBar = nullptr;
    releaseTree(bar);
    hudContext().tooltip = nullptr;
    delete tooltip;
    HudBarFixture::TearDown();
  }

 public:
  // The cases' set-ups reach the stage through a reference.
  using HudBarFixture::level;
  // A level object's point in the view.
  Point view(const Point& p) const {
    // Level pixels become view pixels by taking off the camera's origin.
    const Point origin = level.camera.getViewOrigin();
    return {p.x - origin.x, p.y - origin.y};
  }
  // Places a T at cell 5,5 and makes it the level's hovered object. With a nonzero action it also
  // gets a button at kButtonAt; the default 0 leaves it without one, which the dam's cases tell
  // apart.
  template <typename T>
  TestObject<T>* hovered(uint32_t buttonAction = 0) {
    TestObject<T>* object = test::placed<T>(level, {5, 5});
    object->buttonOffset = kButtonAt;
    if (buttonAction) object->actionButton = new TestButton(buttonAction, kButtonAt);
    level.hoveredObject = object;
    return object;
  }

  // The menu opened on the object (which then offers an action) with the action
  // under the pointer.
  void openMenu(TestObject<LevelTree>* object, uint32_t action) {
    // The default action is added before the menu opens, so that the object has something to offer
    // whatever the case has set.
    object->available |= act::kActionDefault;
    menu->open(object);
    // Written straight into the menu, so a case needs no pointer movement over the ring of
    // buttons.
    menu->hoveredAction = action;
  }

  RecordingTooltip* tooltip = nullptr;
  MainBar* bar = nullptr;
  TaskPanel* panel = nullptr;
  std::unique_ptr<ObjectContextMenu> menu;
};

TEST_F(GameAppHoverTooltipTest, BesideTheCursorTurnedAtTheEdgesAndKeptInTheView) {
  // The menu's hovered action has no cost: the content stays and follows the cursor.
  openMenu(test::placed<LevelTree>(level, {5, 5}), act::kActionUpgrade);
  struct Case {
    Point cursor;
    Point size;
    Point at;
  };
  // The usual place is the cursor plus 24, 16. At x 1241 the right edge is 1241 + 24 + 100 = 1365,
  // inside the 1366 wide view; at 1242 it is 1366, so the tooltip turns to 1242 - 100 = 1142.
  // Likewise 702 + 16 + 50 = 768 turns up to 652. The last row needs 1366 - 100 and 768 - 50, so
  // adding the offset to INT32_MAX must not wrap.
  const Case cases[] = {
      {{100, 100}, {100, 50}, {124, 116}},
      {{1241, 100}, {100, 50}, {1265, 116}},  // one pixel short of the right edge
      {{1242, 100}, {100, 50}, {1142, 116}},  // reaches it: left of the cursor
      {{100, 702}, {100, 50}, {124, 652}},    // reaches the bottom: above the cursor
      {{30, 100}, {1350, 50}, {0, 116}},      // turned past the left edge: clamped
      {{-100, -100}, {100, 50}, {0, 0}},
      {{10, 10}, {1400, 50}, {0, 26}},                   // wider than the view
      {{10, 10}, {100, 800}, {34, 0}},                   // higher than the view
      {{INT32_MAX, INT32_MAX}, {100, 50}, {1266, 718}},  // the far pointer
  };
  for (const Case& c : cases) {
    tooltip->setText("x");
    // Set after the text, so that the case's size is the one that gets placed.
    tooltip->setSize(c.size.x, c.size.y);
    tooltip->calls.clear();
    GameApp::updateHoverTooltip(0.0f, c.cursor);
    // An empty record proves that the tooltip was moved without being filled again.
    EXPECT_EQ(tooltip->calls, "") << c.cursor.x << "," << c.cursor.y;
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((Point{tooltip->x, tooltip->y}), c.at) << c.cursor.x << "," << c.cursor.y;
  }
}

TEST_F(GameAppHoverTooltipTest, WhatTheThingUnderTheCursorShows) {
  using Expect = std::function<Point(const Tooltip&)>;
  // Centred on a view point and raised by 6 / 4 of the height.
  const auto over = [](Point p) {
    // The point is captured by value because the inner function is stored in the table and runs
    // long after this call has returned. The arithmetic is in integers, as in 6 * 30 / 4 = 45.
    return [p](const Tooltip& t) { return Point{p.x - t.width / 2, p.y - 6 * t.height / 4}; };
  };
  const auto beside = [](Point cursor) {
    return [cursor](const Tooltip&) { return Point{cursor.x + 24, cursor.y + 16}; };
  };
  // One row is a situation and its outcome. An empty calls string demands that no show operation
  // ran at all, and "|Before" then shows that the old content survived.
  struct Case {
    const char* name;
    std::function<void(GameAppHoverTooltipTest&)> setup;
    Point cursor;
    const char* calls;
    const char* shown;  // title|text afterwards
    Expect at;          // null: not checked
  };
  // Worked out once for the whole table, so it holds only while no case moves the camera.
  const Point button = view(kButtonAt);
  const Case cases[] = {
      {"completed",
       [](GameAppHoverTooltipTest& t) { t.level.state = kLevelCompleted; },
       {230, 30},
       "hide",
       "|",
       nullptr},
      {"waiting: the bar",
       [](GameAppHoverTooltipTest& t) { t.level.state = kLevelWaiting; },
       {230, 30},
       "titleAndText Rocks",
       "Rocks|Break them",
       [](const Tooltip& t) {
         // Centred on a stretch 70 wide that starts at x 197: a tooltip 90 wide would stand at 197
         // - 10 = 187.
         return Point{197 + (70 - t.width) / 2, 73};
       }},
      {"the bar without an info text",
       nullptr,
       {56, 36},
       "text Menu",
       "|Menu",
       [](const Tooltip&) {
         return Point{56, 73};
       }},
      {"the bar's background", nullptr, {600, 150}, "hide", "|", nullptr},
      {"task panel inside",
       nullptr,
       {kPanelAt.x + 38, kPanelAt.y + 40},
       "text Tasks",
       "|Tasks",
       [](const Tooltip& t) {
         // Centred on x 900 + 221 = 1121, with its top 5 / 4 of its height above y 560 + 24 = 584.
         // The panel cases around it fix the part that answers: offsets 38,40 and 423,163 lie
         // inside, x 37 and y 164 outside.
         return Point{kPanelAt.x + 221 - t.width / 2, kPanelAt.y + 24 - 5 * t.height / 4};
       }},
      {"task panel far corner",
       nullptr,
       {kPanelAt.x + 423, kPanelAt.y + 163},
       "text Tasks",
       "|Tasks",
       nullptr},
      {"task panel left of its part",
       nullptr,
       {kPanelAt.x + 37, kPanelAt.y + 40},
       "hide",
       "|",
       nullptr},
      {"task panel below its part",
       nullptr,
       {kPanelAt.x + 100, kPanelAt.y + 164},
       "hide",
       "|",
       nullptr},
      {"menu: no hovered action",
       [](GameAppHoverTooltipTest& t) { t.openMenu(t.hovered<LevelTree>(), 0); }, kObjectCursor,
       "hide", "|", nullptr},
      {"menu: an action without cost keeps the content",
       [](GameAppHoverTooltipTest& t) {
         auto* object = t.hovered<LevelTree>();
         // The cost lists a resource but asks for 0 workers, and the case expects that to count as
         // no cost.
         object->costs[act::kActionDestroy] = costOf(0, {{1, 10}});
         t.openMenu(object, act::kActionDestroy);
       },
       kObjectCursor, "", "|Before", beside(kObjectCursor)},
      {"menu: an action without a key keeps the content",
       [](GameAppHoverTooltipTest& t) {
         auto* object = t.hovered<LevelTree>();
         // Here the cost is complete with one worker, so it is the missing heading for the default
         // action that leaves the content alone.
         object->costs[act::kActionDefault] = costOf(1, {{1, 10}});
         t.openMenu(object, act::kActionDefault);
       },
       kObjectCursor, "", "|Before", nullptr},
      {"menu: a reachable upgrade",
       [](GameAppHoverTooltipTest& t) {
         auto* object = t.hovered<LevelTree>();
         object->costs[act::kActionUpgrade] = costOf(1, {{1, 10}});
         // An upgrade needs somewhere to work from: its one action point is cell 6,5, and the
         // graph cost of 1 set there makes that cell reachable.
         object->pointsByAction[act::kActionUpgrade] = {test::actionPoint(6, 5, 1)};
         t.level.graphA[test::cellOf(6, 5)].cost = 1;
         t.openMenu(object, act::kActionUpgrade);
       },
       kObjectCursor, "cost Upgrade", "Upgrade|", beside(kObjectCursor)},
      {"menu: a build without places",
       [](GameAppHoverTooltipTest& t) {
         auto* object = t.hovered<LevelTree>();
         // A cost but no action points, in contrast to the upgrade above, so the text says there
         // are no places and no price is shown.
         object->costs[act::kActionProduce3] = costOf(1, {{1, 10}});
         t.openMenu(object, act::kActionProduce3);
       },
       kObjectCursor, "titleAndText Build", "Build|No places", nullptr},
      {"menu over the bar: the menu first",
       [](GameAppHoverTooltipTest& t) { t.openMenu(t.hovered<LevelTree>(), 0); },
       {230, 30},
       "hide",
       "|",
       nullptr},
      {"nothing hovered", nullptr, kObjectCursor, "hide", "|", nullptr},
      {"a decoration",
       [](GameAppHoverTooltipTest& t) { t.hovered<LevelTree>()->decoration = true; }, kObjectCursor,
       "hide", "|", nullptr},
      {"a busy tree",
       [](GameAppHoverTooltipTest& t) {
         auto* tree = t.hovered<LevelTree>();
         tree->available = act::kActionDefault;
         // The tree still offers its action; the pending entry for that same tree is what makes it
         // busy.
         t.level.pendingActions.emplace_back(tree, act::kActionDefault, 0);
       },
       kObjectCursor, "hide", "|", nullptr},
      {"a tree with its cost",
       [](GameAppHoverTooltipTest& t) {
         auto* tree = t.hovered<LevelTree>();
         tree->available = act::kActionDefault;
         tree->costs[act::kActionDefault] = costOf(1, {{1, 10}});
       },
       kObjectCursor, "cost Tree", "Tree|",
       [button](const Tooltip& t) {
         // A tree's tooltip is raised by 10 / 9 of its height, not the 6 / 4 used for buttons: 45
         // high means 50 up.
         return Point{button.x - t.width / 2, button.y - 10 * t.height / 9};
       }},
      {"a tree offering nothing", [](GameAppHoverTooltipTest& t) { t.hovered<LevelTree>(); },
       kObjectCursor, "hide", "|", nullptr},
      {"a lake offering nothing", [](GameAppHoverTooltipTest& t) { t.hovered<LevelLake>(); },
       kObjectCursor, "resource Lake", "Lake|", nullptr},
      {"the dam at stage 2",
       [](GameAppHoverTooltipTest& t) {
         auto* dam = t.hovered<LevelQuestDam>(act::kActionRepair);
         // The stage chooses the heading: 2 takes the text of its own, while stage 1 in the next
         // case takes the plain one. Both cases have a repair button, without which the dam hides
         // the tooltip.
         dam->stage = 2;
         dam->costs[act::kActionRepair] = costOf(1, {{1, 10}});
       },
       kObjectCursor, "cost Dam two", "Dam two|", over(button)},
      {"the dam at stage 1",
       [](GameAppHoverTooltipTest& t) { t.hovered<LevelQuestDam>(act::kActionRepair)->stage = 1; },
       kObjectCursor, "cost Dam", "Dam|", nullptr},
      {"the dam without a button", [](GameAppHoverTooltipTest& t) { t.hovered<LevelQuestDam>(); },
       kObjectCursor, "hide", "|", nullptr},
      {"the altar curing",
       [](GameAppHoverTooltipTest& t) { t.hovered<LevelAltar>(act::kActionDefault); },
       kObjectCursor, "cost Cure", "Cure|", nullptr},
      {"the altar's other action keeps the content",
       [](GameAppHoverTooltipTest& t) { t.hovered<LevelAltar>(act::kActionDestroy); },
       kObjectCursor, "", "|Before", over(button)},
      {"a destroyed self-worked field keeps the content",
       [](GameAppHoverTooltipTest& t) {
         // Being destroyed comes before the income display: the same kind of field left intact
         // shows what it produces in the next case.
         t.hovered<LevelArable>()->destroyed = true;
       },
       kObjectCursor, "", "|Before", beside(kObjectCursor)},
      {"a self-worked field",
       [](GameAppHoverTooltipTest& t) { t.hovered<LevelArable>(); }, kObjectCursor,
       "income Produces", "Produces|", nullptr},
      {"a construction with its text",
       [](GameAppHoverTooltipTest& t) { t.hovered<LevelConstruction>()->typeName = "field"; },
       kObjectCursor, "text Field", "|Field", over(button)},
      {"a construction without a text",
       [](GameAppHoverTooltipTest& t) { t.hovered<LevelConstruction>(); }, kObjectCursor, "hide",
       "|", nullptr},
  };
  for (const Case& c : cases) {
    // Some cases change the state, so each starts again from playing. Placed objects and graph
    // costs do carry over from row to row, so a new case should set whatever it depends on.
    level.state = kLevelPlaying;
    if (c.setup) c.setup(*this);
    // The marker text goes in after the set-up, and the record is cleared after it, since setText
    // itself is logged.
    tooltip->setText("Before");
    tooltip->calls.clear();
    GameApp::updateHoverTooltip(0.0f, c.cursor);
    EXPECT_EQ(tooltip->calls, c.calls) << c.name;
    EXPECT_EQ(std::string(tooltip->title.c_str()) + "|" + tooltip->text.c_str(), c.shown) << c.name;
    if (c.at) {
      // Asked for after the update, because the expected place depends on the size the new content
      // gave the tooltip.
      const Point want = c.at(*tooltip);
      // The table gives places before clamping, and this applies the tooltip's own clamp for the
      // 1366 by 768 view. The clamp's results are checked against plain numbers in the test above.
      const Point clamped{Tooltip::clampIntoView(want.x, tooltip->width, 1366),
                          Tooltip::clampIntoView(want.y, tooltip->height, 768)};
      EXPECT_EQ((Point{tooltip->x, tooltip->y}), clamped) << c.name;
    }
    // Without these three resets an open menu, a hovered object or a busy one would decide the
    // next case's outcome.
    menu->close();
    level.hoveredObject = nullptr;
    level.pendingActions.clear();
  }
}

}  // namespace
}  // namespace orvu
