#pragma once
// The size the game is drawn for: the level field and the widest view, in pixels.
#include <cstdint>

namespace orvu {

constexpr int32_t kDesignWidth = 1366;
constexpr int32_t kDesignHeight = 768;

}  // namespace orvu
