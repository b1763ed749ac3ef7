#pragma once
// What happened on the level, for the scripted situations: a kind and a short
// parameter text. Posted by the level, its objects and units into one queue that
// the application empties once a frame after the level's update.
#include <cstdint>
#include <vector>

#include "kavrion/core/FixedString.h"

namespace orvu {

// The codes and, in the comments, the names level files use for them and the
// parameter text each carries.
enum LevelEventKind : int32_t {
  kEventLevelStart = 0,               // "level_start": empty
  kEventDialog = 1,                   // "dialog": the line's text key
  kEventDialogClose = 2,              // "dialog_close": the line's text key
  kEventWorkerStartWork = 3,          // "worker_start_work": column and row
  kEventWorkerFinishWork = 4,         // "worker_finish_work": column and row
  kEventDropSpawn = 5,                // "drop_spawn": the owner's column and row
  kEventDropTaken = 6,                // "drop_taken": resource name and amount
  kEventDropTakenFrom = 7,            // "drop_taken_from": the owner's column and row
  kEventConstructNewObject = 8,       // "construct_new_object": cell index
  kEventResourcesIncrease = 9,        // "resources_increase": empty
  kEventAllPlacesBuilt = 10,          // "all_places_builded": empty
  kEventObjectApproached = 11,        // "on_object_approached": column and row
  kEventContextMenuOpened = 12,       // "on_activate_contextmenu": column and row
  kEventObjectStartUnitAction = 13,   // "object_start_unit_action": column and row
  kEventSoldierFinishMoving = 14,     // "soldier_finish_moving": column and row
  kEventSoldierFinishAnimation = 15,  // "soldier_finish_playing_custom_animation"
  kEventNone = 16,
};

struct LevelEvent {
  LevelEvent() = default;
  // The parameter text "%1 %2" with both numbers in decimal.
  LevelEvent(int32_t code, int32_t first, int32_t second);

  // Code 8 with the cell index.
  static LevelEvent constructNewObject(int32_t cell);
  // The code of the file's event name; kEventNone for an unknown or null name.
  static int32_t codeByName(const char* name);
  // The file's name of a code, null outside 0..15.
  static const char* nameOf(int32_t code);

  int32_t code = kEventNone;
  kavrion::FixedString<40> text;
};

// The one queue of the running game.
std::vector<LevelEvent>& levelEvents();
void postLevelEvent(const LevelEvent& event);
// An event with a parameter text; a text over 39 characters is logged and nothing
// is posted (false), so that no situation sees it with an empty text.
bool postLevelEvent(int32_t code, const char* text);

}  // namespace orvu
