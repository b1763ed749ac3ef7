// Obstacles cleared step by step, crystals, the dams, and trees.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/MathUtils.h"
#include "kavrion/core/Polygon.h"
#include "kavrion/core/String.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
#include "orvu/data/ObjectTypes.h"
#include "orvu/data/Tuning.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;
using kavrion::game::strategy::ActionCost;
using kavrion::video::Sprite;
namespace act = kavrion::game::strategy;

namespace {

constexpr int32_t kArtefactDryTreeBonus = 4;
constexpr int32_t kArtefactStoneDamBonus = 9;
constexpr int32_t kArtefactTreeBonus = 10;
constexpr int32_t kWood = 1;
constexpr float kMaxSway = 8.0f;
using kavrion::math::kPi;
constexpr const char* kTreeAtlas = "trees/trees";
constexpr const char* kTreeShadowAtlas = "trees/trees_shadow";

// Amounts truncated to nothing are left out: a fifth of 4 is 0.8, which becomes 0 and adds no
// entry.
void addBonus(kavrion::game::strategy::ResourceList& gains, int32_t kind, int32_t amount) {
  if (amount != 0) gains.add({kind, amount}, true);
}

// Accepts null, so objects without a shadow or ground sprite need no checks of their own.
void setFrame(Sprite* sprite, uint32_t frame) {
  if (sprite) sprite->setFrame(frame);
}

}  // namespace

// Sprites come before updateVisualState, which sets their frames. The call runs this class's
// version even when a derived object is being built; for crystals that is harmless to the picture,
// since zero steps done and not cleared select the same frames.
LevelObstacle::LevelObstacle(const char* typeText, uint32_t sub, const Point& at)
    : GameLevelObject(at, {1, 1}), typeName(typeText ? typeText : ""), subtype(sub) {
  type = GameData::findObstacleType(typeName.c_str());
  if (!type) {
    kavrion::log("%s: no obstacle type '%s'", "orvu::LevelObstacle::LevelObstacle",
                 typeName.c_str());
    // The object stays usable with a null type: the other methods then count one step and find no
    // frame record.
    return;
  }
  footprint = {std::max(1, type->descriptor.width), std::max(1, type->descriptor.height)};
  mainSprite = makeObjectSprite(type->descriptor.sprite);
  shadowSprite = makeObjectSprite(type->descriptor.shadow, true);
  groundSprite = makeObjectSprite(type->descriptor.ground);
  updateVisualState();
  // Step records are numbered from 1 while stepsDone counts from 0, so the current step's record
  // is stepsDone + 1.
  stepCost = GameData::findObstacleStepAction(typeName.c_str(), 1);
  if (const auto* points = GameData::findObstacleActionPoints(typeName.c_str(), int32_t(subtype))) {
    addActionPoints(points->data(), uint32_t(points->size()));
  }
  buttonOffset = type->descriptor.centralPoint;
  showerOffset = type->descriptor.progressPoint;
}

// The type name alone picks the class, so saving type and subtype is enough to get the same class
// back. An unknown type is rejected here, before anything is built, and gives null.
LevelObstacle* LevelObstacle::createFromXml(const pugi::xml_node& node) {
  const char* name = node.attribute("type").as_string("");
  const uint32_t sub = node.attribute("subtype").as_uint(0);
  if (!GameData::findObstacleType(name)) {
    kavrion::log("%s: no obstacle type '%s'; skipped", "orvu::LevelObstacle::createFromXml", name);
    return nullptr;
  }
  if (std::strcmp(name, "crystals") == 0 || std::strcmp(name, "green_crystall") == 0) {
    return new LevelCrystals(name, sub, {0, 0});
  }
  if (std::strcmp(name, "questrocksdam") == 0) return new LevelQuestRocksDam(name, sub, {0, 0});
  if (std::strcmp(name, "stonedam") == 0) return new LevelStoneDam(name, sub, {0, 0});
  return new LevelObstacle(name, sub, {0, 0});
}

bool LevelObstacle::saveXML(pugi::xml_node& node) {
  node.set_name("obstacle");
  node.append_attribute("type") = typeName.c_str();
  // Room enough for the largest 32-bit value, ten digits and the end mark.
  char text[16];
  std::snprintf(text, sizeof text, "%u", subtype);
  node.append_attribute("subtype") = text;
  return GameLevelObject::saveXML(node);
}

const ActionCost* LevelObstacle::getActionCost(uint32_t /*action*/) {
  return stepCost;
}

const ObjectFrame* LevelObstacle::frameRecord() const {
  if (!type || type->subtypeCount() == 0) return nullptr;
  const ObjectFrame* frame = type->subtypeFrame(int32_t(subtype));
  return frame ? frame : type->subtypeFrame(0);
}

// Speed is the share of the work done per second: at 0.5 a step takes two seconds. With nothing
// running the action counts as done; an action other than the running one makes no progress and is
// not done.
bool LevelObstacle::progressAction(uint32_t a, float dt) {
  bool done;
  if (!running) {
    done = true;
  } else if (a == runningAction) {
    progress += dt * (runningCost ? runningCost->speed : 1.0f);
    done = progress >= 1.0f;
  } else {
    done = false;
  }
  const uint32_t steps = type ? type->steps : 1;
  // Adding to stepsDone, rather than subtracting from the unsigned step count, also holds for a
  // type with zero steps, which counts as being on its last one.
  if (stepsDone + 1 >= steps) {
    // Equals 20 - 20 * progress: full at 0.95, 0.5 at 0.975 and 0 at 1. Earlier progress gives
    // values above 1, which the next line cuts to 1.
    const float fade = 1.0f - (progress * 20.0f - 19.0f);
    alpha = fade <= 0.0f ? 0.0f : std::min(fade, 1.0f);
  }
  return done;
}

void LevelObstacle::finishAction() {
  // Worked out before the base call, while the running cost is still at hand. The bonus follows
  // the first income entry alone and is rounded down: with artefact 4 a dry tree paying 12 adds 2,
  // and with artefact 9 a stone dam paying 15 adds 1.
  if (runningCost && !runningCost->drop.entries.empty()) {
    const auto& first = runningCost->drop.entries.front();
    int32_t bonus = 0;
    const bool dryTree = typeName == "drytreeh" || typeName == "drytreev";
    if (isArtefactEquipped(kArtefactDryTreeBonus) && dryTree) {
      bonus = int32_t(float(first.amount) * 0.2f);
    } else if (isArtefactEquipped(kArtefactStoneDamBonus) && typeName == "stonedam") {
      bonus = int32_t(float(first.amount) * 0.1f);
    }
    addBonus(pendingGain, first.kind, bonus);
  }
  GameLevelObject::finishAction();
  // With three steps, the first finish leaves stepsDone at 1 and fetches record 2; the third
  // leaves it at 3 and ends the clearing.
  ++stepsDone;
  const uint32_t steps = type ? type->steps : 1;
  const ActionCost* next =
      stepsDone < steps ? GameData::findObstacleStepAction(typeName.c_str(), stepsDone + 1) : nullptr;
  if (!next) {
    // The last step, or a step the table has no record for: the clearing ends.
    markedForRemoval = true;
    return;
  }
  // Needs the raised stepsDone, which is what moves the frames on.
  updateVisualState();
  stepCost = next;
}

uint32_t LevelObstacle::getAvailableActions() {
  // No cleared state is needed here, because the last step marks the obstacle for removal.
  return act::kActionDefault;
}

// Each finished step moves every sprite one frame on: a record starting at frame 12 shows 14 after
// two steps. The frames of one subtype must therefore lie in step order.
void LevelObstacle::updateVisualState() {
  const ObjectFrame* r = frameRecord();
  if (!r) return;
  setFrame(mainSprite, r->spriteFrame + stepsDone);
  setFrame(shadowSprite, r->shadowFrame + stepsDone);
  setFrame(groundSprite, r->groundFrame + stepsDone);
  if (r->boundPolygon && mainSprite && boundPolygon) {
    boundPolygon->translate({mainSprite->positionX, mainSprite->positionY});
  }
}

// The stage number is the count of finished steps, so an untouched obstacle looks for "_stage0".
// If the texts have neither key, the result is an empty string.
void LevelObstacle::getTooltip(kavrion::String* text) const {
  if (!text) return;
  std::string key = std::string("tooltip_") + typeName.c_str();
  const std::string stage = key + "_stage" + std::to_string(stepsDone);
  if (kavrion::localization::hasString(stage.c_str())) key = stage;
  *text = kavrion::localization::hasString(key.c_str())
              ? kavrion::localization::getString(key.c_str())
              : kavrion::String();
}

bool LevelObstacle::getHoverTooltip(char* text, Point* anchor) {
  // Cleared first, so a caller who gets false finds an empty text and not an old one.
  if (text) text[0] = 0;
  if (!getHoverTooltipAnchor(anchor)) return false;
  kavrion::String found;
  getTooltip(&found);
  copyTooltipText(text, found.c_str());
  return true;
}

// Calls GameLevelObject directly and passes over the obstacle's version, which would count a step
// and could mark the crystals for removal.
void LevelCrystals::finishAction() {
  GameLevelObject::finishAction();
  cleared = true;
  // Undoes the fade that the inherited progressAction applies near the end; otherwise the cleared
  // crystals would stay invisible.
  alpha = 1.0f;
  updateVisualState();
  decoration = true;
}

uint32_t LevelCrystals::getAvailableActions() {
  return cleared ? 0u : uint32_t(act::kActionDefault);
}

// The cleared picture must be the frame right after the whole one, for the sprite and for its
// shadow; draw relies on the same order.
void LevelCrystals::updateVisualState() {
  const ObjectFrame* r = frameRecord();
  if (!r) return;
  const uint32_t c = cleared ? 1 : 0;
  setFrame(mainSprite, r->spriteFrame + c);
  setFrame(shadowSprite, r->shadowFrame + c);
}

// Blends the two pictures while alpha is below 1; at full alpha, on other layers or without a
// renderer the ordinary drawing is used.
void LevelCrystals::draw(int32_t layer) {
  Sprite* sprite = layer == act::kLayerShadow ? shadowSprite
                   : layer == act::kLayerMain ? mainSprite
                                              : nullptr;
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!sprite || alpha >= 1.0f || !renderer) {
    LevelObstacle::draw(layer);
    return;
  }
  // Frame and alpha are borrowed for the blend and put back before returning, since other code
  // reads them from the sprite.
  const uint32_t frame = sprite->getFrame();
  const uint8_t alphaByte = sprite->alpha;
  const auto clampByte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f)); };
  // The cleared frame is drawn first and the old one over it. At alpha 0.25 they get 191 and 63 of
  // 255. If the next frame can't be set, the old one fades alone.
  if (sprite->setFrame(frame + 1)) {
    sprite->alpha = clampByte((1.0f - alpha) * 255.0f);
    renderer->drawSprite(*sprite);
    if (layer == act::kLayerMain && hoverFade > 0.01f) drawHoverHighlight(sprite);
    sprite->setFrame(frame);
  }
  sprite->alpha = clampByte(alpha * 255.0f);
  renderer->drawSprite(*sprite);
  if (layer == act::kLayerMain && hoverFade > 0.01f) drawHoverHighlight(sprite);
  sprite->alpha = alphaByte;
}

void LevelQuestRocksDam::finishAction() {
  LevelObstacle::finishAction();
  // The obstacle's version sets the mark on the last step, so earlier steps leave the water
  // standing.
  if (markedForRemoval && levelServices()) levelServices()->pumpOutWater();
}

// The base call comes first, since the stage is taken from the progress it has just advanced.
// Progress 0.25 still shows stage 0, 0.3 stage 1, 0.6 stage 2 and 0.8 stage 3. The stage is added
// to the record's first frame, without the steps done.
bool LevelStoneDam::progressAction(uint32_t a, float dt) {
  const bool done = LevelObstacle::progressAction(a, dt);
  if (const ObjectFrame* r = frameRecord()) {
    const float p = progress;
    const uint32_t k = p <= 0.25f ? 0 : p <= 0.5f ? 1 : p <= 0.79f ? 2 : 3;
    setFrame(mainSprite, r->spriteFrame + k);
    setFrame(shadowSprite, r->shadowFrame + k);
  }
  return done;
}

LevelTree::LevelTree(const char* typeText, int32_t sub, bool isChopped, const Point& at)
    : GameLevelObject(at, {1, 1}), typeName(typeText ? typeText : ""), substate(sub),
      chopped(isChopped) {
  mainSprite = new Sprite(kavrion::video::TextureAtlas::load(kTreeAtlas));
  shadowSprite = new Sprite(kavrion::video::TextureAtlas::load(kTreeShadowAtlas));
  shadowSprite->blendMode = kavrion::video::kBlendModeMultiply;
  const auto& points = GameData::tuning().tree.points;
  addActionPoints(points.begin(), points.count());
  updateVisualState();
  setCellPosition(cell);
  // A tree loaded as chopped starts as scenery, just as finishAction leaves one felled during
  // play.
  if (chopped) decoration = true;
  updateVisualState();
}

// Unlike obstacles, no type is rejected: a name that typeIndex doesn't know is drawn with the
// frames of index 0.
LevelTree* LevelTree::createFromXml(const pugi::xml_node& node) {
  const bool isChopped = readFlag(node, "chopped");
  auto* tree = new LevelTree(node.attribute("type").as_string(""),
                             int32_t(node.attribute("substate").as_uint(0)), isChopped, {0, 0});
  tree->updateVisualState();
  tree->onStateChanged();
  return tree;
}

int32_t LevelTree::typeIndex() const {
  if (typeName == "palm02") return 1;
  if (typeName == "palm03") return 2;
  return 0;
}

bool LevelTree::saveXML(pugi::xml_node& node) {
  node.set_name("tree");
  node.append_attribute("type") = typeName.c_str();
  // Left out when zero, which is also what the reader assumes when the attribute is absent.
  if (substate != 0) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", uint32_t(substate));
    node.append_attribute("substate") = text;
  }
  if (chopped) node.append_attribute("chopped") = "true";
  return GameLevelObject::saveXML(node);
}

void LevelTree::update(float dt) {
  GameLevelObject::update(dt);
  swayPhase += dt;
  // The sway dies down by 0.1 a second, so a full blow of 8 takes 80 seconds to fade; the clamp
  // stops it at zero.
  swayAmplitude = std::clamp(swayAmplitude - 0.1f * dt, 0.0f, kMaxSway);
}

const ActionCost* LevelTree::getActionCost(uint32_t /*action*/) {
  return &GameData::tuning().tree.defaultCost;
}

void LevelTree::finishAction() {
  GameLevelObject::finishAction();
  float x = 0.0f;
  // The shares add up, so both artefacts give half as much wood again, rounded down: an income of
  // 5 wood adds 2. The full income is paid on top, and its other kinds get no bonus.
  if (isArtefactEquipped(kArtefactDryTreeBonus)) x += 0.2f;
  if (isArtefactEquipped(kArtefactTreeBonus)) x += 0.3f;
  const auto& income = GameData::tuning().tree.income.drop;
  if (x > 0.0f) addBonus(pendingGain, kWood, int32_t(float(income.getAmount(kWood)) * x));
  pendingGain.addList(income);
  chopped = true;
  decoration = true;
  updateVisualState();
}

uint32_t LevelTree::getAvailableActions() {
  return chopped ? 0u : uint32_t(act::kActionDefault);
}

void LevelTree::setScreenPosition(const Point& point) {
  GameLevelObject::setScreenPosition(point);
  // Staggers the trees by column: column 3 starts at 0.3 seconds. A later shake sets the phase
  // anew.
  swayPhase = float(cell.x) * 0.1f;
}

// Each substate takes six frames: three standing trees by type, then their three stumps. A chopped
// "palm02" of substate 1 shows 6 + 3 + 1 = 10. Shadows have no substates, so its shadow is frame
// 4. A substate outside 0 to 2 is drawn as 0 but stays stored as it was.
void LevelTree::updateVisualState() {
  const int32_t t = typeIndex();
  const int32_t s = substate >= 0 && substate <= 2 ? substate : 0;
  const int32_t stump = chopped ? 3 : 0;
  setFrame(mainSprite, uint32_t(6 * s + stump + t));
  setFrame(shadowSprite, uint32_t(stump + t));
}

void LevelTree::draw(int32_t layer) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  // This replaces the base drawing of the layer for a standing tree; stumps and the other layers
  // go through the base. The cosine swings once in about 2.1 seconds.
  if (layer == act::kLayerMain && !chopped && mainSprite) {
    if (renderer) renderer->drawSpriteSkewed(*mainSprite, swayAmplitude * std::cos(3.0f * swayPhase));
    return;
  }
  GameLevelObject::draw(layer);
}

void LevelTree::shake(bool fromFirstSide) {
  swayAmplitude = kMaxSway;
  // Both phases start at full swing on opposite sides: the cosine of 0 is 1, giving a skew of 8,
  // and that of three times pi is -1, giving -8.
  swayPhase = fromFirstSide ? 0.0f : kPi;
}

}  // namespace orvu
