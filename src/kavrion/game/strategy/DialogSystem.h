#pragma once
// Conversations as sequences of localised lines. Line N of the dialog with prefix
// P, spoken by speaker S in mood M, has the key P + N (at least two digits) + "_" +
// S, optionally followed by "_" + M; a dialog exists exactly when the localised
// table holds its keys. Who speaks and in which mood is read back from the found
// key: the first table name that occurs in it (so a longer name must come before
// a shorter one it contains). The presenter draws; this record steps through the
// lines and advances on Enter, Escape, a left press, pad A or pad start.
//
// The game registers its presenter and name tables by writing the fields.
#include <cstdint>

#include "kavrion/core/FixedString.h"

namespace kavrion::game::strategy {

class DialogSystemPresenter;

struct DialogSystem {
  static constexpr uint32_t kKeySize = 64;
  using Key = FixedString<kKeySize>;

  // The key of the line by the first speaker (and mood) in table order under
  // which the localised table has it; empty when none, also when a key would not
  // fit into 63 characters.
  Key findLineKey(const char* prefix, int32_t line) const;
  // Line 1 exists.
  bool hasDialog(const char* prefix) const;
  // Starts with line 1 when it exists; otherwise nothing changes (a running
  // dialog goes on).
  void start(const char* prefix);
  // The next line, or the end of the dialog when there is none.
  void next();
  // Closes the presenter and forgets the dialog.
  void stop();
  // The presenter's update; then, while it is active and ready, an advance input
  // of this frame is taken out of its queues and shows the next line. A presenter
  // that is not ready leaves the input queued for others.
  void update(float dt);
  // The presenter's draw.
  void draw();
  void setTables(const char* const* speakerNames, int32_t speakerNamesCount,
                 const char* const* moodNames, int32_t moodNamesCount);
  void setPresenter(DialogSystemPresenter* dialogPresenter) { presenter = dialogPresenter; }

  Key prefix;        // of the running dialog; empty when none runs
  int32_t line = 0;  // from 1; 0 when none
  int32_t speaker = 0;
  int32_t mood = 0;
  const char* const* speakers = nullptr;
  int32_t speakerCount = 0;
  const char* const* moods = nullptr;
  int32_t moodCount = 0;
  DialogSystemPresenter* presenter = nullptr;  // not owned

 private:
  void show();
  void takeSpeakerAndMood(const Key& key);
};

}  // namespace kavrion::game::strategy
