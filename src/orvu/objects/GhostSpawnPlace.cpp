// orvu::GhostSpawnPlace: its element's conditions and building counts, read and written.
#include "orvu/objects/GhostSpawnPlace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kavrion/core/Log.h"
#include "kavrion/core/XmlPairs.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

namespace {

// Indexed by ghostKind, so the order must match the numbers createFromXml assigns.
const char* const kGhostKinds[] = {"normal", "purple", "red"};
constexpr float kGlowSeconds = 0.5f;

// A task number past the level's three names no task: no condition.
uint32_t readTaskNumber(const pugi::xml_node& node, const char* name) {
  // A missing attribute reads as 0, which passes the check and means no condition.
  const uint32_t number = node.attribute(name).as_uint(0);
  if (number <= GhostSpawnPlace::kLastTaskNumber) return number;
  kavrion::log("%s: %s %u names no task; no condition", "orvu::GhostSpawnPlace::createFromXml",
               name, number);
  return 0;
}

// A condition of "<prefix>_type", "<prefix>_grade" (1) and "<prefix>_count".
void readBuildings(const pugi::xml_node& node, const char* prefix, uint32_t& code,
                   uint32_t& count) {
  const std::string p = prefix;
  const uint32_t index =
      GhostSpawnPlace::buildingIndex(node.attribute((p + "_type").c_str()).value());
  // For an empty or unknown type both outputs keep the caller's values, the zeros of a fresh
  // place, so the condition stays off.
  if (index == 0) return;
  // The grade has only bits 8 to 15, so it is capped at 255 to keep it from spilling into the
  // index bits above. Grade 2 of the first building row gives 0x200 | 0x30003 = 0x30203.
  const uint32_t grade = std::min(node.attribute((p + "_grade").c_str()).as_uint(1), 0xFFu);
  code = (grade << 8) | index;
  count = node.attribute((p + "_count").c_str()).as_uint(0);
}

// "grove", a building type's name, or empty.
const char* buildingName(uint32_t index) {
  if (index == GhostSpawnPlace::kGroveIndex) return "grove";
  const BuildingType* type =
      index >= GhostSpawnPlace::kFirstBuildingIndex
          ? GameData::buildingTypeAt(index - GhostSpawnPlace::kFirstBuildingIndex)
          : nullptr;
  return type ? type->descriptor.name.c_str() : "";
}

void writeBuildings(pugi::xml_node& node, const char* prefix, uint32_t code, uint32_t count) {
  // A condition without a code or a count is left out, which reads back as none.
  if (code == 0 || count == 0) return;
  const std::string p = prefix;
  const uint32_t grade = (code >> 8) & 0xFFu;
  // Masking out the grade byte gives the bare index back: 0x30203 becomes 0x30003, with grade 2
  // taken separately.
  node.append_attribute((p + "_type").c_str()) = buildingName(code & 0xFFFF00FFu);
  char text[16];
  // Grade 1 is the reader's default, so it need not be written.
  if (grade > 1) {
    std::snprintf(text, sizeof text, "%u", grade);
    node.append_attribute((p + "_grade").c_str()) = text;
  }
  std::snprintf(text, sizeof text, "%u", count);
  node.append_attribute((p + "_count").c_str()) = text;
}

void writeUnsigned(pugi::xml_node& node, const char* name, uint32_t value) {
  // Zero is what the reader takes for a missing attribute, so leaving it out loses nothing.
  if (value == 0) return;
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  node.append_attribute(name) = text;
}

void writePositive(pugi::xml_node& node, const char* name, float value) {
  // Written as a negated comparison so that NaN is dropped along with zero and negative values.
  if (!(value > 0.0f)) return;
  char text[32];
  // Six significant digits hide the float's conversion error: 0.1f is written as 0.1.
  std::snprintf(text, sizeof text, "%g", double(value));
  node.append_attribute(name) = text;
}

}  // namespace

GhostSpawnPlace::GhostSpawnPlace() : GameLevelObject({0, 0}, {1, 1}) { collider = false; }

// Conditions and targets share this lookup. The result depends on the row order of the building
// table, so it holds only at run time; the level file stores names instead.
uint32_t GhostSpawnPlace::buildingIndex(const char* name) {
  if (!name || !name[0]) return 0;
  if (std::strcmp(name, "grove") == 0) return kGroveIndex;
  for (uint32_t i = 0; i < GameData::buildingTypeCount(); ++i) {
    if (GameData::buildingTypeAt(i)->descriptor.name == name) return kFirstBuildingIndex + i;
  }
  return 0;
}

GhostSpawnPlace* GhostSpawnPlace::createFromXml(const pugi::xml_node& node) {
  auto* place = new GhostSpawnPlace();
  readBuildings(node, "minimum_buildings", place->minimumBuildings, place->minimumBuildingsCount);
  readBuildings(node, "maximum_buildings", place->maximumBuildings, place->maximumBuildingsCount);
  place->minimumLevelTask = readTaskNumber(node, "minimum_level_task");
  place->maximumLevelTask = readTaskNumber(node, "maximumlevel_task");
  place->startDelay = node.attribute("spawn_start_delay").as_float(0.0f);
  place->period = node.attribute("spawn_period").as_float(0.0f);
  place->ghostsOnLevelLimit = node.attribute("ghosts_on_level_limit").as_uint(0);
  place->spawnGhostLimit = node.attribute("spawn_ghost_limit").as_uint(0);
  const uint32_t target = buildingIndex(node.attribute("target_type").value());
  // A missing or unknown target type means the ghosts may take any target.
  place->targetFilter = target ? target : kAnyTarget;
  place->useUnitsNavigation = readFlag(node, "ghost_use_units_navigation_map");
  place->signPosition = kavrion::xml::parseIntPair(node.attribute("sign_position"));
  const char* kind = node.attribute("ghost_type").value();
  // A missing attribute yields an empty string, which matches neither name and so gives the normal
  // kind.
  place->ghostKind = std::strcmp(kind, "purple") == 0 ? 1 : std::strcmp(kind, "red") == 0 ? 2 : 0;
  // Only the start delay is armed. periodCountdown stays 0, so the first ghost comes on the first
  // tick that meets all conditions, not a period later.
  place->startDelayCountdown = place->startDelay;
  return place;
}

// Mirrors the attribute names of createFromXml, including the spelling of "maximumlevel_task"; a
// name changed on one side alone would lose its value on reload. The countdowns and the number
// already spawned are not written here.
bool GhostSpawnPlace::saveXML(pugi::xml_node& node) {
  node.set_name("ghostspawnplace");
  writeBuildings(node, "minimum_buildings", minimumBuildings, minimumBuildingsCount);
  writeUnsigned(node, "minimum_level_task", minimumLevelTask);
  writePositive(node, "spawn_start_delay", startDelay);
  writePositive(node, "spawn_period", period);
  writeUnsigned(node, "ghosts_on_level_limit", ghostsOnLevelLimit);
  writeBuildings(node, "maximum_buildings", maximumBuildings, maximumBuildingsCount);
  writeUnsigned(node, "maximumlevel_task", maximumLevelTask);
  writeUnsigned(node, "spawn_ghost_limit", spawnGhostLimit);
  if (targetFilter != kAnyTarget) node.append_attribute("target_type") = buildingName(targetFilter);
  if (useUnitsNavigation) node.append_attribute("ghost_use_units_navigation_map") = "true";
  if (signPosition.x != 0 || signPosition.y != 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%d %d", signPosition.x, signPosition.y);
    node.append_attribute("sign_position") = text;
  }
  node.append_attribute("ghost_type") =
      kGhostKinds[ghostKind >= 0 && ghostKind <= 2 ? ghostKind : 0];
  // Goes straight to the engine's writer, past GameLevelObject::saveXML and the fog-fighter
  // attributes it adds.
  return LevelObject::saveXML(node);
}

// A chain of early returns: each gate that fails ends the tick, so the timers behind it stand
// still. The start delay runs whenever the level plays and the place is not exhausted, while the
// period runs only when every condition holds as well.
void GhostSpawnPlace::tick(float dt) {
  GameLevelObject::tick(dt);
  // Counted before the gates, so the glow fades even when the level is not playing.
  glowTimer -= dt;
  LevelServices* level = levelServices();
  if (!level || level->levelState() != kLevelPlaying) return;
  // This limit counts the ghosts this place has made, dead or alive; the one further down looks at
  // all ghosts now on the level.
  if (stopped || (spawnGhostLimit != 0 && spawned >= spawnGhostLimit)) return;
  startDelayCountdown -= dt;
  if (startDelayCountdown > 0.0f) return;
  if (minimumLevelTask != 0 && !level->isTaskComplete(minimumLevelTask)) return;
  if (minimumBuildings != 0 &&
      level->countBuildingsForTask(int32_t(minimumBuildings)) < int32_t(minimumBuildingsCount)) {
    return;
  }
  if (ghostsOnLevelLimit != 0 && level->ghostList().size() >= ghostsOnLevelLimit) return;
  if (maximumLevelTask != 0 && level->isTaskComplete(maximumLevelTask)) return;
  // The maximum is exclusive: with a count of 3, ghosts come while there are 0 to 2 such buildings
  // and cease at the third.
  if (maximumBuildings != 0 &&
      level->countBuildingsForTask(int32_t(maximumBuildings)) >= int32_t(maximumBuildingsCount)) {
    return;
  }
  periodCountdown -= dt;
  if (periodCountdown > 0.0f) return;
  // Restarts from the full period, dropping any overshoot. With a period of 2 and ticks of 0.3
  // seconds, the seventh tick reaches -0.1 and spawns, so ghosts come every 2.1 seconds. A period
  // of 0 spawns on each tick that gets here.
  periodCountdown = period;
  auto* ghost = new LevelGhost(LevelGrid::cellIndex(cell.x, cell.y), useUnitsNavigation, ghostKind,
                               int32_t(targetFilter), this);
  level->addGhost(ghost);
  ghost->updateAnimation(0.0f);
  spawned += 1;
  glowTimer = kGlowSeconds;
}

// The place offers no actions, so no action number has a cost.
const kavrion::game::strategy::ActionCost* GhostSpawnPlace::getActionCost(uint32_t /*action*/) {
  return nullptr;
}

uint32_t GhostSpawnPlace::getAvailableActions() { return 0; }

}  // namespace orvu
