/*
 * Keeps the one queue of level events, which postLevelEvent appends to, and writes an event's two
 * numbers into its text.
 */
#include "orvu/level/LevelEvent.h"

namespace orvu {
namespace {

std::vector<LevelEvent> g_levelEvents;

}  // namespace

LevelEvent::LevelEvent(int32_t eventCode, int32_t first, int32_t second) : code(eventCode) {
  text.assign("%1 %2");
  text.argInt(first).argInt(second);
}

std::vector<LevelEvent>& levelEvents() { return g_levelEvents; }

void postLevelEvent(const LevelEvent& event) { g_levelEvents.push_back(event); }

}  // namespace orvu
