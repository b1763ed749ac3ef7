// orvu::LevelDecoration and its kinds (bonfire, stump, particles, pier, ...): reading and frames.
#include "orvu/objects/LevelDecoration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/core/XmlPairs.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

namespace act = kavrion::game::strategy;
using kavrion::Point;

namespace {

// Saving leaves out a shift or rotation smaller than this; a missing rotation reads back as 0.
constexpr float kEpsilon = 1.1920929e-7f;
// The grid's two cell steps in level pixels.
constexpr Point kFirstStep = {60, 15};
constexpr Point kSecondStep = {-28, 35};
// The particles' origin sits this far back along both steps from the shifted point.
constexpr float kParticlesBack = 0.9f;
constexpr int32_t kLastLayerBit = 32;

// A name that does not fit its field is unknown: it is never cut to fit.
const char* fittingName(const char* type) {
  if (!type) return "";
  // The capacity counts the closing zero, so a name of 31 characters fits and one of 32 is
  // refused.
  if (std::strlen(type) >= kavrion::FixedString<32>::capacity()) {
    kavrion::log("%s: decoration type name of %u characters is too long",
                 "orvu::LevelDecoration::LevelDecoration", unsigned(std::strlen(type)));
    return "";
  }
  return type;
}

}  // namespace

// Virtual calls made here reach LevelDecoration's own overrides even while a derived object is
// being built. That is why the derived constructors with an emitter or a glow place the object
// again once those members exist.
LevelDecoration::LevelDecoration(const char* type, uint32_t sub, const Point& at)
    : GameLevelObject(at, {1, 1}), typeName(fittingName(type)), subtype(sub) {
  if (const DecorationType* row = typeRow()) {
    const ObjectTypeDescriptor& d = row->descriptor;
    // A row with a width of 0 and a height of 3 still takes a footprint of 1 x 3, so no decoration
    // is without a cell.
    footprint = {std::max(1, d.width), std::max(1, d.height)};
    makeObjectSprites(*this, d.sprite.c_str(), d.shadow.c_str(), d.ground.c_str());
    // A row with no subtype records at all is not logged, as it has no record 0 to fall back on.
    if (!row->subtypeFrame(int32_t(subtype)) && row->subtypeCount() > 0) {
      kavrion::log("%s: '%s' has no subtype %u; record 0 is shown",
                   "orvu::LevelDecoration::LevelDecoration", typeName.c_str(), subtype);
    }
  } else {
    kavrion::log("%s: no decoration type '%s'", "orvu::LevelDecoration::LevelDecoration",
                 typeName.c_str());
  }
  updateVisualState();
  decoration = true;
  setCellPosition(cell);
}

LevelDecoration* LevelDecoration::createFromXml(const pugi::xml_node& node,
                                                LevelDecoration* object) {
  // An object handed in was already built from its type and subtype, so only the shift is left to
  // read. The caller keeps the pointer it passed and gets the same one back.
  if (!object) {
    object = new LevelDecoration(node.attribute("type").as_string(""),
                                 node.attribute("subtype").as_uint(0), {0, 0});
  }
  if (const pugi::xml_attribute attribute = node.attribute("shift")) {
    const kavrion::Vector2 s = kavrion::xml::parseFloatPair(attribute);
    object->setShift(s.x, s.y);
  }
  return object;
}

bool LevelDecoration::saveXML(pugi::xml_node& node) {
  node.set_name("decoration");
  node.append_attribute("type") = typeName.c_str();
  char text[48];
  if (subtype != 0) {
    std::snprintf(text, sizeof text, "%u", subtype);
    node.append_attribute("subtype") = text;
  }
  // Both parts are written as soon as one of them counts: a shift of (0.25, 0) gives "0.25 0", the
  // pair that createFromXml parses.
  if (std::fabs(shift.x) >= kEpsilon || std::fabs(shift.y) >= kEpsilon) {
    std::snprintf(text, sizeof text, "%.7g %.7g", double(shift.x), double(shift.y));
    node.append_attribute("shift") = text;
  }
  return GameLevelObject::saveXML(node);
}

const act::ActionCost* LevelDecoration::getActionCost(uint32_t /*action*/) { return nullptr; }

uint32_t LevelDecoration::getAvailableActions() { return 0; }

Point LevelDecoration::shiftOffset() const {
  return {int32_t(shift.x * float(kFirstStep.x) + shift.y * float(kSecondStep.x)),
          int32_t(shift.x * float(kFirstStep.y) + shift.y * float(kSecondStep.y))};
}

// The point must come in without the shift, which is added on each call; passing an already
// shifted point would count it twice.
void LevelDecoration::setScreenPosition(const Point& point) {
  const Point offset = shiftOffset();
  GameLevelObject::setScreenPosition({point.x + offset.x, point.y + offset.y});
}

const DecorationType* LevelDecoration::typeRow() const {
  return typeName.isEmpty() ? nullptr : GameData::findDecorationType(typeName.c_str());
}

// With three records, subtype 7 falls back to record 0. The result is null for an unknown type and
// for a row without records, so callers must check it.
const ObjectFrame* LevelDecoration::frameRecord() const {
  const DecorationType* row = typeRow();
  if (!row) return nullptr;
  const ObjectFrame* frame = row->subtypeFrame(int32_t(subtype));
  return frame ? frame : row->subtypeFrame(0);
}

void LevelDecoration::updateVisualState() {
  if (const ObjectFrame* frame = frameRecord()) showObjectFrame(*this, *frame);
}

// Finiteness is tested before clamping, because the clamp alone would turn an infinity into 1 and
// let a NaN through. So 3.5 becomes 1, while an infinity becomes 0. Placing the object again on
// its cell makes the new shift take effect.
void LevelDecoration::setShift(float x, float y) {
  // Whatever a file holds, no infinity or NaN reaches the pixel sums.
  const auto clampUnit = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
  shift = {clampUnit(x), clampUnit(y)};
  setCellPosition(cell);
}

LevelBonfire::LevelBonfire(const char* type, uint32_t sub, const Point& at)
    : LevelDecoration(type, sub, at) {
  smoke.load(kSmokeEmitter);
  smoke.setActive(true);
  // The base constructor placed the object before the smoke existed; this second placing gives the
  // emitter its origin.
  setCellPosition(cell);
}

LevelBonfire* LevelBonfire::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelBonfire>(node);
}

void LevelBonfire::update(float dt) {
  GameLevelObject::update(dt);
  smoke.update(dt);
}

void LevelBonfire::setScreenPosition(const Point& point) {
  LevelDecoration::setScreenPosition(point);
  // The button point is asked for after the base has moved the object, so the smoke does not start
  // from the earlier position.
  const Point origin = getActionButtonPosition();
  smoke.x = float(origin.x);
  smoke.y = float(origin.y);
}

void LevelBonfire::draw(int32_t layer) {
  GameLevelObject::draw(layer);
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  // Testing the layer keeps the smoke to one pass, after the base has drawn that layer.
  if (renderer && layer == act::kLayerMain) renderer->drawParticles(smoke);
}

LevelTree3Stump::LevelTree3Stump(const char* type, uint32_t sub, const Point& at)
    : LevelDecoration(type, sub, at) {
  // The glow follows the stump's own frame; a stump without a row has none.
  if (mainSprite) {
    glow = kavrion::video::Sprite(kavrion::video::TextureAtlas::load(kGlowAtlas));
    glow.blendMode = kavrion::video::kBlendModeAdditive;
    // The base constructor has already chosen the stump's frame, so frame 3 gives glow frame 9. It
    // is read just once: a later frame change on the stump does not reach the glow.
    glow.setFrame(mainSprite->getFrame() + kGlowFrameStep);
    glow.alpha = 0;
    hasGlow = true;
  }
  // This must follow hasGlow, since setScreenPosition skips the glow until the flag is set.
  setCellPosition(cell);
}

LevelTree3Stump* LevelTree3Stump::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelTree3Stump>(node);
}

void LevelTree3Stump::update(float dt) {
  GameLevelObject::update(dt);
  if (!hasGlow) return;
  glowTime += dt;
  // The sine swings the opacity between 0.10 and 0.40 around 0.25, and one full pulse takes about
  // 8.4 seconds (2 pi / 0.75).
  glow.alpha = opacityByte(std::sin(0.75f * glowTime) * 0.15f + 0.25f);
}

void LevelTree3Stump::setScreenPosition(const Point& point) {
  LevelDecoration::setScreenPosition(point);
  if (!hasGlow || !mainSprite) return;
  // The position is copied from the main sprite after the base has moved it, so the glow gets the
  // shift without adding it again.
  glow.positionX = mainSprite->positionX;
  glow.positionY = mainSprite->positionY;
}

void LevelTree3Stump::draw(int32_t layer) {
  GameLevelObject::draw(layer);
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (renderer && hasGlow && layer == act::kLayerMain) renderer->drawSprite(glow);
}

LevelParticles::LevelParticles(const char* type, const char* file, float angle, int32_t layerPass,
                               const Point& at)
    : LevelDecoration(type, 0, at), filename(file ? file : ""), rotation(angle), pass(layerPass) {
  kavrion::filesystem::fixSlashes(filename);
  kavrion::filesystem::normalizePath(filename);
  // One layer bit, else the particles would never be drawn.
  if (pass <= 0 || pass > kLastLayerBit || (pass & (pass - 1)) != 0) {
    kavrion::log("%s: pass %d is no object layer; layer %d", "orvu::LevelParticles::LevelParticles",
                 pass, kDefaultPass);
    pass = kDefaultPass;
  }
  if (!std::isfinite(rotation)) rotation = 0.0f;
  // The emitter is made here because the base constructor cannot reach this class's override, and
  // the file name was not yet set while it ran.
  updateVisualState();
  collider = false;
}

LevelParticles* LevelParticles::createFromXml(const pugi::xml_node& node) {
  const uint32_t pass = node.attribute("pass").as_uint(uint32_t(kDefaultPass));
  // A pass above 32 is handed on as 0, which the constructor replaces with the default layer; a
  // huge unsigned value is thus never converted to a signed one.
  auto* particles = new LevelParticles(
      node.attribute("type").as_string(""), node.attribute("filename").as_string(""),
      node.attribute("rotation").as_float(0.0f),
      pass > uint32_t(kLastLayerBit) ? 0 : int32_t(pass), {0, 0});
  LevelDecoration::createFromXml(node, particles);
  return particles;
}

bool LevelParticles::saveXML(pugi::xml_node& node) {
  node.append_attribute("filename") = filename.c_str();
  char text[32];
  if (std::fabs(rotation) > kEpsilon) {
    std::snprintf(text, sizeof text, "%g", double(rotation));
    node.append_attribute("rotation") = text;
  }
  std::snprintf(text, sizeof text, "%d", pass);
  node.append_attribute("pass") = text;
  return LevelDecoration::saveXML(node);
}

void LevelParticles::update(float dt) {
  if (emitter) emitter->update(dt);
  GameLevelObject::update(dt);
}

void LevelParticles::setScreenPosition(const Point& point) {
  if (emitter) {
    // The emitter takes the raw point and works the shift in itself, in floats without truncation.
    // With no shift both factors are -0.9, which puts it at x - 54 + 25.2 = x - 28.8 and y - 13.5
    // - 31.5 = y - 45.
    const float a = shift.x - kParticlesBack, b = shift.y - kParticlesBack;
    emitter->x = float(point.x) + a * float(kFirstStep.x) + b * float(kSecondStep.x);
    emitter->y = float(point.y) + a * float(kFirstStep.y) + b * float(kSecondStep.y);
  }
  LevelDecoration::setScreenPosition(point);
}

// An existing emitter is kept on later calls, so changing the file name afterwards does not load
// another one. The angle is set after the load, so nothing the load sets can replace it.
void LevelParticles::updateVisualState() {
  if (!emitter && !filename.isEmpty()) {
    emitter = std::make_unique<kavrion::particlesystem::Emitter>();
    emitter->load(filename.c_str());
    emitter->angle = rotation;
    emitter->setActive(true);
  }
  setCellPosition(cell);
}

void LevelParticles::draw(int32_t layer) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  // The particles are drawn before the base, so sprites the base draws in the same layer come
  // after them.
  if (renderer && emitter && layer == pass) renderer->drawParticles(*emitter);
  GameLevelObject::draw(layer);
}

LevelPier::LevelPier(const char* type, uint32_t sub, const Point& at)
    : LevelDecoration(type, sub, at) {
  collider = false;
}

LevelPier* LevelPier::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelPier>(node);
}

LevelDecorationNonNavigationCollider::LevelDecorationNonNavigationCollider(const char* type,
                                                                           uint32_t sub,
                                                                           const Point& at)
    : LevelDecoration(type, sub, at) {
  collider = false;
}

LevelDecorationNonNavigationCollider* LevelDecorationNonNavigationCollider::createFromXml(
    const pugi::xml_node& node) {
  return createAs<LevelDecorationNonNavigationCollider>(node);
}

}  // namespace orvu
