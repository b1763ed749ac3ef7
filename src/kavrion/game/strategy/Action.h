#pragma once
// The action bits: what a player can order a level object to do. A set of actions
// (what an object offers, what a menu shows) is the OR of its bits. Bits 64 and 128
// belong to no action; "all" also sets 0x10000, which has no name of its own.
#include <cstdint>

namespace kavrion::game::strategy {

enum Action : uint32_t {
  kActionNone = 0,
  kActionDefault = 1,
  kActionBuild = 2,
  kActionRepair = 4,
  kActionUpgrade = 8,
  kActionDestroy = 16,
  kActionStopFire = 32,
  kActionProduce1 = 256,
  kActionProduce2 = 512,
  kActionProduce3 = 1024,
  kActionProduce4 = 2048,
  kActionProduce5 = 4096,
  kActionProduce6 = 8192,
  kActionProduce7 = 16384,
  kActionProduce8 = 32768,
  kActionAll = 0x1FF3F,
};

// The value of the first table row named exactly so (byte-wise, case-sensitive);
// 0 for a null or unknown name, as for "none".
uint32_t actionFromName(const char* name);
// The name of the first row with that value; null for any other combination.
const char* actionName(uint32_t value);

}  // namespace kavrion::game::strategy
