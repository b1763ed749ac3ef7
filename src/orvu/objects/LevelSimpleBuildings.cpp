// The simple buildings (barrier, quest dam, statues, road, ram, rock, ...) on their building base.
#include "orvu/objects/LevelSimpleBuildings.h"

#include "orvu/data/GameData.h"

namespace orvu {

namespace {

const Tuning& tuning() { return GameData::tuning(); }

// Dust of the barrier's work falls on the cells behind its gate.
constexpr int32_t kBarrierDustCellShift = 207;

}  // namespace

LevelBarrier::LevelBarrier(int32_t cellIndex) : LevelBuilding(cellIndex, {2, 2}, 1, false) {
  setUp("spring/quest_barrier", "spring/quest_barrier_shadow", nullptr, tuning().barrier.ui,
        tuning().barrier.points);
  dustCellShift = kBarrierDustCellShift;
}

LevelQuestDam::LevelQuestDam(int32_t cellIndex) : LevelBuilding(cellIndex, {1, 1}, 1, false) {
  setUp(nullptr, "buildings/quest_objects1_shadow", "buildings/quest_objects1",
        tuning().questDam.ui, tuning().questDam.points);
}

LevelQuestWizardStatue::LevelQuestWizardStatue(int32_t cellIndex)
    : LevelBuilding(cellIndex, {3, 3}, 1, false) {
  setUp("buildings/quest_objects2", "buildings/quest_objects1_shadow", "buildings/quest_objects2",
        tuning().questWizardStatue.ui, tuning().questWizardStatue.points);
}

LevelRoad::LevelRoad(int32_t cellIndex) : LevelBuilding(cellIndex, {3, 3}, 1, false) {
  setUp("spring/quest_road", nullptr, nullptr, tuning().road.ui, tuning().road.points);
}

LevelStatue::LevelStatue(int32_t cellIndex) : LevelBuilding(cellIndex, {3, 3}, 1, false) {
  setUp("spring/quest_statue", "spring/quest_statue_shadow", "spring/quest_statue",
        tuning().statue.ui, tuning().statue.points);
}

LevelStatue2::LevelStatue2(int32_t cellIndex) : LevelBuilding(cellIndex, {3, 3}, 1, false) {
  setUp("spring/quest_statue2", "spring/quest_statue_shadow2", "spring/quest_statue2",
        tuning().statue2.ui, tuning().statue2.points);
}

LevelRam::LevelRam(int32_t cellIndex) : LevelBuilding(cellIndex, {2, 2}, 1, false) {
  setUp("spring/quest_ram", "spring/quest_ram_shadow", nullptr, tuning().ram.ui,
        tuning().ram.points);
}

LevelRock::LevelRock(int32_t cellIndex) : LevelBuilding(cellIndex, {1, 1}, 1, false) {
  setUp("spring/quest_rock", "spring/quest_rock_shadow", nullptr, tuning().rock.ui,
        tuning().rock.points);
}

LevelStockade::LevelStockade(int32_t cellIndex) : LevelBuilding(cellIndex, {1, 1}, 1, false) {
  setUp("spring/stockade", "spring/stockade_shadow", "spring/stockade", tuning().stockade.ui,
        tuning().stockade.points);
}

}  // namespace orvu
