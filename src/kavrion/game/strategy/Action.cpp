// The action name table, searched first to last in both directions.
#include "kavrion/game/strategy/Action.h"

#include <cstring>

namespace kavrion::game::strategy {
namespace {

struct ActionRow {
  const char* name;
  uint32_t value;
};

// Each single-bit action has one row, and "all" is the only row that combines bits.
constexpr ActionRow kActionRows[] = {
    {"none", kActionNone},          {"default", kActionDefault},
    {"build", kActionBuild},        {"repair", kActionRepair},
    {"upgrade", kActionUpgrade},    {"destroy", kActionDestroy},
    {"stop_fire", kActionStopFire}, {"produce1", kActionProduce1},
    {"produce2", kActionProduce2},  {"produce3", kActionProduce3},
    {"produce4", kActionProduce4},  {"produce5", kActionProduce5},
    {"produce6", kActionProduce6},  {"produce7", kActionProduce7},
    {"produce8", kActionProduce8},  {"all", kActionAll},
};

}  // namespace

// The match is exact, so "Build" gives 0 just like an unknown name. A caller cannot tell either
// from "none" by the result.
uint32_t actionFromName(const char* name) {
  if (!name) return 0;
  for (const ActionRow& row : kActionRows) {
    if (std::strcmp(row.name, name) == 0) return row.value;
  }
  return 0;
}

// Sets are not split into their bits: 2 gives "build", but 6, build and repair together, gives
// null.
const char* actionName(uint32_t value) {
  for (const ActionRow& row : kActionRows) {
    if (row.value == value) return row.name;
  }
  return nullptr;
}

}  // namespace kavrion::game::strategy
