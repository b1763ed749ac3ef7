// orvu::LevelDecoration and its kinds (bonfire, stump, particles, pier, ...): reading and frames.
#include "orvu/objects/LevelDecoration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kavrion/core/Log.h"
#include "kavrion/core/XmlPairs.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;

namespace {

constexpr float kEpsilon = 1.1920929e-7f;
// The grid's two cell steps in level pixels.
constexpr Point kFirstStep = {60, 15};
constexpr Point kSecondStep = {-28, 35};

}  // namespace

LevelDecoration::LevelDecoration(const char* type, uint32_t sub, const Point& at)
    : GameLevelObject(at, {1, 1}), typeName(type ? type : ""), subtype(sub) {
  if (const DecorationType* row = GameData::findDecorationType(typeName.c_str())) {
    const ObjectTypeDescriptor& d = row->descriptor;
    footprint = {std::max(1, d.width), std::max(1, d.height)};
    makeObjectSprites(*this, d.sprite.c_str(), d.shadow.c_str(), d.ground.c_str());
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
  if (std::fabs(shift.x) >= kEpsilon || std::fabs(shift.y) >= kEpsilon) {
    std::snprintf(text, sizeof text, "%.7g %.7g", double(shift.x), double(shift.y));
    node.append_attribute("shift") = text;
  }
  return GameLevelObject::saveXML(node);
}

const kavrion::game::strategy::ActionCost* LevelDecoration::getActionCost(uint32_t /*action*/) {
  return nullptr;
}

uint32_t LevelDecoration::getAvailableActions() { return 0; }

void LevelDecoration::setScreenPosition(const Point& point) {
  const Point moved = {
      point.x + int32_t(shift.x * float(kFirstStep.x) + shift.y * float(kSecondStep.x)),
      point.y + int32_t(shift.x * float(kFirstStep.y) + shift.y * float(kSecondStep.y))};
  GameLevelObject::setScreenPosition(moved);
}

void LevelDecoration::updateVisualState() {
  const DecorationType* row = GameData::findDecorationType(typeName.c_str());
  const ObjectFrame* frame = row ? row->subtypeFrame(int32_t(subtype)) : nullptr;
  if (frame) showObjectFrame(*this, *frame);
}

void LevelDecoration::setShift(float x, float y) {
  // NaN from a file reads as no shift.
  const auto clampUnit = [](float v) { return v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
  shift = {clampUnit(x), clampUnit(y)};
  setCellPosition(cell);
}

LevelBonfire* LevelBonfire::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelBonfire>(node);
}

LevelTree3Stump* LevelTree3Stump::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelTree3Stump>(node);
}

LevelParticles::LevelParticles(const char* type, const char* file, float angle, int32_t layerPass,
                               const Point& at)
    : LevelDecoration(type, 0, at), filename(file ? file : ""), rotation(angle), pass(layerPass) {
  collider = false;
}

LevelParticles* LevelParticles::createFromXml(const pugi::xml_node& node) {
  auto* particles = new LevelParticles(node.attribute("type").as_string(""),
                                       node.attribute("filename").as_string(""),
                                       node.attribute("rotation").as_float(0.0f),
                                       int32_t(node.attribute("pass").as_uint(8)), {0, 0});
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

LevelPier::LevelPier(const char* type, uint32_t sub, const Point& at)
    : LevelDecoration(type, sub, at) {
  collider = false;
}

LevelPier* LevelPier::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelPier>(node);
}

Level20Doors* Level20Doors::createFromXml(const pugi::xml_node& node) {
  return createAs<Level20Doors>(node);
}

Level40Miru* Level40Miru::createFromXml(const pugi::xml_node& node) {
  return createAs<Level40Miru>(node);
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
