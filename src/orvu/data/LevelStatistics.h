#pragma once
// The result record of a played level. Its order is fixed: the score and the
// fourteen counters after the grade run in the order of the achievements'
// statistics block, which adds them up field by field.
#include <cstdint>

namespace orvu {

struct LevelStatistics {
  int32_t grade = 0;  // 0 none, 2 good, 5 perfect
  int32_t totalScore = 0;
  // Jobs the workers ended, by what they did.
  int32_t placeBuildings = 0;
  int32_t arables = 0;
  int32_t quarries = 0;
  int32_t groves = 0;
  int32_t marketDeals = 0;
  int32_t templesRepaired = 0;
  int32_t workersAtEnd = 0;
  int32_t ghostsBanished = 0;  // ghosts whose last life a click took
  int32_t treesCut = 0;
  int32_t stoneDams = 0;
  int32_t lakesUsed = 0;
  int32_t chestsOpened = 0;
  int32_t bridgesRepaired = 0;
  int32_t repairs = 0;
  float timeUsed = 0.0f;  // seconds
  bool boosterUsed = false;
  int32_t curedWorkers = 0;  // world updates in which fewer workers were sick
};

}  // namespace orvu
