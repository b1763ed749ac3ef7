// The interface pieces around the context menu: the amount texts and colour
// templates, the screen-fade darkness, the action button's click, the
// pending-action marks and the completion banner's fade.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/ActionTarget.h"
#include "kavrion/ui/Button.h"
#include "orvu/frontend/ScreenState.h"
#include "orvu/hud/ActionButton.h"
#include "orvu/hud/Hud.h"
#include "orvu/hud/LevelBanners.h"
#include "orvu/hud/PendingActionMark.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelUnit.h"
#include "support/LevelTestObjects.h"
#include "support/UiFixture.h"

namespace orvu {
namespace {

using kavrion::Point;
namespace act = kavrion::game::strategy;

// Checks in-game interface pieces by feeding them fixed inputs and comparing exact results. The
// text and fade cases are tables of pure calls, while the button, mark and banner cases run on a
// UI fixture whose renderer records its draws. Mouse events go into the shared input state, then
// the button or the whole level updates, and the input update comes last to end the frame.
// ButtonLevel builds the small level through which a click on an object's button is followed up to
// the pending order.
Point at(int32_t x, int32_t y) { return Point{x, y}; }
using kavrion::ui::test::kPress;
using kavrion::ui::test::kRelease;

TEST(HudText, AmountTexts) {
  struct Case {
    int32_t amount;
    const char* separator;
    const char* text;
  };
  // The rows cover the group boundary (999 and 1000), the sign, and INT_MIN, whose magnitude does
  // not fit in int32_t. With commas INT_MIN takes 14 characters and a terminator, which still fits
  // in 16 bytes; when a separator makes the text too long, the separators are dropped and the
  // digits stay whole. Literals are split after \xA0 because a hex escape would swallow the digits
  // that follow it.
  const Case cases[] = {
      {0, ",", "0"},
      {999, ",", "999"},
      {1000, ",", "1,000"},
      {-1234567, ",", "-1,234,567"},
      {-999, ",", "-999"},
      {INT_MIN, ",", "-2,147,483,648"},
      {1234567, "", "1234567"},
      {1234567, ".", "1.234.567"},
      // Two-byte separators: "-2 147 483 648" would need 18 bytes of 16.
      {INT_MIN, "\xC2\xA0", "-2147483648"},
      {1234567, "\xC2\xA0", "1\xC2\xA0" "234\xC2\xA0" "567"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(hud::amountText(c.amount, c.separator).c_str(), c.text) << c.amount;
  }
}

// A glyph is the code point 65 + kind, so kind 6 gives 71, "G", and kind 61 gives 126, "~". Kinds
// 0 to 63 have one; others give an empty text, and hasResourceGlyph must agree with that.
TEST(HudText, ResourceGlyphsAreUtf8AndOnlyForKindsOfTheTable) {
  struct Case {
    int32_t kind;
    const char* glyph;
  };
  // Kind 63 is U+0080 in two bytes: a lone 0x80 byte would read as a stray continuation.
  const Case cases[] = {
      {0, "A"},         {6, "G"}, {43, "l"}, {61, "~"},       {62, "\x7F"},
      {63, "\xC2\x80"}, {64, ""}, {-1, ""},  {INT32_MAX, ""}, {INT32_MIN, ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(hud::resourceGlyph(c.kind).c_str(), c.glyph) << c.kind;
    EXPECT_EQ(hud::hasResourceGlyph(c.kind), *c.glyph != '\0') << c.kind;
  }
  // The two-byte glyph must come through the template whole: glyph, ^960, the amount 2, then ^C.
  EXPECT_STREQ(hud::incomeText(63, 2).c_str(), "\xC2\x80^9602^C");
}

TEST(HudText, ColourTemplates) {
  // No text table: no separator.
  EXPECT_STREQ(hud::incomeText(1, 25).c_str(), "B^96025^C");
  // The amount follows the three-digit code directly, so ^151 and 1500 read as ^1511500. The flag
  // picks the code: ^151 when true, ^910 when false.
  EXPECT_STREQ(hud::priceText(2, 1500, true).c_str(), "C^1511500^C");
  EXPECT_STREQ(hud::priceText(4, 7, false).c_str(), "E^9107^C");
  // A negative price keeps its sign between the code and the digits.
  EXPECT_STREQ(hud::priceText(0, -3, true).c_str(), "A^151-3^C");
  EXPECT_STREQ(hud::contextAmountText(12).c_str(), "^I12");
}

TEST(HudText, ScreenFadeDarkness) {
  struct Case {
    float alpha, multiplier;
    uint8_t dark;
  };
  // The darkness is alpha times multiplier, scaled to 255 and cut down, not rounded: 0.5 gives
  // 127.5 and so 127. The products 2 and -1 are held to 255 and 0, as a plain conversion to
  // uint8_t could not represent them.
  const Case cases[] = {{0.0f, 1.0f, 0},   {1.0f, 1.0f, 255}, {0.5f, 1.0f, 127},
                        {1.0f, 0.5f, 127}, {2.0f, 1.0f, 255}, {-1.0f, 1.0f, 0}};
  for (const Case& c : cases) {
    ScreenFade fade;
    fade.alpha = c.alpha;
    fade.multiplier = c.multiplier;
    EXPECT_EQ(hud::screenFadeAlpha(fade), c.dark) << c.alpha << " " << c.multiplier;
  }
}

class InterfaceTest : public kavrion::ui::test::UiFixture {
 protected:
  // The cell-to-point function and the worker looks are set through static calls, so they belong
  // to no single test and are put in place before each one. The base set-up must come first, since
  // the atlas is put into what it prepares.
  void SetUp() override {
    UiFixture::SetUp();
    putStripAtlas("interface/ingame_new", 135, 64);
    act::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
    LevelWorker::resetLooks();
  }
};

TEST_F(InterfaceTest, AnActionButtonClicksOnAReleaseOverItAfterAPressOnIt) {
  // The first two arguments are the normal and disabled frames, which the end of the test reads
  // back.
  ActionButton button(46, 47, act::kActionRepair);
  button.setPosition({200, 200});
  EXPECT_EQ(button.getPosition(), at(200, 200));
  const Point on{200, 200}, off{400, 400};
  struct Step {
    Point pointer;
    std::initializer_list<uint32_t> events;
  };
  // Plays one step a frame and counts the clicks. The button and the mouse keep their state
  // between runs, so each list ends with the mouse button released.
  auto run = [&](std::initializer_list<Step> steps) {
    int clicks = 0;
    for (const Step& step : steps) {
      kavrion::input::mouse::move(step.pointer);
      for (uint32_t code : step.events) {
        // A code holds the mouse button in its low three bits and the event in the rest; the
        // remainder gives the first and the subtraction leaves the second.
        kavrion::input::mouse::pushButtonEvent(code % 8, code - code % 8);
      }
      const bool clicked = button.update(0.0f, step.pointer);
      EXPECT_EQ(button.wasClicked(), clicked);
      clicks += clicked ? 1 : 0;
      // Ends the input frame after the button has read it, so that a press or release is not seen
      // again in the next step.
      kavrion::input::update(0.0f);
    }
    return clicks;
  };
  // The empty last step would count a second click if the first were reported for more than one
  // frame.
  EXPECT_EQ(run({{on, {kPress}}, {on, {kRelease}}, {on, {}}}), 1);
  // Leaving the button before the release cancels the click, and coming back afterwards does not
  // revive it.
  EXPECT_EQ(run({{on, {kPress}}, {off, {}}, {off, {kRelease}}, {on, {}}}), 0);
  EXPECT_EQ(run({{off, {kPress}}, {on, {kRelease}}}), 0);
  // A quick click: the press and its release in one slow frame.
  EXPECT_EQ(run({{on, {kPress, kRelease}}, {on, {}}}), 1);
  EXPECT_EQ(run({{off, {kPress, kRelease}}, {on, {}}}), 0);
  button.setEnabled(false);
  // State 3 is the disabled one; the same press and release that clicked before must now count
  // nothing.
  EXPECT_EQ(button.getState(), 3);
  EXPECT_EQ(run({{on, {kPress}}, {on, {kRelease}}}), 0);
  button.setEnabled(true);
  EXPECT_EQ(run({{on, {kPress}}, {on, {kRelease}}}), 1);
  EXPECT_EQ(button.button->getFrame(kavrion::ui::Button::kNormal), 46u);
  EXPECT_EQ(button.button->getFrame(kavrion::ui::Button::kDisabled), 47u);
}

// An object that shows the given actions.
class Offering : public test::TestObject<GameLevelObject> {
 public:
  using TestObject<GameLevelObject>::TestObject;
  uint32_t getAvailableActions() override { return available; }
  uint32_t available = 0;
};

// A level with one object that shows the actions, its action button (repair) at
// level point (300, 200) away from the object, and one idle worker.
struct ButtonLevel {
  // Navigation is built before the object and the worker are placed. Both actions get a speed and
  // a point at cell (11, 10), so the level has what it needs to send the worker at (14, 10).
  explicit ButtonLevel(uint32_t actions, LevelState state) {
    level.rebuildNavigation();
    level.state = state;
    object = test::place<Offering>(level, Point{10, 10});
    object->level = &level;
    object->setLevelServices(&level);
    object->available = actions;
    for (uint32_t action : {act::kActionDefault, act::kActionRepair}) {
      object->costs[action].speed = 0.5f;
      object->pointsByAction[action].push_back(test::actionPoint(11, 10, 1));
    }
    object->buttonOffset = {300, 200};
    button = new ActionButton(46, 47, act::kActionRepair);
    object->actionButton = button;
    auto* worker = new LevelWorker(test::cellOf(14, 10));
    worker->level = &level;
    worker->state = kWorkerIdle;
    // Far longer than the few 0.02 s frames these tests run, so the worker stays idle and free for
    // an order.
    worker->idleTimer = 100.0f;
    level.workers.push_back(worker);
    // One frame with the pointer far away lets the level update before the camera is read, without
    // hovering over anything.
    frame({-900, -900}, {});
    const Point origin = level.camera.getViewOrigin();
    // The pointer is given in view coordinates, so the view origin is taken off the level point:
    // an origin of (40, 30) would give (260, 170).
    overButton = {300 - origin.x, 200 - origin.y};
  }
  // The level's frame with the pointer in the view, as the level screen gives it.
  void frame(const Point& view, std::initializer_list<uint32_t> events) {
    kavrion::input::mouse::move(view);
    for (uint32_t code : events) kavrion::input::mouse::pushButtonEvent(0, code);
    level.update(0.02f, view);
    kavrion::input::update(0.02f);
  }
  Level level;
  Offering* object = nullptr;
  ActionButton* button = nullptr;
  Point overButton;
};

TEST_F(InterfaceTest, AnObjectsActionButtonIsHoveredAndClickedThroughTheLevel) {
  ButtonLevel on(act::kActionDefault | act::kActionRepair, kLevelPlaying);
  ASSERT_EQ(on.level.objectAtPoint({300, 200}), nullptr);  // only the button is there
  on.frame(on.overButton, {});
  on.frame(on.overButton, {});
  EXPECT_EQ(on.button->getState(), 1);  // hovered
  EXPECT_EQ(on.level.hoveredObject, on.object);
  on.frame(on.overButton, {kPress});
  EXPECT_EQ(on.button->getState(), 2);  // pushed
  // The press only pushes the button in; the order waits for the release.
  EXPECT_EQ(on.object->runningAction, 0u);
  on.frame(on.overButton, {kRelease});
  EXPECT_EQ(on.object->runningAction, act::kActionRepair);
  EXPECT_EQ(on.level.pendingActions.size(), 1u);
  // Giving the order drops the hover although the pointer has not moved.
  EXPECT_EQ(on.level.hoveredObject, nullptr);
}

// The objects update before the level reads the pointer: a press and its release
// within one frame are the button's, and the level still orders its action, in
// play and as the first order.
TEST_F(InterfaceTest, AQuickClickOnAnObjectsActionButtonOrdersItsAction) {
  for (const LevelState state : {kLevelWaiting, kLevelPlaying}) {
    ButtonLevel on(act::kActionRepair, state);
    on.frame(on.overButton, {});
    on.frame(on.overButton, {kPress, kRelease});
    EXPECT_EQ(on.object->runningAction, act::kActionRepair) << state;
    EXPECT_EQ(on.level.pendingActions.size(), 1u) << state;
  }
}

// Each queued record gives a mark, even for the same object and action, and so does a worker on
// the way to its job. A worker already working, an idle one and an object without orders give
// none.
TEST_F(InterfaceTest, TwoQueuedRecordsAndAWalkingWorkerMakeThreeMarks) {
  Level level;
  auto* object = test::placed<GameLevelObject>(level, Point{10, 10});
  object->buttonOffset = {300, 200};
  auto* other = test::placed<GameLevelObject>(level, Point{12, 10});
  other->buttonOffset = {500, 220};
  level.pendingActions.emplace_back(object, act::kActionRepair, 1);
  level.pendingActions.emplace_back(object, act::kActionRepair, 2);
  for (int32_t state : {kWorkerWalkingToJob, kWorkerWorking, kWorkerIdle}) {
    auto* worker = new LevelWorker(test::cellOf(14, 10));
    worker->state = state;
    worker->target = state == kWorkerIdle ? nullptr : object;
    // The target is set directly, so the reference the worker holds on it has to be taken by hand.
    if (worker->target) worker->target->retain();
    level.workers.push_back(worker);
  }
  std::vector<Point> points;
  PendingActionMark::collectPoints(level, points);
  // Equal points are kept, not merged: two come from the records and one from the walking worker.
  EXPECT_EQ(points, (std::vector<Point>{{300, 200}, {300, 200}, {300, 200}}));
  PendingActionMark mark;
  // Earlier draws are dropped so that the count of three covers the marks alone.
  renderer().draws.clear();
  mark.drawOver(level);
  ASSERT_EQ(renderer().draws.size(), 3u);
  for (const auto& draw : renderer().draws) {
    EXPECT_EQ(draw.frame, PendingActionMark::kFrame);
    EXPECT_EQ(at(draw.x, draw.y), at(300, 200));
  }
}

TEST_F(InterfaceTest, TheCompletionBannerRunsOutOrIsSkippedToItsFadeOut) {
  LevelCompleteBanner banner;
  banner.fade = 1.0f;  // started; the default completion time is 10 s
  banner.update(1.0f);
  // The fade falls by dt over the completion time: 1 s of 10 s takes it from 1 to 0.9. The scale
  // is the part of the first fifth that has passed, 0.1 / 0.2 = 0.5.
  EXPECT_NEAR(banner.fade, 0.9f, 1e-6f);
  EXPECT_NEAR(banner.scaleX, 0.5f, 1e-5f);  // growing over the first fifth
  banner.skip();
  // Skipping keeps the current size: at scale 0.5 it jumps to the middle of the last tenth, 0.05,
  // so the banner shrinks from where it was without a jump in size.
  EXPECT_NEAR(banner.fade, 0.05f, 1e-6f);
  banner.update(0.25f);
  // 0.25 s takes 0.025 from the fade, and 0.025 / 0.1 leaves a scale of 0.25.
  EXPECT_NEAR(banner.scaleX, 0.25f, 1e-4f);  // fading over the last tenth
  banner.update(0.5f);
  // A fade below zero means the banner is over, and drawing it must then put out nothing.
  EXPECT_LT(banner.fade, 0.0f);
  renderer().draws.clear();
  banner.draw();
  EXPECT_TRUE(renderer().draws.empty());
  banner.fade = 0.5f;
  banner.skip();
  // At 0.5 the banner has its full size, so the skip goes to the start of the last tenth.
  EXPECT_FLOAT_EQ(banner.fade, 0.1f);
}

}  // namespace
}  // namespace orvu
