// orvu::LevelTask: reading a task's code, target and names from its element, and its progress.
#include "orvu/level/LevelTask.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/sound/Sound.h"
#include "orvu/data/GameData.h"

namespace orvu {
namespace {

constexpr const char* kTaskSound = "sound/level_task_complette.ogg";

// In quest-number order from 1.
constexpr const char* kQuestNames[kQuestCount] = {
    "ghosts",
    "chests",
    "rescue_workers",
    "remove_obstructions",
    "chop_trees",
    "build_all_places",
    "collect_units",
    "restore_berrier",
    "break_all_stockades",
    "cure_workers",
    "activate_totems",
    "repair_all_objects",
    "pump_out_water",
    "prey_on_ceremonial_area",
    "bandits",
    "giants",
    "induses",
    "lampmans",
    "talk_wizards",
    "talk_ghosts",
    "skripted",
};

// The kind of a resource of that exact name, or -1.
int32_t knownResource(const char* name) {
  const int32_t kind = GameData::resourceKind(name);
  const ResourceType* type = GameData::resourceAt(kind);
  // The kind found is checked against its own name, so a lookup that did not match exactly ends as
  // -1 and not as some other resource.
  if (!type || std::strcmp(type->name.c_str(), name) != 0) return -1;
  return kind;
}

// 1 grove, 2 altar, 3 + the building row; 0 for no such type.
int32_t buildingIndex(const char* name) {
  if (std::strcmp(name, "grove") == 0) return 1;
  if (std::strcmp(name, "altar") == 0) return 2;
  for (uint32_t row = 0; row < GameData::buildingTypeCount(); ++row) {
    const BuildingType* type = GameData::buildingTypeAt(row);
    // The *name test keeps an empty type from matching a row whose name is empty. The row in the
    // table becomes part of the task code: row 0 gives 3, row 4 gives 7.
    if (type && *name && std::strcmp(type->descriptor.name.c_str(), name) == 0) {
      return 3 + static_cast<int32_t>(row);
    }
  }
  return 0;
}

}  // namespace

int32_t LevelTask::questByName(const char* name) {
  if (!name) return 0;
  for (int32_t n = 0; n < kQuestCount; ++n) {
    // Names must match the table letter by letter, including its unusual spellings. The position
    // plus one is the LevelQuest value, so the table and the enum have to keep the same order:
    // "ghosts" gives 1, "skripted" 21.
    if (std::strcmp(kQuestNames[n], name) == 0) return n + 1;
  }
  return 0;
}

int32_t LevelTask::readCount(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  // The base is chosen by hand so that a leading zero does not mean octal: "010" gives 10, while "
  // -0x10" gives -16.
  int base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  }
  char* end = nullptr;
  const unsigned long long magnitude = std::strtoull(text, &end, base);
  // strtoull would itself accept more blanks and a second sign, so the first character must be a
  // letter or digit: "--5" and "- 5" give 0. Text after the number is ignored, so "12abc" gives
  // 12.
  if (end == text || !std::isalnum(static_cast<unsigned char>(*text))) return 0;
  // The negative limit is one larger than the positive one and is negated as long long, because
  // -INT32_MIN does not fit an int32. "3000000000" becomes 2147483647, and a value too large for
  // strtoull is cut the same way.
  const long long limit = negative ? -static_cast<long long>(INT32_MIN) : INT32_MAX;
  const long long value = magnitude > static_cast<unsigned long long>(limit)
                              ? limit
                              : static_cast<long long>(magnitude);
  return static_cast<int32_t>(negative ? -value : value);
}

void LevelTask::readXml(const pugi::xml_node& element) {
  code = 0;
  target = 0;
  progress = 0;
  changed = true;
  const char* name = element.name();
  const char* type = element.attribute("type").value();
  const int32_t count = readCount(element.attribute("count").as_string(nullptr));
  const bool use = std::strcmp(name, "resource_use") == 0;
  if (use || std::strcmp(name, "resource_collect") == 0 || std::strcmp(name, "resource") == 0) {
    const int32_t kind = knownResource(type);
    if (kind >= 0) code = (use ? kTaskUse : kTaskCollect) + kind;
  } else if (std::strcmp(name, "building") == 0) {
    const int32_t index = buildingIndex(type);
    if (index > 0) {
      // A missing grade means 1. An altar of grade 2 gives 0x30000 + 512 + 2 = 0x30202.
      int32_t grade = readCount(element.attribute("grade").as_string("1"));
      // The grade has only eight bits of the code: 256 would carry into the kind digit and turn
      // 0x30000 into 0x40000, a quest.
      if (grade < 0 || grade > 255) {
        kavrion::log("orvu::LevelTask::readXml: building grade %d is outside 0..255, clamped",
                     grade);
        grade = grade < 0 ? 0 : 255;
      }
      code = kTaskBuilding + grade * 256 + index;
    }
  } else if (std::strcmp(name, "quest") == 0) {
    const int32_t quest = questByName(type);
    if (quest > 0) code = kTaskQuest + quest;
  } else if (std::strcmp(name, "drop") == 0) {
    const int32_t kind = knownResource(type);
    // A type that names no resource falls back to kind 0.
    code = kTaskDrop + (kind < 0 ? 0 : kind);
  } else {
    return;  // the empty task
  }
  target = count;
}

void LevelTask::setProgress(int32_t value) {
  // An equal value leaves the changed flag alone, so checkTasks can call this repeatedly without
  // marking the task as new.
  if (value == progress) return;
  const bool wasBelow = progress < target;
  progress = value;
  changed = true;
  // Only the crossing sounds: with target 5, going from 4 to 5 plays it and from 5 to 6 does not,
  // but falling back to 4 and rising again plays it once more.
  if (wasBelow && progress >= target) kavrion::sound::play(kTaskSound, 1.0f, 0.0f, 0.0f);
}

}  // namespace orvu
