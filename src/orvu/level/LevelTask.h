#pragma once
// One of a level's three tasks: a code saying what is counted, the target and the
// progress. An empty task (code 0, target 0) counts as met.
#include <cstdint>

#include <pugixml.hpp>

namespace orvu {

// The task code's kind in its top hexadecimal digit; the low digits name the
// resource kind, the building (grade and type) or the quest.
enum LevelTaskKind : int32_t {
  kTaskEmpty = 0,
  kTaskCollect = 0x10000,   // + resource kind: the stock's amount
  kTaskUse = 0x20000,       // + resource kind: what was spent
  kTaskBuilding = 0x30000,  // + grade x 256 + (1 grove, 2 altar, 3 + building row)
  kTaskQuest = 0x40000,     // + quest number 1..21
  kTaskDrop = 0x50000,      // + resource kind: drops of the kind taken
};

enum LevelQuest : int32_t {
  kQuestGhosts = 1,
  kQuestChests,
  kQuestRescueWorkers,
  kQuestRemoveObstructions,
  kQuestChopTrees,
  kQuestBuildAllPlaces,
  kQuestCollectUnits,
  kQuestRestoreBarrier,
  kQuestBreakAllStockades,
  kQuestCureWorkers,
  kQuestActivateTotems,
  kQuestRepairAllObjects,
  kQuestPumpOutWater,
  kQuestCeremonialAreas,
  kQuestBandits,
  kQuestGiants,
  kQuestInduses,
  kQuestLampMen,
  kQuestTalkWizards,
  kQuestTalkGhosts,
  kQuestScripted,
  kQuestCount = kQuestScripted,
};

struct LevelTask {
  static int32_t kindOf(int32_t code) { return code & 0x7FFF0000; }
  // The quest number of a quest code, else 0.
  static int32_t questOf(int32_t code) { return kindOf(code) == kTaskQuest ? code & 0xFF : 0; }
  // The quest number of the file's name, 0 for none.
  static int32_t questByName(const char* name);
  // "count" as an integer, decimal or "0x" hexadecimal after blanks and a sign;
  // 0 when missing or no number, clamped to the int32 range.
  static int32_t readCount(const char* text);

  // Fills the task from a child of the level's "tasks"; the element's name picks
  // the kind, an unknown one gives the empty task.
  void readXml(const pugi::xml_node& element);
  // A new progress; the task sound plays when it reaches the target from below.
  void setProgress(int32_t value);
  bool isMet() const { return progress >= target; }

  int32_t code = 0;
  int32_t target = 0;
  int32_t progress = 0;
  bool changed = true;  // the task panel clears it; a new task is shown once
};

}  // namespace orvu
