// DialogSystem: line keys from the speaker and mood tables, stepping through a
// dialog and advancing on the player's input.
#include "kavrion/game/strategy/DialogSystem.h"

#include <cstdio>
#include <cstring>

#include "kavrion/core/Localization.h"
#include "kavrion/game/strategy/DialogSystemPresenter.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"

namespace kavrion::game::strategy {
namespace {

using input::keyboard::kKeyEnterPressed;
using input::keyboard::kKeyEscapePressed;
constexpr uint32_t kLeftPressed = input::mouse::kPressed;
constexpr uint32_t kPadAPressed = input::gamepad::kButtonPressed | input::gamepad::kButtonA;
constexpr uint32_t kPadStartPressed = input::gamepad::kButtonPressed | input::gamepad::kButtonStart;

// prefix + line (two digits at least) + "_" + speaker [+ "_" + mood], appended
// piece by piece so that nothing in a prefix acts as a placeholder; empty when
// it does not fit.
DialogSystem::Key lineKey(const char* prefix, int32_t line, const char* speaker, const char* mood) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d", line);
  DialogSystem::Key key;
  bool fits = key.append(prefix) && key.append(number) && key.append("_") && key.append(speaker);
  if (fits && mood) fits = key.append("_") && key.append(mood);
  // A cut-off key could match some other string, so it is emptied, and known then rejects it.
  if (!fits) key.clear();
  return key;
}

bool known(const DialogSystem::Key& key) {
  return !key.isEmpty() && localization::hasString(key.c_str());
}

// The first table name that occurs anywhere in the key; 0 when none does.
int32_t firstContained(const DialogSystem::Key& key, const char* const* names, int32_t count) {
  for (int32_t i = 0; names && i < count; ++i) {
    // Empty names are skipped because strstr finds an empty string in every key. When several
    // names occur, table order decides.
    if (names[i] && names[i][0] && std::strstr(key.c_str(), names[i])) return i;
  }
  return 0;
}

}  // namespace

// Tries each speaker in table order, first with every mood and then without one, and returns the
// first key that has a string. With 3 speakers and 4 moods, a missing line costs 15 lookups.
DialogSystem::Key DialogSystem::findLineKey(const char* linePrefix, int32_t lineNumber) const {
  for (int32_t s = 0; speakers && s < speakerCount; ++s) {
    for (int32_t m = 0; moods && m < moodCount; ++m) {
      Key key = lineKey(linePrefix, lineNumber, speakers[s], moods[m]);
      if (known(key)) return key;
    }
    Key key = lineKey(linePrefix, lineNumber, speakers[s], nullptr);
    if (known(key)) return key;
  }
  // An empty key means the line does not exist, which next treats as the end of the dialog.
  return Key();
}

bool DialogSystem::hasDialog(const char* linePrefix) const {
  return !findLineKey(linePrefix, 1).isEmpty();
}

void DialogSystem::start(const char* linePrefix) {
  Key key = findLineKey(linePrefix, 1);
  // An unknown dialog changes nothing, so one already running carries on.
  if (key.isEmpty()) return;
  // findLineKey found a key that holds the prefix, so the prefix fits.
  prefix.assign(linePrefix);
  // Line, speaker and mood are set before show, which builds its key again from them and the
  // prefix.
  line = 1;
  takeSpeakerAndMood(key);
  show();
}

// Lines must be numbered without gaps: if 01, 02 and 04 have strings, the dialog ends after 02.
void DialogSystem::next() {
  Key key = findLineKey(prefix.c_str(), line + 1);
  if (key.isEmpty()) {
    if (presenter) presenter->close();
    prefix.clear();
    line = speaker = mood = 0;
    return;
  }
  line += 1;
  takeSpeakerAndMood(key);
  show();
}

// Closes the presenter even when no dialog is running.
void DialogSystem::stop() {
  if (presenter) presenter->close();
  prefix.clear();
  line = speaker = mood = 0;
}

void DialogSystem::update(float dt) {
  if (!presenter) return;
  // The presenter is updated even when inactive; only the input handling below needs an active
  // one.
  presenter->update(dt);
  if (!presenter->isActive()) return;
  bool advance = input::keyboard::hasEvent(kKeyEnterPressed) ||
                 input::keyboard::hasEvent(kKeyEscapePressed) ||
                 input::mouse::hasEvent(kLeftPressed) || input::gamepad::hasEvent(kPadAPressed) ||
                 input::gamepad::hasEvent(kPadStartPressed);
  // A press made before the presenter is ready is not consumed here and does not advance the
  // dialog.
  if (!advance || !presenter->isReady()) return;
  // All five events are taken together, so several inputs in one frame advance a single line.
  input::keyboard::takeEvent(kKeyEnterPressed);
  input::keyboard::takeEvent(kKeyEscapePressed);
  input::mouse::takeEvent(kLeftPressed);
  input::gamepad::takeEvent(kPadAPressed);
  input::gamepad::takeEvent(kPadStartPressed);
  next();
}

void DialogSystem::draw() {
  if (presenter) presenter->draw();
}

void DialogSystem::setTables(const char* const* speakerNames, int32_t speakerNamesCount,
                             const char* const* moodNames, int32_t moodNamesCount) {
  // Only the pointers are stored, so both arrays and their names must outlive their use here.
  speakers = speakerNames;
  speakerCount = speakerNamesCount;
  moods = moodNames;
  moodCount = moodNamesCount;
}

void DialogSystem::show() {
  // Without a presenter or a valid speaker nothing is shown, though the line position set by start
  // or next stays.
  if (!presenter || !speakers || speaker < 0 || speaker >= speakerCount) return;
  const char* name = speakers[speaker];
  Key key;
  if (moods && moodCount > 0 && mood >= 0 && mood < moodCount) {
    key = lineKey(prefix.c_str(), line, name, moods[mood]);
    // Mood 0 may only mean that the found key named no mood, so if the key with that mood has no
    // string, the one without a mood is used.
    if (!known(key)) key = lineKey(prefix.c_str(), line, name, nullptr);
  } else {
    key = lineKey(prefix.c_str(), line, name, nullptr);
  }
  presenter->showLine(speaker, mood, key.c_str(), localization::getString(key.c_str()).c_str());
}

void DialogSystem::takeSpeakerAndMood(const Key& key) {
  // findLineKey returns only the text of the key, so the table indices the presenter needs are
  // recovered from it here.
  speaker = firstContained(key, speakers, speakerCount);
  mood = firstContained(key, moods, moodCount);
}

}  // namespace kavrion::game::strategy
