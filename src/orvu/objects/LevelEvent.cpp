// orvu::LevelEvent: the events' parameter texts, the codes by name and the one event queue.
#include "orvu/objects/LevelEvent.h"

#include <cstring>

#include "kavrion/core/Log.h"

namespace orvu {
namespace {

// Events stay in the order they were posted. Posting can move the vector's storage, so a loop over
// levelEvents() must not hold iterators or references across a post.
std::vector<LevelEvent> g_levelEvents;

// The index is the event code, so the order must match LevelEventKind. A new kind without a name
// here would leave a null entry, which codeByName would pass to strcmp.
constexpr const char* kEventNames[kEventNone] = {
    "level_start",
    "dialog",
    "dialog_close",
    "worker_start_work",
    "worker_finish_work",
    "drop_spawn",
    "drop_taken",
    "drop_taken_from",
    "construct_new_object",
    "resources_increase",
    "all_places_builded",
    "on_object_approached",
    "on_activate_contextmenu",
    "object_start_unit_action",
    "soldier_finish_moving",
    "soldier_finish_playing_custom_animation",
};

}  // namespace

// Codes and numbers are not checked. Two numbers of at most 11 characters and a space take 23
// characters, well within the text field.
LevelEvent::LevelEvent(int32_t eventCode, int32_t first, int32_t second) : code(eventCode) {
  text.assign("%1 %2");
  text.argInt(first).argInt(second);
}

LevelEvent LevelEvent::constructNewObject(int32_t cell) {
  LevelEvent event;
  event.code = kEventConstructNewObject;
  event.text.assign("%1");
  event.text.argInt(cell);
  return event;
}

int32_t LevelEvent::codeByName(const char* name) {
  if (!name) return kEventNone;
  for (int32_t code = 0; code < kEventNone; ++code) {
    if (std::strcmp(kEventNames[code], name) == 0) return code;
  }
  return kEventNone;
}

const char* LevelEvent::nameOf(int32_t code) {
  return code >= 0 && code < kEventNone ? kEventNames[code] : nullptr;
}

std::vector<LevelEvent>& levelEvents() { return g_levelEvents; }

void postLevelEvent(const LevelEvent& event) { g_levelEvents.push_back(event); }

bool postLevelEvent(int32_t code, const char* text) {
  LevelEvent event;
  event.code = code;
  // The event is built locally first, so a refused text leaves the queue untouched.
  if (!event.text.assign(text)) {
    kavrion::log(
        "orvu::postLevelEvent: the parameter text of event %d is over %u characters: "
        "not posted",
        code, event.text.capacity() - 1);
    return false;
  }
  g_levelEvents.push_back(event);
  return true;
}

}  // namespace orvu
