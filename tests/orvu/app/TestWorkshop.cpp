#include "orvu/app/TestWorkshop.h"

#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/core/Polygon.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/ActionPoint.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"

namespace orvu::test {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;

constexpr const char* kElement = "test_workshop";
// The hut's second look stands in for the workshop: grade 1 is frame 8.
constexpr uint32_t kFirstFrame = 7;
constexpr int32_t kWood = 1;
constexpr int32_t kRocks = 2;
constexpr int32_t kFood = 0;
constexpr float kOfferSeconds = 4.0f;  // from one offer bubble to the next
constexpr int32_t kFlagsRise = 12;     // the flags' middle over the sprite's top
constexpr int32_t kLayerGroundInterface = 1;  // drawn by the level's pass 8
// The pond: the strategy sample's water at half size, right of the workshop and
// below its ground line, clear of its area frame, its offer bubble and the start
// banner's words.
constexpr const char* kPond = "levels/sample_pond";
constexpr const char* kPondMask = "levels/sample_pond_mask.tai";
constexpr float kPondScale = 0.5f;
constexpr int32_t kPondGap = 60;   // from the workshop's right edge
constexpr int32_t kPondDrop = 30;  // its top below the workshop's foot

// The workshop's grade as flags.
class WorkshopFlags : public GradeFlagsShower {
 public:
  explicit WorkshopFlags(const TestWorkshop& workshop)
      : GradeFlagsShower(nullptr, nullptr), workshop_(workshop) {}
  uint32_t grade() const override { return static_cast<uint32_t>(workshop_.grade); }

 private:
  const TestWorkshop& workshop_;
};

kavrion::video::Sprite* sprite(const char* atlas, bool shadow) {
  auto* made = new kavrion::video::Sprite(kavrion::video::TextureAtlas::load(atlas));
  if (shadow) made->blendMode = kavrion::video::kBlendModeMultiply;
  return made;
}

act::ActionCost cost(float seconds, act::ResourceList list) {
  act::ActionCost made;
  made.speed = 1.0f / seconds;
  made.workers = 1;
  made.cost = list;
  return made;
}

// Points are numbered from 1: a worker takes the point of its record's number.
act::ActionPoint point(int32_t dx, int32_t dy, int32_t number, const char* animation) {
  act::ActionPoint made;
  made.priority = number;
  made.shift = {dx, dy};
  made.inTileShift = {dx > 0 ? 0.25f : 0.5f, dy > 0 ? 0.25f : 0.5f};
  made.direction = {dx > 0 ? -1 : 0, dy > 0 ? -1 : 0};
  made.animationName = animation;
  return made;
}

}  // namespace

TestWorkshop::TestWorkshop(const Point& at) : GameLevelObject(at, {2, 2}) {
  // Repair is cheap, upgrade affordable at the test level's start, destroy never.
  repair_ = cost(2.0f, {{kFood, 5}});
  upgrade_ = cost(3.0f, {{kWood, 10}});
  destroy_ = cost(2.0f, {{kRocks, 900}});
  groundSprite = sprite("buildings/hut_ground", false);
  shadowSprite = sprite("buildings/hut_shadow", true);
  mainSprite = sprite("buildings/hut", false);
  boundPolygon = new kavrion::Polygon();
  boundPolygon->setPoints({{-64, -96}, {64, -96}, {64, 24}, {-64, 24}});
  const act::ActionPoint points[] = {point(1, 0, 1, "construct_up"), point(0, 1, 2, "construct_up")};
  addActionPoints(points, 2);
  buttonOffset = {2, -90};
  flags_ = std::make_unique<WorkshopFlags>(*this);
  pond_.reset(sprite(kPond, false));
  pond_->scaleX = pond_->scaleY = kPondScale;
  caustics_.setMask(kavrion::video::TextureAtlas::load(kPondMask));
  caustics_.scale = kPondScale;
  caustics_.setAlpha(1.0f);
  updateVisualState();
  setCellPosition(at);
}

void TestWorkshop::update(float dt) {
  GameLevelObject::update(dt);
  const Level* level = levelContext().level;
  const ScreenRect bounds = getSpriteBounds();
  // Both give way to the menu, so that the menu's look stays the same.
  const ObjectContextMenu* menu = hudContext().contextMenu;
  const bool menuOpen = menu && menu->object == this;
  if (level && level->hoveredObject == this && !menuOpen) {
    area_.show();
  } else {
    area_.hide();
  }
  area_.update(dt);
  if (!bounds.isEmpty()) {
    flags_->anchorX = bounds.left + (bounds.right - bounds.left) / 2;
    flags_->anchorY = bounds.top - kFlagsRise;
    bubble_.setAnchor({bounds.right - 24, bounds.top + 8});
  }
  flags_->update(dt);
  placePond(level);
  caustics_.update(dt);
  bubbleTimer_ -= dt;
  if (menuOpen) {
    bubble_.showTimer = 0.0f;
  } else if (bubbleTimer_ <= 0.0f) {
    bubbleTimer_ = kOfferSeconds;
    bubble_.setOffer(upgrade_.cost, {{kFood, 5}}, level);
    bubble_.show();
  }
  bubble_.update(dt);
  // For the harness: when each comes into sight and when it has gone.
  const bool areaSeen = area_.frameAlpha > 0.0f, offerSeen = bubble_.alpha > 0.0f;
  if (areaSeen != areaSeen_) {
    areaSeen_ = areaSeen;
    kavrion::log("%s: area frame %s", "orvu::test::TestWorkshop::update", areaSeen ? "shown" : "gone");
  }
  if (offerSeen != offerSeen_) {
    offerSeen_ = offerSeen;
    kavrion::log("%s: offer %s", "orvu::test::TestWorkshop::update", offerSeen ? "shown" : "gone");
  }
}

void TestWorkshop::draw(int32_t layer) {
  // The area frame lies on the ground under the object; flags and bubble over it.
  if (layer & kLayerGroundInterface) area_.draw({cell.x - 2, cell.y - 2}, {cell.x + 1, cell.y + 1});
  if ((layer & act::kLayerGround) && pond_) {
    if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
      renderer->drawSprite(*pond_);
    }
    caustics_.draw();
  }
  GameLevelObject::draw(layer);
  if (layer & act::kLayerInterface) {
    flags_->draw();
    bubble_.draw();
  }
}

void TestWorkshop::placePond(const Level* level) {
  const kavrion::video::TextureAtlasImage* water = pond_ ? pond_->currentImage() : nullptr;
  if (!water || !mainSprite) return;
  const ScreenRect bounds = getSpriteBounds();
  caustics_.x = bounds.right + kPondGap;
  caustics_.y = mainSprite->positionY + kPondDrop;
  caustics_.width = static_cast<int32_t>(water->width * kPondScale);
  caustics_.height = static_cast<int32_t>(water->height * kPondScale);
  pond_->positionX = caustics_.x;
  pond_->positionY = caustics_.y;
  // For the harness: where the caustics are in the view.
  const Point origin = level ? level->camera.getViewOrigin() : Point{};
  const std::string place =
      std::to_string(caustics_.x - origin.x) + "," + std::to_string(caustics_.y - origin.y) +
      " size " + std::to_string(caustics_.width) + "," + std::to_string(caustics_.height);
  if (place == causticsSeen_) return;
  causticsSeen_ = place;
  kavrion::log("%s: caustics at %s", "orvu::test::TestWorkshop::update", place.c_str());
}

uint32_t TestWorkshop::getAvailableActions() {
  return act::kActionRepair | act::kActionUpgrade | act::kActionDestroy;
}

const act::ActionCost* TestWorkshop::getActionCost(uint32_t action) {
  switch (action) {
    case act::kActionRepair: return &repair_;
    case act::kActionUpgrade: return &upgrade_;
    case act::kActionDestroy: return &destroy_;
    default: return nullptr;
  }
}

void TestWorkshop::startAction(uint32_t action) {
  GameLevelObject::startAction(action);
  kavrion::log("%s: action %u starts", "orvu::test::TestWorkshop::startAction", action);
}

void TestWorkshop::finishAction() {
  const uint32_t action = runningAction;
  GameLevelObject::finishAction();
  if (action == act::kActionUpgrade && grade < 3) ++grade;
  updateVisualState();
  kavrion::log("%s: action %u done, grade %d", "orvu::test::TestWorkshop::finishAction", action,
               grade);
}

void TestWorkshop::updateVisualState() {
  const uint32_t frame = kFirstFrame + static_cast<uint32_t>(grade);
  for (kavrion::video::Sprite* each : {groundSprite, shadowSprite, mainSprite}) {
    if (each) each->setFrame(frame);
  }
}

TestWorkshop* TestWorkshop::createFromXml(const pugi::xml_node& node) {
  if (std::strcmp(node.name(), kElement) != 0) return nullptr;
  return new TestWorkshop({0, 0});
}

}  // namespace orvu::test

namespace orvu::test {
namespace {

constexpr const char* kFieldElement = "test_field";
constexpr int32_t kFieldFood = 3;  // a round's yield before its factor
constexpr int32_t kFieldRounds = 2;  // rounds before the flood comes up

}  // namespace

TestField::TestField(const Point& at) : LevelSelfWorkedConstruction("storehouse", 1, false, 0, at) {
  auto* flood = new LevelBuildingProblem(kProblemFlood);
  flood->minRounds = flood->maxRounds = kFieldRounds - 1;
  flood->roundsLeft = kFieldRounds;
  setProblem(flood);
}

void TestField::getProduction(act::ResourceList& out) const { out = {{kFood, kFieldFood}}; }

void TestField::tick(float dt) {
  LevelSelfWorkedConstruction::tick(dt);
  if (problem && problem->state != loggedState_) {
    loggedState_ = problem->state;
    // Where its button stands, for the harness to click.
    const Point at = getActionButtonPosition();
    kavrion::log("%s: problem state %d at %d,%d", "orvu::test::TestField::tick", loggedState_, at.x,
                 at.y);
  }
  if (destroyed || running) return;
  roundTimer_ -= dt;
  if (roundTimer_ > 0.0f || hasUndeliveredProduction()) return;
  roundTimer_ = kRoundSeconds;
  if (problem && !problem->checkRound()) return;
  float factor = 1.0f;
  if (problem) {
    problem->takeRoundFactor();
    factor = problem->roundFactor;
  }
  act::ResourceList yield;
  getProduction(yield);
  yield.multiply(factor);
  pendingGain.addList(yield);
  kavrion::log("%s: round with factor %.2f", "orvu::test::TestField::tick", factor);
}

TestField* TestField::createFromXml(const pugi::xml_node& node) {
  if (std::strcmp(node.name(), kFieldElement) != 0) return nullptr;
  return new TestField({0, 0});
}

}  // namespace orvu::test
