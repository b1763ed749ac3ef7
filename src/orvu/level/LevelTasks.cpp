// The level's task check: progress by task kind, the quest rules over the level's
// objects, and the quest targets that the level computes when it loads.
#include <cstring>

#include "orvu/data/GameData.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelQuestColumnWithBall.h"
#include "orvu/objects/LevelQuestConstructions.h"
#include "orvu/objects/LevelQuestMiruCave.h"
#include "orvu/objects/LevelQuestStaff.h"
#include "orvu/objects/LevelSimpleBuildings.h"
#include "orvu/objects/LevelTotem.h"
#include "orvu/objects/LevelUnit.h"
#include "orvu/objects/LevelWaterObjects.h"

namespace orvu {
namespace {

constexpr uint32_t kBusyBuildActions = 2 | 4 | 8 | 16;  // build, repair, upgrade, destroy
constexpr int32_t kCureArtefact = 6;

// The kind comes from the low 16 bits of a task code, so one beyond the stock reads as 0 instead
// of indexing outside the array.
int32_t clampedAmount(const int32_t* amounts, int32_t kind) {
  return kind >= 0 && kind < Level::kResourceKinds ? amounts[kind] : 0;
}

bool wearsCureArtefact() {
  ProfileStore& users = profileStore();
  const int32_t index = users.currentUserIndex();
  // The index is checked before currentUser() is asked for, so a store without a selected user
  // answers false.
  if (index < 0 || index >= users.userCount()) return false;
  // The entry is found by integer division: 6 / 4 = 1, so equipped[1] has to hold 6.
  return users.currentUser().equipped[kCureArtefact / 4] == kCureArtefact;
}

// The two building classes keep separate destroyed flags. An object of neither class counts as not
// destroyed, so it needs no repair and standingBarriers takes it as standing.
bool isDestroyed(const GameLevelObject* object) {
  if (const auto* construction = dynamic_cast<const LevelConstruction*>(object)) {
    return construction->destroyed;
  }
  if (const auto* building = dynamic_cast<const LevelConstructionNew*>(object)) {
    return building->destroyed;
  }
  return false;
}

// Counts the objects of class T that pass the test; only those on the level (no
// decorations) unless all are asked for.
template <typename T, typename Test>
int32_t countOf(const std::vector<GameLevelObject*>& objects, bool onLevelOnly, Test test) {
  int32_t count = 0;
  for (GameLevelObject* object : objects) {
    // The cast also accepts classes derived from T, which is why countOf<GameLevelObject> goes
    // through the objects of all classes.
    const T* typed = dynamic_cast<const T*>(object);
    if (typed && !(onLevelOnly && object->decoration) && test(*typed)) ++count;
  }
  return count;
}

template <typename T>
int32_t countOnLevel(const std::vector<GameLevelObject*>& objects) {
  return countOf<T>(objects, true, [](const T&) { return true; });
}

// An open chest is done only when nothing is left in its pending gain. The quest's target counts
// the chests that fail this test at load, its progress those that pass it.
bool chestDone(const LevelChest& chest) {
  if (!chest.open) return false;
  for (const auto& entry : chest.pendingGain.entries) {
    if (entry.amount != 0) return false;
  }
  return true;
}

// Decorations are counted too, as there is no decoration test here. The classes differ in what
// counts: most only must not be destroyed, a column must also hold its ball, and a staff must be
// completed.
int32_t standingBarriers(const std::vector<GameLevelObject*>& objects) {
  int32_t count = 0;
  for (GameLevelObject* object : objects) {
    if (dynamic_cast<LevelBarrier*>(object) || dynamic_cast<LevelRam*>(object) ||
        dynamic_cast<LevelRoad*>(object) || dynamic_cast<LevelStatue*>(object) ||
        dynamic_cast<LevelStatue2*>(object) || dynamic_cast<LevelTreeOfLove*>(object) ||
        dynamic_cast<LevelWaterPump*>(object) || dynamic_cast<LevelQuestWizardStatue*>(object)) {
      count += isDestroyed(object) ? 0 : 1;
    } else if (const auto* column = dynamic_cast<LevelQuestColumnWithBall*>(object)) {
      count += column->hasBall && !column->destroyed ? 1 : 0;
    } else if (const auto* staff = dynamic_cast<LevelQuestStaff*>(object)) {
      count += staff->isCompleted() ? 1 : 0;
    }
  }
  return count;
}

// A paid lamp man turns decoration at once but lights his lamp only when his
// lighting animation tags: until then he still counts as unlit.
int32_t unlitLampMen(const std::vector<GameLevelObject*>& objects) {
  return countOf<LevelLampMan>(objects, false, [](const LevelLampMan& l) {
    // A decoration that was never talked to is left out, while one that was talked to stays in the
    // count until lit is set.
    return !l.lit && (!l.decoration || l.talked);
  });
}

// What the quest's target counts at load, or -1 when the file's target stands.
int32_t questTarget(const Level& level, int32_t quest) {
  const auto& objects = level.objects;
  switch (quest) {
    case kQuestChests:
      return countOf<LevelChest>(objects, false, [](const LevelChest& c) { return !chestDone(c); });
    case kQuestRescueWorkers:
      return static_cast<int32_t>(level.workers.size()) - level.freeWorkerCount();
    case kQuestRemoveObstructions:
    // Quests with a yes or no answer: the target is 1 and questProgress returns 0 or 1.
    case kQuestBreakAllStockades: return 1;
    case kQuestChopTrees:
      return countOf<LevelTree>(objects, true, [](const LevelTree& t) { return !t.chopped; });
    case kQuestBuildAllPlaces: return countOnLevel<LevelConstructionPlace>(objects);
    case kQuestRepairAllObjects:
      return countOf<GameLevelObject>(objects, true,
                                      [](const GameLevelObject& o) { return isDestroyed(&o); });
    // A level without a water layer gets target 0, so the task is met from the start.
    case kQuestPumpOutWater: return level.waterLayer ? 1 : 0;
    case kQuestCeremonialAreas:
      // Decorations are included because an area's decoration flag is what questProgress counts as
      // done; leaving them out here would shrink the target.
      return countOf<LevelCeremonialArea>(objects, false,
                                          [](const LevelCeremonialArea&) { return true; });
    case kQuestBandits: return countOnLevel<LevelBandit>(objects);
    case kQuestGiants:
      // A giant making a bridge no longer counts as left, so the moment he starts raises the
      // quest's progress.
      return countOf<LevelGiant>(objects, true,
                                 [](const LevelGiant& g) { return !g.makingBridge; });
    case kQuestInduses: return countOnLevel<LevelIndus>(objects);
    case kQuestLampMen: return unlitLampMen(objects);
    case kQuestTalkWizards: return countOnLevel<LevelWizard>(objects);
    case kQuestTalkGhosts: return countOnLevel<LevelGhostExchanger>(objects);
    // Also the answer for quest 0, the value questOf gives for a task that is no quest;
    // setQuestTargets then leaves such a task alone.
    default: return -1;
  }
}

// The quest's progress now for its target; the scripted quest keeps its own.
int32_t questProgress(const Level& level, int32_t quest, const LevelTask& task) {
  const auto& objects = level.objects;
  const int32_t target = task.target;
  switch (quest) {
    case kQuestGhosts: return level.ghostsDestroyed;
    case kQuestChests: return countOf<LevelChest>(objects, false, chestDone);
    case kQuestRescueWorkers: return target - level.countParkedWorkers();
    case kQuestRemoveObstructions: return countOnLevel<LevelObstacle>(objects) == 0 ? 1 : 0;
    // Progress is the target less what still stands: with a target of 5 and 2 trees left it is 3.
    // This relies on setQuestTargets having stored the count taken at load.
    case kQuestChopTrees: return target - questTarget(level, kQuestChopTrees);
    case kQuestBuildAllPlaces: {
      const int32_t left = countOnLevel<LevelConstructionPlace>(objects);
      // More places than at load would make the difference negative, so it is held at 0: target 3
      // with 4 places left gives 0.
      return left > target ? 0 : target - left;
    }
    case kQuestCollectUnits: return level.freeWorkerCount();
    case kQuestRestoreBarrier: return standingBarriers(objects);
    case kQuestBreakAllStockades:
      return countOf<LevelStockade>(objects, true,
                                    [](const LevelStockade& s) { return !s.destroyed; }) == 0
                 ? 1
                 : 0;
    case kQuestCureWorkers: return level.statistics.curedWorkers;
    case kQuestActivateTotems:
      return countOf<LevelTotem>(objects, true, [](const LevelTotem& t) { return t.activated; });
    case kQuestRepairAllObjects: {
      const int32_t left = questTarget(level, kQuestRepairAllObjects);
      // Objects destroyed during play raise the number left, so progress can fall again. It stops
      // at 0 when more are destroyed than the target.
      return left > target ? 0 : target - left;
    }
    case kQuestPumpOutWater: return level.waterLayer && !level.waterLayer->waterPresent ? 1 : 0;
    case kQuestCeremonialAreas:
      return countOf<LevelCeremonialArea>(
          objects, false, [](const LevelCeremonialArea& a) { return a.decoration; });
    case kQuestBandits:
    case kQuestGiants:
    case kQuestInduses:
    case kQuestLampMen:
    case kQuestTalkWizards:
    // The same count as at load is taken again, so the two have to use the same test. Three
    // bandits at load and one still on the level give 3 - 1 = 2.
    case kQuestTalkGhosts: return target - questTarget(level, quest);
    // Handing back the current progress makes setProgress a no-op, so whatever else sets it is
    // kept.
    default: return task.progress;
  }
}

}  // namespace

// Updates the tasks first and judges them afterwards, so completion is decided on the progress of
// this same call.
void Level::checkTasks() {
  for (LevelTask& task : tasks) {
    const int32_t kind = task.code & 0xFFFF;
    switch (LevelTask::kindOf(task.code)) {
      case kTaskCollect: task.setProgress(clampedAmount(stock, kind)); break;
      // The one kind that adds up here instead of being measured anew. spentThisFrame has to be
      // cleared between two calls, or the same expense counts twice.
      case kTaskUse: task.setProgress(task.progress + clampedAmount(spentThisFrame, kind)); break;
      case kTaskBuilding: task.setProgress(countBuildingsForTask(task.code)); break;
      case kTaskQuest:
        task.setProgress(questProgress(*this, LevelTask::questOf(task.code), task));
        break;
      default: break;  // drops count as they are taken; empty tasks never change
    }
  }
  for (const LevelTask& task : tasks) {
    if (!task.isMet()) return;
  }
  // Reached only with all the tasks met, empty ones included. In a state other than playing the
  // level is left as it is.
  if (state == kLevelPlaying) completeLevel();
}

bool Level::isTaskComplete(uint32_t number) const {
  // Numbers start at 1; 0 and numbers above kTaskCount answer false before the array is read.
  return number >= 1 && number <= uint32_t(kTaskCount) && tasks[number - 1].isMet();
}

int32_t Level::countBuildingsForTask(int32_t code) const {
  // Takes apart the code built by readXml: 0x30204 is grade 2 and index 4, which is building row
  // 1.
  const int32_t index = code & 0xFF;
  const uint32_t grade = static_cast<uint32_t>((code >> 8) & 0xFF);
  int32_t count = 0;
  if (index >= 3) {
    const BuildingType* type = GameData::buildingTypeAt(static_cast<uint32_t>(index - 3));
    if (!type) return 0;
    for (GameLevelObject* object : objects) {
      const auto* construction = dynamic_cast<const LevelConstruction*>(object);
      // A building counts when its grade is at least the one asked for, so an upgraded one still
      // serves a lower target. One in fog, hidden, destroyed or busy with one of the four build
      // actions does not count yet.
      if (!construction || construction->destroyed || construction->inFog || construction->hidden ||
          (construction->runningAction & kBusyBuildActions) != 0 || construction->grade < grade ||
          std::strcmp(construction->typeName.c_str(), type->descriptor.name.c_str()) != 0) {
        continue;
      }
      ++count;
    }
  }
  // Groves answer to grades 1 to 4 only; index 1 with another grade counts nothing.
  if (code == 0x30101 || code == 0x30201 || code == 0x30301 || code == 0x30401) {
    count += countOf<LevelGrove>(objects, true, [grade](const LevelGrove& grove) {
      // Any running action rules a grove out, while a construction is ruled out only by the
      // actions in kBusyBuildActions.
      return !grove.destroyed && !grove.unreachable && grove.runningAction == 0 &&
             grove.grade >= grade;
    });
  }
  // An altar is counted for grade 1 only, and its own grade is not compared.
  if (code == 0x30102) {
    count += countOf<LevelAltar>(objects, true, [](const LevelAltar& altar) {
      return !altar.destroyed && !altar.unreachable;
    });
  }
  return count;
}

// The level's objects, workers and water layer have to be in place before this call, because the
// targets are counted from them.
void Level::setQuestTargets() {
  for (LevelTask& task : tasks) {
    const int32_t quest = LevelTask::questOf(task.code);
    int32_t target = questTarget(*this, quest);
    // This quest normally keeps the file's target, as questTarget gives -1 for it. With the
    // artefact worn the target becomes 0 and the task is met without a cure.
    if (quest == kQuestCureWorkers && wearsCureArtefact()) target = 0;
    // An equal target is skipped as well, so the changed flag is raised only for a new number.
    if (target < 0 || target == task.target) continue;
    task.target = target;
    task.changed = true;
  }
}

}  // namespace orvu
