// orvu::LevelMarket: the market's trades, their incomes, points and frames on land
// and on water; its trader's calls and trading.
#include "orvu/objects/LevelMarket.h"

#include <cmath>
#include <cstring>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/ConstructionParts.h"
#include "orvu/objects/LevelBakery.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::Point;
using kavrion::Vector2;

namespace {

// Indexed by the clamped table row, so it needs one entry for each of the seven rows; rows 4 to 6
// reuse the drawings of rows 0 to 2. On water onStateChanged adds kWaterFrameShift: row 1 is frame
// 70 on land and 78 on water.
constexpr int32_t kMarketFrames[LevelMarket::kRows] = {69, 70, 71, 72, 69, 70, 71};
constexpr int32_t kWaterRowShift = LevelMarket::kRows;  // the water rows follow the land rows
constexpr uint32_t kWaterGroundShift = 3;
constexpr uint32_t kWaterShadowShift = 4;
constexpr uint32_t kWaterMainShift = 8;
constexpr int32_t kBeltArtefact = 16;  // a tenth more income
constexpr int32_t kFeetArtefact = 20;  // 0.15 more
constexpr float kBeltFactor = 1.1f;
constexpr float kFeetBonus = 0.15f;
constexpr int32_t kScalesBooster = 9;
constexpr float kFactorEpsilon = 1.1920929e-7f;
constexpr int32_t kFood = 0, kRocks = 2, kOil = 4;
// Thresholds for a single random draw: a draw above the value takes the branch. For an idle trader
// who may call, 0.8 gives the loud call, 0.6 the softer one, 0.3 "idle4" and 0.2 "idle1".
constexpr float kCallChance = 0.5f, kLoudCallChance = 0.75f, kQuietIdleChance = 0.25f;
constexpr float kPleaChance = 0.66f, kLookChance = 0.33f;
constexpr float kCallVolume = 0.5f;

constexpr Vector2 kLandSpot = {0.1f, 0.3f};
constexpr Vector2 kLandRuinSpot = {0.9f, 0.1f};
constexpr Vector2 kWaterSpot = {-0.1f, 0.1f};
constexpr Vector2 kWaterRuinSpot = {-0.55f, 0.65f};

// Tests for exactly one trade bit, so a mask of two trades combined is no trade. The trade actions
// must stay six consecutive bits from kActionProduce1 upwards.
bool isTrade(uint32_t action) {
  for (uint32_t i = 0; i < LevelMarket::kTrades; ++i) {
    if (action == uint32_t(act::kActionProduce1) << i) return true;
  }
  return false;
}

}  // namespace

// --- the trader ------------------------------------------------------------

LevelMarketTrader::LevelMarketTrader(const Point& at, LevelMarket& owner)
    : LevelProductionUnit("trader", LevelGrid::isInside(at.x, at.y) ? LevelGrid::cellIndex(at) : 0,
                          {"units/trader1", "units/trader2"},
                          {"units/trader1_shadow", "units/trader2_shadow"}),
      market(owner),
      home(at) {
  setState(kProductionUnitIdle);
  // Has to follow setState, which starts the animation that is moved on here by a random amount.
  advanceAnimation(kavrion::random::nextFloat());
}

// The ruin spot needs both conditions: a trader who asks for help because an intact market is
// unreachable stays at the ordinary spot.
Vector2 LevelMarketTrader::spot() const {
  const bool ruin = state == kProductionUnitAskingHelp && market.destroyed;
  if (market.onWater) return ruin ? kWaterRuinSpot : kWaterSpot;
  return ruin ? kLandRuinSpot : kLandSpot;
}

// The state is stored first because spot() reads it. The closing call starts the new state's
// animation at once; its null name keeps a fresh thanks state from being taken for a finished one
// and turned back to idle.
void LevelMarketTrader::setState(int32_t value) {
  state = value;
  if (value >= kProductionUnitIdle && value <= kTraderTrading) {
    placeAtSpot(home, spot());
    path.clear();
  }
  onAnimationFinished(nullptr);
}

// shiftHome needs the old home to work from, so the field is overwritten afterwards.
void LevelMarketTrader::setHome(const Point& at) {
  shiftHome(home, at);
  home = at;
}

// Chains the animations: each finished one leads here and the state picks the next. The end of
// "thanks" drops to idle before the switch, so the same call already picks an idle animation.
void LevelMarketTrader::onAnimationFinished(const char* name) {
  if (state == kProductionUnitThanks && name && std::strcmp(name, "thanks") == 0) {
    state = kProductionUnitIdle;
  }
  const float r = kavrion::random::nextFloat();
  // The market hands over its level in update; until then the pointer may be null, and the trader
  // plays his quiet animations without calling out.
  const bool plea = level && level->canAskForHelp();
  const char* next = nullptr;
  switch (state) {
    case kProductionUnitIdle:
      if (r > kCallChance && plea) {
        level->setAskHelpCooldown(kPleaCooldown);
        const bool loud = r > kLoudCallChance;
        kavrion::sound::play(loud ? kHeySound : kHeyAgainSound, kCallVolume, 0.0f, 0.0f);
        next = loud ? "idle2" : "idle3";
      } else {
        next = r > kQuietIdleChance ? "idle4" : "idle1";
      }
      break;
    case kProductionUnitAskingHelp:
      if (r > kPleaChance && plea) {
        level->setAskHelpCooldown(kPleaCooldown);
        kavrion::sound::play(kHeySound, kCallVolume, 0.0f, 0.0f);
        next = "ask_help";
      } else {
        next = r > kLookChance ? "idle1" : "idle4";
      }
      break;
    case kTraderTrading:
      // Played here rather than in setState, so the sound comes again with each repeat of the
      // trade animation.
      kavrion::sound::play(kTradeSound, kCallVolume, 0.0f, 0.0f);
      next = "trade";
      break;
    default: next = chooseSharedAnimation(name); break;
  }
  playAnimation(next, 1.0f, false);
}

void LevelMarketTrader::update(float dt) {
  updateAnimation(dt);
  // Leaves a trading or thanking trader alone: he turns to the end-of-level state once he is idle
  // again. The switch happens once, since it takes him out of idle.
  if (state == kProductionUnitIdle && isLevelOver()) setState(kProductionUnitLevelOver);
}

// --- the market ------------------------------------------------------------

LevelMarket::LevelMarket(const char* type, uint32_t gradeValue, bool isDestroyed, const Point& at,
                         bool water)
    : LevelConstruction(type, gradeValue, isDestroyed, 0, at),
      marketSprite(kavrion::video::TextureAtlas::load("buildings/objects2")),
      onWater(water) {
  // Made in the body because the trader's constructor already calls spot(), which reads onWater;
  // that field has to be set by then.
  trader = new LevelMarketTrader(cell, *this);
  copyServicePoints(typeName.c_str(), tradePoints);
  if (gradeRecord) {
    // Copies whole records, costs and speeds included. refreshTrades later replaces the incomes
    // alone.
    for (uint32_t i = 0; i < kTrades; ++i) trades[i] = gradeRecord->drops[i];
  }
  setCellPosition(cell);
  updateActionPoints();
  updateVisualState();
  onStateChanged();
  // Without a level this changes nothing; update repeats the call while the market is not running.
  refreshTrades();
}

LevelMarket::LevelMarket(const Point& at, const Point& /*footprint*/)
    : LevelMarket("market", 1, false, at, false) {}

LevelMarket::~LevelMarket() { delete trader; }

// Returns null for an unknown type. Otherwise the market is built at cell (0, 0) and the
// construction's own reader completes it from the same node.
LevelMarket* LevelMarket::createFromXml(const pugi::xml_node& node) {
  const ConstructionAttributes a = ConstructionAttributes::read(node);
  if (!isKnownType(a.type, "orvu::LevelMarket::createFromXml")) return nullptr;
  auto* market = new LevelMarket(a.type, a.grade, a.destroyed, {0, 0}, readFlag(node, "onwater"));
  LevelConstruction::createFromXml(node, market);
  return market;
}

bool LevelMarket::saveXML(pugi::xml_node& node) {
  if (onWater) node.append_attribute("onwater") = "true";
  return LevelConstruction::saveXML(node);
}

// Kinds other than food, rocks and oil pass at once. For these three it is enough that the level
// allows the producing building at some grade or already has one. The level must exist:
// refreshTrades checks that before calling.
bool LevelMarket::canProduce(int32_t kind) const {
  const char* type = kind == kFood ? "arable" : kind == kRocks ? "quarry" : kind == kOil ? "oil_grove" : nullptr;
  if (!type) return true;
  const LevelServices* owner = levelServices();
  return owner->maximumGradeOf(type) != 0 || owner->countConstructions(type, 1, true, true) >= 1;
}

void LevelMarket::refreshTrades() {
  const LevelServices* owner = levelServices();
  // A non-zero mask is kept, so a trade once offered stays offered when production changes later.
  // While the mask is zero, the search is repeated on later calls.
  if (tradeMask == 0 && !destroyed && !running && owner && gradeRecord) {
    for (uint32_t i = 0; i < kTrades; ++i) {
      const act::ActionCost& record = gradeRecord->drops[i];
      // An empty record ends the grade's list, while a record with an unusable speed is passed
      // over and the search goes on.
      if (record.isEmpty()) break;
      const bool paid = !record.cost.entries.empty();
      if (!construction::hasUsableSpeed(record.speed, typeName.c_str())) continue;
      // The first cost entry alone decides; a trade without a cost needs no production.
      if (!paid || canProduce(record.cost.entries[0].kind)) {
        tradeMask |= uint32_t(act::kActionProduce1) << i;
      }
    }
  }
  // Without a level the income stays as it is: nothing to weigh it by.
  if (!owner) return;
  float worn = isArtefactEquipped(kBeltArtefact) ? kBeltFactor : 1.0f;
  // The feet bonus is added, not multiplied: both artefacts give 1.1 + 0.15 = 1.25, the feet
  // artefact alone 1.15. The booster then multiplies that sum.
  if (isArtefactEquipped(kFeetArtefact)) worn += kFeetBonus;
  const float booster =
      owner->hasBoosterActive(kScalesBooster) ? GameData::tuning().scalesBenefit : 1.0f;
  const float factor = booster * worn;
  // update comes here every frame while the market is idle, so the incomes are rebuilt just when
  // the factor changes. The starting factor of 1 matches the unscaled copies from the constructor.
  if (std::fabs(factor - tradeFactor) < kFactorEpsilon) return;
  tradeFactor = factor;
  for (uint32_t i = 0; i < kTrades && gradeRecord; ++i) {
    // Scales the grade's own income, not the current one, so factors don't pile up: with a base of
    // 100, going from 1.1 to 1.25 gives about 125 and not 137.
    trades[i].drop = act::ResourceList::scaled(gradeRecord->drops[i].drop, factor);
  }
}

uint32_t LevelMarket::getAvailableActions() {
  uint32_t actions = serviceConstructionActions(*this);
  // The mask is held back but not cleared while the market is ruined or busy, so the same trades
  // return after a repair.
  if (!destroyed && !running) actions |= tradeMask;
  return actions;
}

// An empty trade falls through to the construction. The pointer leads into the market's own array,
// whose incomes refreshTrades may rewrite.
const act::ActionCost* LevelMarket::getActionCost(uint32_t action) {
  for (uint32_t i = 0; i < kTrades; ++i) {
    if (action == uint32_t(act::kActionProduce1) << i && !trades[i].isEmpty()) return &trades[i];
  }
  return LevelConstruction::getActionCost(action);
}

std::vector<act::ActionPoint>& LevelMarket::getActionPoints(uint32_t action) {
  return isTrade(action) ? tradePoints : LevelConstruction::getActionPoints(action);
}

void LevelMarket::clearActionPoints() {
  tradePoints.clear();
  LevelConstruction::clearActionPoints();
}

// The trade points are placed apart from the construction's points, and the returned value is the
// construction's.
uint32_t LevelMarket::updateActionPoints() {
  placeServicePoints(cell, tradePoints);
  return LevelConstruction::updateActionPoints();
}

// The trader starts trading with the first progress of a trade. Without the test of his state,
// each frame would restart his animation and sound.
bool LevelMarket::progressAction(uint32_t action, float dt) {
  if (isTrade(action) && running && action == runningAction &&
      trader->state != kTraderTrading) {
    trader->setState(kTraderTrading);
  }
  return LevelConstruction::progressAction(action, dt);
}

void LevelMarket::finishAction() {
  // Read before the base call, which ends the action. The trader's state is set after it, so that
  // a state change raised there can't overwrite his thanks.
  const uint32_t action = runningAction;
  LevelConstruction::finishAction();
  if (action == act::kActionRepair) trader->setState(kProductionUnitThanks);
  if (isTrade(action)) trader->setState(kProductionUnitIdle);
}

void LevelMarket::updateVisualState() {
  LevelConstruction::updateVisualState();
  if (!onWater || !buildingType) return;
  // These shifts are relative, so they rely on the base call having just set the land frames;
  // applied twice without it they would add up.
  if (groundSprite) groundSprite->setFrame(groundSprite->getFrame() + kWaterGroundShift);
  if (shadowSprite) shadowSprite->setFrame(shadowSprite->getFrame() + kWaterShadowShift);
  if (mainSprite) mainSprite->setFrame(mainSprite->getFrame() + kWaterMainShift);
  // The blend partner is the water row, when the type has one.
  if (blendPartner) {
    // Land row 2 looks for water row 2 + 7 = 9. If there is none, the land partner stays.
    if (const BuildingFrame* water = buildingType->frameAt(partnerRow + kWaterRowShift)) {
      blendPartner = water;
    }
  }
}

void LevelMarket::onStateChanged() {
  // The construction asks before the market's own parts are made.
  if (!trader) return;
  const int32_t rows[2] = {construction::clampTableRow(typeName.c_str(), stateRow, kRows),
                           construction::clampTableRow(typeName.c_str(), partnerRow, kRows)};
  const int32_t shift = onWater ? int32_t(kWaterFrameShift) : 0;
  for (int i = 0; i < 2; ++i) marketFrames[i] = kMarketFrames[rows[i]] + shift;
  marketSprite.setFrame(uint32_t(marketFrames[0]));
  // A running action leaves the trader as he is, so a state change can't break off his trading;
  // finishAction moves him on.
  if (!running) {
    trader->setState(destroyed || unreachable ? kProductionUnitAskingHelp : kProductionUnitIdle);
  }
}

void LevelMarket::update(float dt) {
  marketSprite.update(dt);
  if (!decoration) {
    // Set before his update, because an animation that ends there may ask the level whether he can
    // call.
    trader->level = levelServices();
    trader->update(dt);
  }
  // Skipped while an action runs, so the trade records aren't rewritten in the middle of a trade.
  if (!running && !decoration) refreshTrades();
  LevelConstruction::update(dt);
}

// The table follows the screen point, but the trader's home is taken from the cell, which must be
// up to date by then.
void LevelMarket::setScreenPosition(const Point& point) {
  marketSprite.positionX = point.x;
  marketSprite.positionY = point.y;
  // A cell off the grid (a malformed level) leaves him where he is.
  if (trader && LevelGrid::isInside(cell.x, cell.y)) trader->setHome(cell);
  LevelConstruction::setScreenPosition(point);
}

void LevelMarket::draw(int32_t layer) {
  if (markedForRemoval) return;
  LevelConstruction::draw(layer);
  const bool shown = !decoration && !isBusyConstructing();
  if (layer == act::kLayerShadow && shown) trader->draw(true);
  if (layer != act::kLayerMain) return;
  // An intact market draws the trader before the table, so the table covers him; a ruin draws him
  // after it, in front. His shadow is drawn in both cases.
  if (shown && !destroyed) trader->draw(false);
  drawTableSprite(&marketSprite, marketFrames[0], marketFrames[1], true);
  if (shown && destroyed) trader->draw(false);
}

}  // namespace orvu
