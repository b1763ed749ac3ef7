#pragma once
// What the object classes share in building themselves from their type rows: the
// sprites of an atlas path, a row's frame record on the three sprites, the
// artefacts the current user wears, and the level file's booleans.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "kavrion/core/String.h"

namespace kavrion::video {
class Sprite;
}

namespace orvu {

class GameLevelObject;
struct ObjectFrame;

// A new sprite over the atlas of a table path (".tai" optional); a shadow
// multiplies. Null for an empty path.
kavrion::video::Sprite* makeObjectSprite(const char* path, bool shadow = false);
inline kavrion::video::Sprite* makeObjectSprite(const kavrion::String& path, bool shadow = false) {
  return makeObjectSprite(path.c_str(), shadow);
}
// One sprite over the atlases of the names that load, in order (a unit's looks
// span several atlases); an empty sprite when none does. A shadow multiplies.
kavrion::video::Sprite* makeUnitSprite(const std::vector<std::string>& atlasNames,
                                       bool shadow = false);
// Main, shadow and ground sprites from the three paths (replacing any earlier).
void makeObjectSprites(GameLevelObject& object, const char* main, const char* shadow,
                       const char* ground);
// The record's frames on the sprites the object has, each advanced by step.
void showObjectFrame(GameLevelObject& object, const ObjectFrame& frame, uint32_t step = 0);
// Artefact n counts while the current user's slot n / 4 holds it; never without
// a user.
bool isArtefactEquipped(int32_t artefact);
// True when the text begins with 1, t, T, y or Y.
bool startsTrue(const char* text);
inline bool readFlag(const pugi::xml_node& node, const char* name) {
  return startsTrue(node.attribute(name).value());
}

// An intensity 0..1 as a sprite opacity: x 255, truncated, clamped to 0..255
// (NaN gives 0).
inline uint8_t opacityByte(float value) {
  const float scaled = value * 255.0f;
  return scaled > 0.0f ? uint8_t(std::min(scaled, 255.0f)) : uint8_t(0);
}

}  // namespace orvu
