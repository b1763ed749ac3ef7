// The level-object base over a test subclass and the recording renderer: the
// action protocol, shown actions, the XML hooks and the factory, the drawing
// layers with the button and progress shower, and the automatic interface points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StrategyFixture.h"
#include "kavrion/core/Polygon.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/game/strategy/LevelObjectActionProgressShower.h"
#include "support/Render2DTestAtlas.h"

namespace kavrion::game::strategy {
namespace {

using test::latticePoint;

// Shared by the test object's hooks and the factory, so their calls land in one sequence. It lives
// across tests, which is why the fixture empties it.
std::vector<std::string>& callLog() {
  static std::vector<std::string> calls;
  return calls;
}

// Records the hooks in the order they are entered. loadXML and update log first and then run the
// base version; updateVisualState and onStateChanged log and do nothing else.
class TestObject : public LevelObject {
 public:
  explicit TestObject(const Point& cell = Point{3, 4}, const Point& size = Point{2, 2})
      : LevelObject(cell, size) {
    // At speed 0.5 one second adds 0.5 to the progress, so the action takes two seconds. Finishing
    // it yields 6 of resource 1.
    work.speed = 0.5f;
    work.drop = {{1, 6}};
  }
  // Only kActionProduce1 has a cost record. Null for the others lets the tests run actions that
  // have none, such as kActionDestroy.
  const ActionCost* getActionCost(uint32_t action) override {
    return action == kActionProduce1 ? &work : nullptr;
  }
  uint32_t getAvailableActions() override { return available; }
  void loadXML(const pugi::xml_node& node) override {
    callLog().push_back("loadXML");
    LevelObject::loadXML(node);
  }
  void update(float dt) override {
    callLog().push_back("update " + std::to_string(dt));
    LevelObject::update(dt);
  }
  void updateVisualState() override { callLog().push_back("updateVisualState"); }
  void onStateChanged() override { callLog().push_back("onStateChanged"); }
  void onAnimationEvent(int32_t count) override { animationEvents += count; }

  ActionCost work;
  uint32_t available = kActionProduce1 | kActionDestroy;
  int32_t animationEvents = 0;
};

class FakeButton : public LevelObjectActionButton {
 public:
  // The draw count belongs to the caller, so the pointer must stay valid for as long as the button
  // may be drawn.
  explicit FakeButton(int* draws) : LevelObjectActionButton(kActionDefault), draws_(draws) {}
  Point getPosition() override { return position; }
  void setPosition(const Point& point) override {
    position = point;
    // Counts calls, even those that set the same point again, so a test can tell that an update
    // placed the button.
    ++moves;
  }
  bool update(float, const Point&) override { return false; }
  void draw() override { ++*draws_; }
  bool wasClicked() override { return false; }
  int32_t getState() override { return 0; }
  void setEnabled(bool) override {}

  Point position;
  int moves = 0;

 private:
  int* draws_;
};

// Keeps the last values passed to update and reports its own destruction through an optional flag,
// which shows who deletes it and when.
class FakeShower : public LevelObjectActionProgressShower {
 public:
  FakeShower(int* draws, bool* deleted) : draws_(draws), deleted_(deleted) {}
  ~FakeShower() override {
    // Null means nobody is watching; the flag must outlive the shower otherwise.
    if (deleted_) *deleted_ = true;
  }
  void update(float, float progress, const Point& point) override {
    lastProgress = progress;
    lastPoint = point;
    ++updates;
  }
  void draw() override { ++*draws_; }

  float lastProgress = -1.0f;
  Point lastPoint;
  int updates = 0;

 private:
  int* draws_;
  bool* deleted_;
};

class LevelObjectTest : public test::StrategyFixture {
 protected:
  void SetUp() override {
    StrategyFixture::SetUp();
    // The log is static, so entries of an earlier test would otherwise appear in this one.
    callLog().clear();
  }
};

TEST_F(LevelObjectTest, ProgressActionFollowsTheRunningAction) {
  TestObject object;
  // A caller that polls until true therefore does not hang on an object with nothing to do.
  EXPECT_TRUE(object.progressAction(kActionProduce1, 1.0f));  // idle counts as done
  object.startAction(kActionProduce1);
  EXPECT_TRUE(object.running);
  // The record is held by address and not copied, so it must outlive the running action.
  EXPECT_EQ(object.runningCost, &object.work);
  // Asking about an action other than the running one reports not done and leaves the progress as
  // it was.
  EXPECT_FALSE(object.progressAction(kActionDestroy, 1.0f));
  EXPECT_EQ(object.progress, 0.0f);
  // One second at speed 0.5 gives 0.5, then 1.0, which counts as done, then 1.5.
  EXPECT_FALSE(object.progressAction(kActionProduce1, 1.0f));
  EXPECT_TRUE(object.progressAction(kActionProduce1, 1.0f));
  EXPECT_EQ(object.progress, 1.0f);
  EXPECT_TRUE(object.progressAction(kActionProduce1, 1.0f));
  EXPECT_EQ(object.progress, 1.5f);  // not clamped

  object.finishAction();
  EXPECT_FALSE(object.running);
  EXPECT_EQ(object.runningAction, 0u);
  EXPECT_EQ(object.runningCost, nullptr);
  EXPECT_EQ(object.progress, 0.0f);
  // The drop of the cost record goes to the pending gain when the action finishes.
  EXPECT_EQ(object.pendingGain.getAmount(1), 6);
}

TEST_F(LevelObjectTest, WithoutACostRecordTimeCountsAlone) {
  TestObject object;
  object.startAction(kActionDestroy);  // no record for it
  EXPECT_EQ(object.runningCost, nullptr);
  // Without a record time counts at speed 1: 0.75 is short of the end, and a further 0.25 reaches
  // exactly 1.0.
  EXPECT_FALSE(object.progressAction(kActionDestroy, 0.75f));
  EXPECT_TRUE(object.progressAction(kActionDestroy, 0.25f));
  // No record: finishing yields nothing and only ends the action.
  object.finishAction();
  EXPECT_FALSE(object.running);
  EXPECT_TRUE(object.pendingGain.entries.empty());

  // Finishing with nothing running must be harmless.
  object.finishAction();  // while idle
  EXPECT_FALSE(object.running);
  object.startAction(kActionProduce1);
  object.stopAction();
  EXPECT_TRUE(object.pendingGain.entries.empty());  // a stopped action yields nothing
}

// An idle object shows its available actions and a busy one only the running action. Any one of
// the four flags hides both.
TEST_F(LevelObjectTest, ShownActionsOverTheFlags) {
  TestObject object;
  EXPECT_EQ(object.getShownActions(), kActionProduce1 | kActionDestroy);
  object.startAction(kActionDestroy);
  EXPECT_EQ(object.getShownActions(), uint32_t{kActionDestroy});
  object.stopAction();
  bool LevelObject::*flags[] = {&LevelObject::decoration, &LevelObject::unreachable,
                                &LevelObject::inFog, &LevelObject::hidden};
  for (auto flag : flags) {
    object.*flag = true;
    EXPECT_EQ(object.getShownActions(), 0u);
    // Starting an action under the flag shows that the flag outranks the running action too.
    object.startAction(kActionDestroy);
    EXPECT_EQ(object.getShownActions(), 0u);
    object.stopAction();
    // Cleared again, so each flag is tested by itself.
    object.*flag = false;
  }
}

TEST_F(LevelObjectTest, LoadXmlPlacesTheObjectAndReadsDecoration) {
  // Decoration can only be switched on by the file: 'false' leaves a flag that was already set.
  // The value is judged by its first character, so 'Yes' counts while '  yes' with leading blanks
  // does not.
  const struct {
    const char* xml;
    bool decorationBefore;
    Point cell;
    bool decoration;
  } cases[] = {
      {"<o x='5' y='7'/>", false, {5, 7}, false},
      {"<o/>", false, {0, 0}, false},
      {"<o x='1' y='2' decoration='Yes'/>", false, {1, 2}, true},
      {"<o x='1' y='2' decoration='1'/>", false, {1, 2}, true},
      {"<o x='1' y='2' decoration='true'/>", false, {1, 2}, true},
      {"<o x='1' y='2' decoration='no'/>", false, {1, 2}, false},
      {"<o x='1' y='2' decoration=''/>", false, {1, 2}, false},
      {"<o x='1' y='2' decoration='false'/>", true, {1, 2}, true},
      {"<o x='1' y='2'/>", true, {1, 2}, true},
      // Malformed numbers read as pugixml reads integers: no digits 0, hexadecimal
      // after 0x, saturated beyond the int32 range, stopped at the first non-digit.
      {"<o x='abc' y='-'/>", false, {0, 0}, false},
      {"<o x=' 7' y='12abc'/>", false, {7, 12}, false},
      {"<o x='0x10' y='-0'/>", false, {16, 0}, false},
      {"<o x='99999999999' y='-99999999999'/>", false, {INT32_MAX, INT32_MIN}, false},
      {"<o x='' y='3.9' decoration='  yes'/>", false, {0, 3}, false},
  };
  for (const auto& c : cases) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.xml));
    TestObject object;
    object.mainSprite = new video::Sprite();
    ActionPoint point;
    // The offset (1, -1) makes the point's cell differ from the object's in both directions, so a
    // point left at its old cell would show.
    point.shift = Point{1, -1};
    object.addActionPoints(&point, 1);
    object.decoration = c.decorationBefore;
    object.loadXML(doc.child("o"));
    EXPECT_EQ(object.cell, c.cell) << c.xml;
    EXPECT_EQ(object.decoration, c.decoration) << c.xml;
    Point at = latticePoint(c.cell);
    EXPECT_EQ(object.mainSprite->positionX, at.x) << c.xml;
    EXPECT_EQ(object.mainSprite->positionY, at.y) << c.xml;
    // Added as unsigned, because INT32_MAX + 1 and INT32_MIN - 1 overflow a signed int. The
    // expected cell wraps round instead.
    EXPECT_EQ(object.actionPoints[0].cell,
              (Point{static_cast<int32_t>(static_cast<uint32_t>(c.cell.x) + 1u),
                     static_cast<int32_t>(static_cast<uint32_t>(c.cell.y) - 1u)}))
        << c.xml;
  }
}

TEST_F(LevelObjectTest, SaveXmlWritesTheCellAndASetDecoration) {
  TestObject object(Point{-3, 12});
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("o");
  EXPECT_TRUE(object.saveXML(node));
  EXPECT_STREQ(node.attribute("x").value(), "-3");
  EXPECT_STREQ(node.attribute("y").value(), "12");
  // An absent attribute tests as false: decoration is written only when set.
  EXPECT_FALSE(node.attribute("decoration"));

  object.decoration = true;
  pugi::xml_node second = doc.append_child("o");
  object.saveXML(second);
  EXPECT_STREQ(second.attribute("decoration").value(), "true");

  // Starts at the default cell (3, 4) without decoration, so both values checked below must come
  // from the XML.
  TestObject loaded;
  loaded.loadXML(second);
  EXPECT_EQ(loaded.cell, (Point{-3, 12}));
  EXPECT_TRUE(loaded.decoration);
}

// Logs before deciding, so a call that returns null is still visible. The object is made at its
// default cell, which leaves placing it to loadXML.
LevelObject* makeTestObject(const pugi::xml_node& node) {
  callLog().push_back(std::string("factory ") + node.name());
  if (std::string(node.name()) == "nothing") return nullptr;
  return new TestObject();
}

TEST_F(LevelObjectTest, CreateFromXmlCallsTheHooksInOrder) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<objects><tree x='2' y='9'/><nothing/></objects>"));
  pugi::xml_node tree = doc.child("objects").child("tree");

  // With no factory registered, creation gives null and runs no hook.
  EXPECT_EQ(LevelObject::createFromXml(tree), nullptr);  // no factory
  EXPECT_TRUE(callLog().empty());

  LevelObject::setFactoryCallback(&makeTestObject);
  EXPECT_EQ(LevelObject::getFactoryCallback(), &makeTestObject);
  // An empty node is turned away before the factory is called, as the empty log confirms.
  EXPECT_EQ(LevelObject::createFromXml(pugi::xml_node()), nullptr);
  EXPECT_TRUE(callLog().empty());

  LevelObject* object = LevelObject::createFromXml(tree);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->cell, (Point{2, 9}));
  // The order matters: the cell is read first, then an update of zero seconds and the two state
  // hooks run on the placed object. The time appears as std::to_string prints it.
  EXPECT_EQ(callLog(), (std::vector<std::string>{"factory tree", "loadXML", "update 0.000000",
                                                 "updateVisualState", "onStateChanged"}));
  // The caller owns the reference that createFromXml returns.
  object->release();

  callLog().clear();
  EXPECT_EQ(LevelObject::createFromXml(doc.child("objects").child("nothing")), nullptr);
  // When the factory declines, no hook follows, since there is no object to call.
  EXPECT_EQ(callLog(), (std::vector<std::string>{"factory nothing"}));
}

// An object with its three sprites, a button and a shower.
struct Dressed {
  // Fits out an object declared before it. The button and shower count into this struct, so they
  // must not be drawn once it is gone.
  explicit Dressed(TestObject& object) : object(object) {
    object.groundSprite = new video::Sprite();
    object.shadowSprite = new video::Sprite();
    object.mainSprite = new video::Sprite();
    button = new FakeButton(&buttonDraws);
    shower = new FakeShower(&showerDraws, nullptr);
    object.actionButton = button;
    object.setProgressShower(shower);
  }
  TestObject& object;
  FakeButton* button;
  FakeShower* shower;
  int buttonDraws = 0;
  int showerDraws = 0;
};

TEST_F(LevelObjectTest, EachLayerDrawsItsPart) {
  TestObject object;
  Dressed d(object);
  // Draws one layer from a clean record and returns the sprites by address, so the checks tell
  // which sprite was drawn and not just how many.
  auto drawn = [&](int32_t layer) {
    renderer().draws.clear();
    object.draw(layer);
    std::vector<const video::Sprite*> out;
    for (const auto& s : renderer().of("sprite")) {
      out.push_back(static_cast<const video::Sprite*>(s.object));
    }
    return out;
  };
  EXPECT_EQ(drawn(kLayerGround), (std::vector<const video::Sprite*>{object.groundSprite}));
  EXPECT_EQ(drawn(kLayerShadow), (std::vector<const video::Sprite*>{object.shadowSprite}));
  EXPECT_EQ(drawn(kLayerMain), (std::vector<const video::Sprite*>{object.mainSprite}));
  // Values that name no layer draw no sprite.
  EXPECT_TRUE(drawn(6).empty());
  EXPECT_TRUE(drawn(1).empty());
  EXPECT_TRUE(drawn(32).empty());
  EXPECT_EQ(d.buttonDraws, 0);
  EXPECT_TRUE(drawn(kLayerInterface).empty());
  EXPECT_EQ(d.buttonDraws, 1);
  // The interface layer also carries the shower, but at progress 0 there is nothing to show.
  EXPECT_EQ(d.showerDraws, 0);  // progress 0
}

TEST_F(LevelObjectTest, ButtonSkippedWhileRunningYetMovedAndShowerOnlyInProgress) {
  TestObject object;
  Dressed d(object);
  object.startAction(kActionProduce1);
  // The shower appears strictly between 0 and 1: 0.999 still shows it, while 0, 1, 1.5 and -0.1 do
  // not.
  const struct {
    float progress;
    bool shower;
  } steps[] = {{0.0f, false}, {0.25f, true}, {0.999f, true},
               {1.0f, false}, {1.5f, false}, {-0.1f, false}};
  for (const auto& step : steps) {
    // Set directly, so the update must pass the value on and not advance it; otherwise
    // lastProgress would differ below.
    object.progress = step.progress;
    int moves = d.button->moves, updates = d.shower->updates, draws = d.showerDraws;
    object.update(0.1f);
    object.draw(kLayerInterface);
    // The button is placed on every update although it is not drawn during an action, so it stands
    // in the right spot once the action ends.
    EXPECT_EQ(d.button->moves, moves + 1) << step.progress;
    EXPECT_EQ(d.shower->updates - updates, step.shower ? 1 : 0) << step.progress;
    EXPECT_EQ(d.showerDraws - draws, step.shower ? 1 : 0) << step.progress;
    if (step.shower) {
      EXPECT_EQ(d.shower->lastProgress, step.progress);
    }
  }
  EXPECT_EQ(d.buttonDraws, 0);
  object.stopAction();
  object.draw(kLayerInterface);
  EXPECT_EQ(d.buttonDraws, 1);
  bool LevelObject::*flags[] = {&LevelObject::decoration, &LevelObject::unreachable,
                                &LevelObject::inFog, &LevelObject::hidden};
  // The object is idle now, so the flag alone keeps the button from being drawn.
  for (auto flag : flags) {
    object.*flag = true;
    object.draw(kLayerInterface);
    object.*flag = false;
  }
  EXPECT_EQ(d.buttonDraws, 1);
}

TEST_F(LevelObjectTest, DrawIfVisibleSkipsHiddenAndTransparentObjects) {
  TestObject object;
  Dressed d(object);
  object.drawIfVisible(kLayerMain);
  EXPECT_EQ(renderer().of("sprite").size(), 1u);
  object.alpha = 0.0f;
  object.drawIfVisible(kLayerMain);
  // Back to opaque, so that the next draw is skipped on account of the hidden flag alone.
  object.alpha = 1.0f;
  object.hidden = true;
  object.drawIfVisible(kLayerMain);
  EXPECT_EQ(renderer().of("sprite").size(), 1u);
}

TEST_F(LevelObjectTest, UpdateFadesInAndTintsTheSprites) {
  TestObject object;
  Dressed d(object);
  object.colour = 0xFF336699u;
  object.alpha = 0.5f;
  object.revealTimer = 1.0f;
  // Takes the reveal timer from 1.0 to 0.75. The byte is 0.5 * 0.25 * 255 = 31.875, cut to 31 and
  // not rounded.
  object.update(0.25f);
  // k = 1 - 0.75 = 0.25, alpha 0.5: byte 31.
  EXPECT_EQ(object.groundSprite->alpha, 31);
  EXPECT_EQ(object.mainSprite->alpha, 31);
  EXPECT_EQ(object.shadowSprite->alpha, 31);
  EXPECT_EQ(object.groundSprite->colour.value, 0xFF336699u);
  EXPECT_EQ(object.mainSprite->colour.value, 0xFF336699u);
  EXPECT_EQ(object.shadowSprite->colour.value, 0xFFFFFFFFu);  // shadows take no colour
  object.update(2.0f);
  // The timer has run out, so the fade no longer counts: 0.5 * 255 = 127.5, cut to 127.
  EXPECT_EQ(object.mainSprite->alpha, 127);
}

TEST_F(LevelObjectTest, ScreenPositionMovesSpritesPolygonAndButton) {
  TestObject object;
  Dressed d(object);
  // The main sprite's old position is the reference for the polygon's move, so it has to match the
  // polygon's corner here.
  object.mainSprite->positionX = 10;
  object.mainSprite->positionY = 20;
  object.boundPolygon = new Polygon();
  Point square[] = {{10, 20}, {30, 20}, {30, 40}, {10, 40}};
  object.boundPolygon->setPoints(square, 4);
  object.buttonOffset = Point{5, -6};
  // Sprites take the new point itself, while the polygon moves by the difference (100, 200): (30,
  // 40) becomes (130, 240). The button gets the point plus its offset.
  object.setScreenPosition(Point{110, 220});
  EXPECT_EQ(object.boundPolygon->getPoints()[0], (Point{110, 220}));
  EXPECT_EQ(object.boundPolygon->getPoints()[2], (Point{130, 240}));
  EXPECT_EQ(object.groundSprite->positionX, 110);
  EXPECT_EQ(object.shadowSprite->positionY, 220);
  EXPECT_EQ(d.button->position, (Point{115, 214}));
}

TEST_F(LevelObjectTest, AutomaticPointsOverATrimmedImage) {
  // A 100 x 80 frame whose stored pixels are 40 x 30 at (12, 20) inside it.
  std::string tai =
      "<texture_atlas version='1' width='64' height='64'><image name='a' x='4' y='6' width='100' "
      "height='80' frame_width='40' frame_height='30' offset_x='12' "
      "offset_y='20'/></texture_atlas>";
  TestObject object;
  object.mainSprite = new video::Sprite(
      video::test::makeAtlas(video::test::solidTexture(64, 64, 0xFFFFFFFFu), tai));
  // A pivot at the middle of the bottom edge of the full 100 x 80 frame, not of the trimmed
  // pixels.
  object.mainSprite->pivotX = -50;
  object.mainSprite->pivotY = -80;
  object.setScreenPosition(Point{300, 400});
  // x: 300 - 50 + 12 + 20; y: 400 - 80 + 20 + 15; the shower has no height term.
  EXPECT_EQ(object.getActionButtonPosition(), (Point{282, 355}));
  EXPECT_EQ(object.getProgressShowerPosition(), (Point{282, 340}));
  object.buttonOffset = Point{1, 2};
  object.showerOffset = Point{-3, 4};
  // A non-zero offset replaces the automatic point and counts from the object's position: 300 + 1
  // and 400 + 2.
  EXPECT_EQ(object.getActionButtonPosition(), (Point{301, 402}));
  EXPECT_EQ(object.getProgressShowerPosition(), (Point{297, 404}));

  TestObject groundOnly;
  groundOnly.groundSprite = new video::Sprite(
      video::test::makeAtlas(video::test::solidTexture(64, 64, 0xFFFFFFFFu), tai));
  groundOnly.setScreenPosition(Point{0, 0});
  // With no main sprite the ground sprite serves instead: 12 + 20 and 20 + 15, the centre of its
  // stored pixels.
  EXPECT_EQ(groundOnly.getActionButtonPosition(), (Point{32, 35}));

  TestObject bare;
  bare.buttonOffset = Point{7, 8};
  bare.showerOffset = Point{9, 9};
  EXPECT_EQ(bare.getActionButtonPosition(), (Point{7, 8}));
  // With no sprite at all the shower's point is the origin even though an offset is set, whereas
  // the button's point is its offset.
  EXPECT_EQ(bare.getProgressShowerPosition(), (Point{0, 0}));
}

TEST_F(LevelObjectTest, FootprintFogAndAttachment) {
  TestObject object(Point{3, 4}, Point{2, 3});
  // The argument counts from the object's own cell, not from the grid: a 2 x 3 object covers (0,
  // 0) to (1, 2) wherever it stands.
  EXPECT_TRUE(object.occupiesCell(Point{0, 0}));
  EXPECT_TRUE(object.occupiesCell(Point{1, 2}));
  EXPECT_FALSE(object.occupiesCell(Point{2, 0}));
  EXPECT_FALSE(object.occupiesCell(Point{0, -1}));
  object.collider = false;
  // Without a collider the object covers no cell, whatever its size.
  EXPECT_FALSE(object.occupiesCell(Point{0, 0}));

  CellRect none = object.getActiveAntiFogRect();
  // The base object clears no fog: its rectangle lies at INT32_MIN, so not even its own cell (3,
  // 4) is inside.
  EXPECT_EQ(none.left, INT32_MIN);
  EXPECT_EQ(none.bottom, INT32_MIN);
  EXPECT_FALSE(object.isCellInActiveAntiFog(Point{3, 4}));
  EXPECT_EQ(object.getActiveAntiFogDistance(Vector2{}), 1.0f);

  struct Unit : LevelObject::Attachment {};
  object.attachment = new Unit();
  // Ownership passes to the caller and the field is set to null, so the object will not delete it
  // a second time.
  LevelObject::Attachment* taken = object.takeAttachment();
  EXPECT_NE(taken, nullptr);
  EXPECT_EQ(object.attachment, nullptr);
  delete taken;
  object.attachment = new Unit();  // deleted with the object

  bool replaced = false;
  int draws = 0;
  object.setProgressShower(new FakeShower(&draws, &replaced));
  // Setting a new shower deletes the old one, which raises the flag. This one gets no flag,
  // because it stays with the object, which outlives the local variable.
  object.setProgressShower(new FakeShower(&draws, nullptr));
  EXPECT_TRUE(replaced);
}

TEST_F(LevelObjectTest, ActionPointsFollowTheCell) {
  TestObject object(Point{3, 4});
  // A null array or a count of zero adds nothing, and the count is not trusted when the pointer is
  // null.
  object.addActionPoints(nullptr, 3);
  ActionPoint points[2];
  object.addActionPoints(points, 0);
  EXPECT_TRUE(object.actionPoints.empty());
  points[0].shift = Point{-1, 0};
  points[1].shift = Point{0, 2};
  object.addActionPoints(points, 2);
  // Adding works out the cells at once: (3, 4) + (-1, 0) = (2, 4).
  EXPECT_EQ(object.actionPoints[0].cell, (Point{2, 4}));
  EXPECT_EQ(object.actionPoints[1].cell, (Point{3, 6}));
  object.setCellPosition(Point{10, 10});
  // Moving the object works them out again from the stored shift: (10, 10) + (0, 2) = (10, 12).
  EXPECT_EQ(object.actionPoints[1].cell, (Point{10, 12}));
  // Compared by address: the base returns its one list itself, not a copy.
  EXPECT_EQ(&object.getActionPoints(kActionBuild), &object.actionPoints);
  EXPECT_EQ(object.updateActionPoints(), 2u);
  object.clearActionPoints();
  EXPECT_TRUE(object.actionPoints.empty());
}

TEST_F(LevelObjectTest, WithoutACellPointFunctionCellsLieAtTheOriginWithOneDiagnostic) {
  // The function is shared by all objects, so it has to be cleared before the object is placed.
  LevelObject::setCellPointFunction(nullptr);
  TestObject object;
  object.mainSprite = new video::Sprite();
  object.setCellPosition(Point{5, 5});
  // A second move without the function must not log again, which keeps a level full of objects
  // from flooding the log.
  object.setCellPosition(Point{6, 6});
  EXPECT_EQ(object.mainSprite->positionX, 0);
  auto logged = takeLines();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("kavrion::game::strategy::LevelObject::cellPoint"), std::string::npos);
}

}  // namespace
}  // namespace kavrion::game::strategy
