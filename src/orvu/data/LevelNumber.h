#pragma once
// How a level's number reads to the player: the campaign's first levels count from
// 1, the advanced ones past them count from 1 again with "(A)" after the number.
#include <cstdint>

#include "kavrion/core/String.h"

namespace orvu {

constexpr int32_t kAdvancedLevels = 40;  // level indexes from here are the "(A)" levels

// "7" for index 6, "1(A)" for index 40.
kavrion::String levelNumberText(int32_t levelIndex);

}  // namespace orvu
