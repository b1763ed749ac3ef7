// The game's object base: reading its level-file element, the anti-fog ellipse,
// the hover fade and highlight, finishing an action, removal and the tooltip
// anchor.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/level/Level.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelUnit.h"
#include "support/Render2DTestAtlas.h"
#include "support/RendererFixture.h"

namespace orvu {
namespace {

using kavrion::Point;
using kavrion::game::strategy::ActionCost;

// The smallest object that can be created from the base: its only action is 1, and the cost is a
// plain member that a test fills in. Tests call the base's loading, ticking, fog, action and
// drawing methods on it directly, most without a level; a level is set only where hovering or
// workers matter.
class Thing : public GameLevelObject {
 public:
  Thing() : GameLevelObject({0, 0}, {1, 1}) {}
  const ActionCost* getActionCost(uint32_t action) override {
    return action == 1 ? &cost : nullptr;
  }
  uint32_t getAvailableActions() override { return 1; }
  ActionCost cost;
};

// Objects are placed on the game's grid.
const bool kCellPointsRegistered =
    (kavrion::game::strategy::LevelObject::setCellPointFunction(&LevelGrid::cellPoint), true);

struct NodeCase {
  const char* label;
  std::string xml;
  Point cell;
  bool active;  // clears fog at load
  Point radius;
};

TEST(GameLevelObjectNode, PositionAndFogFighters) {
  // The constant's initialiser registers the grid's cell function, which placing objects on the
  // grid relies on.
  ASSERT_TRUE(kCellPointsRegistered);
  const int32_t position = LevelGrid::cellIndex(8, 10);
  const std::string pos = std::to_string(position);
  // The cell comes from x and y only when both are there, otherwise from position; an index off
  // the grid leaves the cell at 0 0, where the object was created. Fog is cleared from the start
  // only with the fogfighter attribute and by an intact building, a construction or a decoration.
  // A radius that is not given is 0, and 2000000000 is held to 64.
  const NodeCase cases[] = {
      {"x and y", "<building x='9' y='11'/>", {9, 11}, false, {0, 0}},
      {"x without y: position", "<building x='3' position='" + pos + "'/>", {8, 10},
       false, {0, 0}},
      {"position off the grid", "<building position='5000'/>", {0, 0}, false, {0, 0}},
      {"intact fog-fighting building",
       "<building x='9' y='11' fogfighter='yes' antifogradiusx='3' antifogradiusy='2'/>",
       {9, 11}, true, {3, 2}},
      {"destroyed fog-fighting building",
       "<building x='9' y='11' fogfighter='1' destroyed='true' antifogradiusx='3'/>", {9, 11},
       false, {0, 0}},
      {"intact construction", "<construction x='9' y='11' fogfighter='T' antifogradiusx='2'/>",
       {9, 11}, true, {2, 0}},
      {"decoration", "<decoration x='9' y='11' decoration='1' fogfighter='y' antifogradiusx='4'/>",
       {9, 11}, true, {4, 0}},
      {"other element", "<obstacle x='9' y='11' fogfighter='1' antifogradiusx='4'/>", {9, 11},
       false, {0, 0}},
      {"radii alone", "<building x='9' y='11' antifogradiusx='4' antifogradiusy='4'/>", {9, 11},
       false, {0, 0}},
      {"huge radii are clamped", "<building fogfighter='1' antifogradiusx='2000000000'/>",
       {0, 0}, true, {64, 0}},
  };
  for (const NodeCase& c : cases) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(c.xml.c_str())) << c.label;
    Thing thing;
    thing.loadXML(document.first_child());
    EXPECT_EQ(thing.cell, c.cell) << c.label;
    EXPECT_EQ(thing.fogFighter, c.active) << c.label;
    // An object active at load has its full radius at once; it does not grow as it does after
    // setFogFighterActive.
    EXPECT_EQ(thing.currentAntiFogRadius, c.radius) << c.label;
  }
}

TEST(GameLevelObjectNode, RadiiWithoutTheAttributeNeverClearFog) {
  pugi::xml_document document;
  document.load_string("<building x='9' y='11' antifogradiusx='4' antifogradiusy='3'/>");
  Thing thing;
  thing.loadXML(document.first_child());
  thing.tick(0.1f);  // the first tick applies the full radii once
  // The radius grows even for an object that never fights fog, so a radius above 0 does not mean
  // that fog is cleared; fogFighter has to be asked as well.
  EXPECT_EQ(thing.currentAntiFogRadius, (Point{4, 3}));
  EXPECT_FALSE(thing.fogFighter);
  // This is the object's own cell, the centre of the ellipse, so only the missing activity can
  // keep it out.
  EXPECT_FALSE(thing.isCellInActiveAntiFog({9, 11}));
  // The argument does not switch the fog fighter off: the same call with the attribute set makes
  // it active. Here it is refused because the element had no fogfighter attribute.
  thing.setFogFighterActive(false);
  EXPECT_FALSE(thing.fogFighter);
}

TEST(GameLevelObjectNode, SavesTheFogFighterAttributes) {
  Thing thing;
  thing.setCellPosition({9, 11});
  // Set by hand, as no element was loaded; this is the stored attribute, not the fogFighter state
  // that tells whether fog is being cleared.
  thing.fogFighterAttribute = true;
  thing.antiFogShift = {-1, 2};
  thing.antiFogRadius = {3, 4};
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("building");
  thing.saveXML(node);
  EXPECT_STREQ(node.attribute("fogfighter").value(), "true");
  EXPECT_STREQ(node.attribute("antifogshiftx").value(), "-1");
  EXPECT_STREQ(node.attribute("antifogradiusy").value(), "4");
  EXPECT_EQ(node.attribute("x").as_int(), 9);
}

TEST(GameLevelObjectFog, EllipseGeometry) {
  Thing thing;
  thing.setCellPosition({10, 10});
  thing.fogFighterAttribute = true;
  // The shift moves the ellipse's centre from 10 10 to 11 9, which the numbers below start from.
  thing.antiFogShift = {1, -1};
  thing.antiFogRadius = {4, 2};
  thing.setFogFighterActive(false);  // grows over a second
  EXPECT_TRUE(thing.fogFighter);
  // The distance goes by the current radius, still 0 before the first tick, so even the centre
  // counts as far away.
  EXPECT_EQ(thing.getAntiFogDistance({11.0f, 9.0f}), FLT_MAX);  // radius 0: far
  thing.tick(0.5f);
  // Half a second is half the growth, so 4 x 2 has reached 2 x 1.
  EXPECT_EQ(thing.currentAntiFogRadius, (Point{2, 1}));
  const auto half = thing.getAntiFogRect();
  // The rectangle is the centre plus and minus the current radius: 11 - 2 and 11 + 2 across, 9 - 1
  // and 9 + 1 down.
  EXPECT_EQ(half.left, 9);
  EXPECT_EQ(half.top, 8);
  EXPECT_EQ(half.right, 13);
  EXPECT_EQ(half.bottom, 10);
  // This makes 1.1 s in all, and the radius stops at its full size.
  thing.tick(0.6f);
  EXPECT_EQ(thing.currentAntiFogRadius, (Point{4, 2}));
  // The distance is (dx / 4) squared plus (dy / 2) squared, times 1.0625 squared. Cell 14 9 is 3
  // to the right, giving 9 / 16 of 1.129 or about 0.635. The factor puts a cell exactly one radius
  // away, such as 15 9, at 1.129 and so outside.
  const struct {
    Point p;
    bool inside;
    float distance;
  } cases[] = {
      {{11, 9}, true, 0.0f},
      {{14, 9}, true, 1.0625f * 1.0625f * 9.0f / 16.0f},
      {{15, 9}, false, 1.0625f * 1.0625f},
      {{11, 10}, true, 1.0625f * 1.0625f / 4.0f},
      {{11, 11}, false, 1.0625f * 1.0625f},
  };
  for (const auto& c : cases) {
    const kavrion::Vector2 point = {float(c.p.x), float(c.p.y)};
    EXPECT_EQ(thing.isCellInAntiFog(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(thing.isPointInAntiFog(point), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(thing.getAntiFogDistance(point), c.distance, 1e-5f) << c.p.x << "," << c.p.y;
  }
  // Points between cells: the fog edge moves smoothly, not cell by cell.
  const struct {
    kavrion::Vector2 p;
    bool inside;
    float distance;
  } between[] = {
      {{12.5f, 9.0f}, true, 1.0625f * 1.0625f * 2.25f / 16.0f},
      {{14.75f, 9.0f}, false, 1.0625f * 1.0625f * 3.75f * 3.75f / 16.0f},
      {{11.0f, 10.5f}, true, 1.0625f * 1.0625f * 2.25f / 4.0f},
      {{10.25f, 8.25f}, true, 1.0625f * 1.0625f * (0.5625f / 16.0f + 0.5625f / 4.0f)},
  };
  for (const auto& c : between) {
    EXPECT_EQ(thing.isPointInAntiFog(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(thing.getAntiFogDistance(c.p), c.distance, 1e-5f) << c.p.x << "," << c.p.y;
  }
  // No tick follows, so the two inside tests go by the full radius set here, not by the current
  // one that the distance uses. The point asked for is the centre, which was inside before.
  thing.antiFogRadius = {0, 3};
  EXPECT_FALSE(thing.isCellInAntiFog({11, 9}));  // a radius of 0 holds nothing
  EXPECT_FALSE(thing.isPointInAntiFog({11.0f, 9.0f}));
}

TEST(GameLevelObjectLife, FinishingRemovalAndDamage) {
  Thing thing;
  thing.setCellPosition({7, 12});
  thing.cost.drop = {{3, 5}};
  thing.startAction(1);
  // Cleared after the start, so that only events posted by finishAction are counted.
  levelEvents().clear();
  thing.finishAction();
  EXPECT_FALSE(thing.running);
  EXPECT_EQ(thing.runningAction, 0u);
  // The drop of the action's cost is not paid out at once but waits in pendingGain.
  EXPECT_EQ(thing.pendingGain.getAmount(3), 5);
  ASSERT_EQ(levelEvents().size(), 1u);
  EXPECT_EQ(levelEvents()[0].code, kEventWorkerFinishWork);
  // The text is the object's cell, column first.
  EXPECT_STREQ(levelEvents()[0].text.c_str(), "7 12");
  levelEvents().clear();

  thing.markedForRemoval = true;
  EXPECT_FALSE(thing.isReadyForRemoval());  // a drop is still due
  // Taking the gain out is what frees the object for removal; until then the mark alone is not
  // enough, or the drop would be lost.
  thing.pendingGain.subtract({3, 5});
  EXPECT_TRUE(thing.isReadyForRemoval());
  EXPECT_FALSE(thing.damage(50.0f));

  auto* next = new Thing;
  thing.setSuccessor(next);
  // One reference is the test's own from new, the other is held by the object it succeeds. The
  // test then gives up its own.
  EXPECT_EQ(next->refCount(), 2);
  next->release();
}

TEST(GameLevelObjectHover, FadesOnlyForHoveredObjectsThatCanAct) {
  Level level;
  const struct {
    const char* label;
    bool decoration, running, hovered;
    float after;  // fade after 0.1 s from 0.5
  } cases[] = {
      {"hovered", false, false, true, 0.9f},
      {"left", false, false, false, 0.1f},
      {"decoration", true, false, true, 0.1f},
      {"running", false, true, true, 0.1f},
  };
  // The fade moves by 4 a second, so 0.1 s changes 0.5 by 0.4, up to 0.9 or down to 0.1. A
  // decoration or a running object fades out even under the cursor.
  for (const auto& c : cases) {
    Thing thing;
    thing.setLevelServices(&level);
    thing.decoration = c.decoration;
    thing.running = c.running;
    thing.hoverFade = 0.5f;
    level.hoveredObject = c.hovered ? &thing : nullptr;
    thing.update(0.1f);
    EXPECT_NEAR(thing.hoverFade, c.after, 1e-5f) << c.label;
    // A whole second would move it by 4, so this checks that it stops at 1 and at 0.
    thing.update(1.0f);
    EXPECT_FLOAT_EQ(thing.hoverFade, c.after > 0.5f ? 1.0f : 0.0f) << c.label;
  }
  // The last case left the level pointing at an object that has since been destroyed.
  level.hoveredObject = nullptr;
}

TEST(GameLevelObjectTooltip, AnchorAndBusyObjects) {
  Level level;
  Thing thing;
  thing.setLevelServices(&level);
  // Set to a value that is no sensible anchor, so an anchor left unwritten would show.
  Point anchor{-1, -1};
  ASSERT_TRUE(thing.getHoverTooltipAnchor(&anchor));  // no sprites: the button itself
  EXPECT_EQ(anchor, thing.getActionButtonPosition());
  EXPECT_TRUE(thing.getSpriteBounds().isEmpty());
  // An empty result keeps its starting edge of INT32_MAX, so a caller has to ask isEmpty before
  // using the edges.
  EXPECT_EQ(thing.getSpriteBounds().left, INT32_MAX);

  auto* worker = new LevelWorker(0);
  level.workers.push_back(worker);
  worker->setTarget(&thing);
  worker->state = kWorkerWorking;
  EXPECT_FALSE(thing.getHoverTooltipAnchor(&anchor));
  // The target is unchanged: a worker holds back the tooltip by working on the object, not by
  // merely being assigned to it.
  worker->state = kWorkerIdle;
  EXPECT_TRUE(thing.getHoverTooltipAnchor(&anchor));
  // The object is destroyed before the level and its workers, so the worker lets go of it first.
  worker->setTarget(nullptr);
  thing.decoration = true;
  EXPECT_FALSE(thing.getHoverTooltipAnchor(&anchor));
}

class GameLevelObjectDraw : public kavrion::game::test::RendererFixture {};

TEST_F(GameLevelObjectDraw, TheHoverHighlightIsAScreenCopyAtTheFadedAlpha) {
  Thing thing;
  thing.mainSprite = new kavrion::video::Sprite();
  thing.mainSprite->alpha = 200;
  thing.mainSprite->colour = kavrion::video::Color(0x80FFEEDDu);
  // Empties the record, so the next take holds the lines of one draw only.
  renderer().take();
  thing.draw(kavrion::game::strategy::kLayerMain);
  EXPECT_EQ(renderer().take().size(), 1u);  // no fade: no highlight
  thing.hoverFade = 0.5f;
  thing.draw(kavrion::game::strategy::kLayerMain);
  const std::vector<std::string> lines = renderer().take();
  ASSERT_EQ(lines.size(), 2u);
  // The highlight has half of the sprite's alpha, 0.5 x 200 = 100, its unchanged colour and blend
  // mode 4.
  EXPECT_NE(lines[1].find(" 80FFEEDD 100 4"), std::string::npos) << lines[1];
  // The sprite must come out of the draw as it went in, or the next frame would start from the
  // highlight's alpha and blend mode.
  EXPECT_EQ(thing.mainSprite->alpha, 200);
  EXPECT_EQ(thing.mainSprite->blendMode, 0);
  EXPECT_EQ(thing.mainSprite->colour.value, 0x80FFEEDDu);
}

TEST_F(GameLevelObjectDraw, SpriteBoundsAreWhereTheImagesAreDrawn) {
  // A 40 x 60 image stored inside a 100 x 120 frame, placed by its pivot.
  using kavrion::video::test::makeAtlas;
  using kavrion::video::test::solidTexture;
  const std::string atlas =
      "<texture_atlas version='1' width='64' height='64'><image name='0' x='0' y='0' width='100' "
      "height='120' frame_width='40' frame_height='60' offset_x='-50' offset_y='-110'/>"
      "</texture_atlas>";
  Thing thing;
  thing.mainSprite = new kavrion::video::Sprite(makeAtlas(solidTexture(64, 64, 0xFFFFFFFF), atlas));
  thing.mainSprite->positionX = 300;
  thing.mainSprite->positionY = 400;
  const ScreenRect bounds = thing.getSpriteBounds();
  // The pivot offset gives the top left corner, 300 - 50 and 400 - 110. The size added to it is
  // the 40 x 60 of frame_width and frame_height, not the 100 x 120 of width and height.
  EXPECT_EQ(bounds.left, 250);
  EXPECT_EQ(bounds.top, 290);
  EXPECT_EQ(bounds.right, 290);
  EXPECT_EQ(bounds.bottom, 350);
}

}  // namespace
}  // namespace orvu
