// The scripted situations: loading, matching events, and the commands.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/level/Situation.h"
#include "orvu/level/TutorialAim.h"
#include "orvu/objects/LevelQuarry.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/LevelSoldier.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {
namespace {

// Degrees to radians: the scripts give angles in degrees and the aim takes radians, so 90 becomes
// about 1.5708.
constexpr float kRadiansPerDegree = 0.017453292f;

// Reads blank-separated numbers and words from a parameter text, front to back.
class TextReader {
 public:
  // A null text reads as an empty one, so every read fails at once. Only the pointer is kept, so
  // the text must outlive the reader.
  explicit TextReader(const char* text) : at_(text ? text : "") {}

  // Skips leading blanks. When no number follows, neither the position nor the value changes, so a
  // caller can try another kind of read at the same place.
  bool readInt(int32_t& value) {
    char* end = nullptr;
    const long read = std::strtol(at_, &end, 10);
    if (end == at_) return false;
    at_ = end;
    // Where long has 64 bits, 3000000000 becomes 2147483647 here instead of wrapping to a negative
    // number.
    value = static_cast<int32_t>(std::clamp<long>(read, INT32_MIN, INT32_MAX));
    return true;
  }
  // As with readInt, a failed read leaves the value alone, which is how callers get their preset 0
  // for a number left out.
  bool readFloat(float& value) {
    char* end = nullptr;
    const float read = std::strtof(at_, &end);
    if (end == at_) return false;
    at_ = end;
    value = read;
    return true;
  }
  // The next word into the buffer (cut at its size); false at the end.
  bool readWord(char* word, size_t size) {
    while (std::isspace(static_cast<unsigned char>(*at_))) ++at_;
    // Returns before the buffer is touched, so callers must clear it first if they use it after a
    // failed read.
    if (!*at_) return false;
    size_t n = 0;
    while (*at_ && !std::isspace(static_cast<unsigned char>(*at_))) {
      // One byte is kept for the terminator: a buffer of 24 holds 23 characters. The rest of a
      // longer word is still passed over, so the next read starts behind it.
      if (n + 1 < size) word[n++] = *at_;
      ++at_;
    }
    word[n] = 0;
    return true;
  }
  // A column and a row as a cell index; -1 off the grid, false without both.
  bool readCell(int32_t& cell) {
    int32_t column = 0, row = 0;
    if (!readInt(column) || !readInt(row)) return false;
    // Off the grid still counts as read: the caller gets -1 and true, and can go on to the next
    // pair.
    cell = LevelGrid::isInside(column, row) ? LevelGrid::cellIndex(column, row) : -1;
    return true;
  }

 private:
  const char* at_;
};

// Commands that cannot work without a text test this and return false, which ends their
// situation's command list.
bool isEmpty(const char* text) { return !text || !*text; }

// The match is exact, case included. An empty or unlisted name gives 1, the same as DEFAULT.
uint32_t tutorialActionBit(const char* name) {
  static constexpr struct {
    const char* name;
    uint32_t bit;
  } kBits[] = {
      {"DEFAULT", 1},         {"BUILD_HUT", 512},  {"BUILD_QUARRY", 8192}, {"BUILD_ARABLE", 4096},
      {"BUILD_GROVE", 16384}, {"REPAIR", 4},       {"UPGRADE", 8},         {"DESTROY", 16},
      {"PRODUCE_3", 1024},    {"PRODUCE_6", 8192},
  };
  for (const auto& entry : kBits) {
    if (std::strcmp(entry.name, name) == 0) return entry.bit;
  }
  return 1;
}

// The stock amounts a resources_increase trigger waits for: (kind, amount) pairs
// summed by kind, sorted, without zero amounts; a kind of -1 ends the list.
std::vector<std::pair<int32_t, int64_t>> wantedResources(const char* text) {
  // Example: "2 5 0 3 2 4" gives (2, 5), then (0, 3) in front of it, then adds 4 to the first
  // pair: {0, 3}, {2, 9}. A last kind without an amount is dropped.
  std::vector<std::pair<int32_t, int64_t>> wanted;
  TextReader reader(text);
  int32_t kind = 0, amount = 0;
  while (reader.readInt(kind) && kind != -1 && reader.readInt(amount)) {
    if (amount == 0) continue;
    // The search finds either the kind's entry or the place where it keeps the list sorted. Sums
    // are 64 bits wide, so repeated large amounts do not overflow.
    auto it = std::lower_bound(wanted.begin(), wanted.end(), kind,
                               [](const auto& entry, int32_t k) { return entry.first < k; });
    if (it != wanted.end() && it->first == kind) {
      it->second += amount;
    } else {
      wanted.insert(it, {kind, amount});
    }
  }
  return wanted;
}

}  // namespace

void SituationList::load(const pugi::xml_node& scripts) {
  constexpr const char* kWhere = "orvu::SituationList::load";
  // The fired flags go with the old situations, so a reload arms everything again. Must not run
  // from inside dispatch, which holds a reference into this vector.
  situations.clear();
  const auto nodes = scripts.children("situation");
  situations.reserve(static_cast<size_t>(std::distance(nodes.begin(), nodes.end())));
  for (pugi::xml_node node : scripts.children("situation")) {
    Situation situation;
    situation.onetime = node.attribute("onetime").as_bool(false);
    const pugi::xml_node trigger = node.child("trigger");
    situation.trigger = LevelEvent::codeByName(trigger.attribute("type").as_string(nullptr));
    if (!situation.triggerText.assign(trigger.attribute("params").value())) {
      kavrion::log("%s: situation %u: the trigger text is over %u characters: it never fires",
                   kWhere, static_cast<unsigned>(situations.size()),
                   situation.triggerText.capacity() - 1);
      // The situation is kept rather than dropped, so the index in later log lines still counts
      // the file's situation elements.
      situation.trigger = kEventNone;
    }
    const auto actions = node.children("action");
    const auto actionCount = static_cast<size_t>(std::distance(actions.begin(), actions.end()));
    situation.commands.reserve(actionCount);
    situation.commandTexts.reserve(actionCount);
    for (pugi::xml_node action : node.children("action")) {
      kavrion::FixedString<24> name;
      kavrion::FixedString<40> text;
      // Name and text are stored together or not at all: dispatch reads both vectors with one
      // index, so they must stay equally long.
      if (!name.assign(action.attribute("type").value()) ||
          !text.assign(action.attribute("params").value())) {
        kavrion::log("%s: situation %u: the command '%s' does not fit its fields: left out", kWhere,
                     static_cast<unsigned>(situations.size()), action.attribute("type").value());
        continue;
      }
      situation.commands.push_back(name);
      situation.commandTexts.push_back(text);
    }
    situations.push_back(std::move(situation));
  }
}

bool SituationList::matches(const Situation& situation, const LevelEvent& event) const {
  // Compares the level's present stock, not the event's text. Every wanted kind must be covered,
  // an equal amount being enough; a kind outside the stock fails the match, and an empty list
  // matches at once.
  if (situation.trigger == kEventResourcesIncrease) {
    for (const auto& [kind, amount] : wantedResources(situation.triggerText.c_str())) {
      if (kind < 0 || kind >= Level::kResourceKinds || level_.stock[kind] < amount) return false;
    }
    return true;
  }
  // The word "quarry" stands for any quarry: here the event's text is read as a column and a row,
  // and the object on that cell decides. Other trigger texts of this event take the plain
  // comparison below.
  if (situation.trigger == kEventWorkerStartWork &&
      std::strcmp(situation.triggerText.c_str(), "quarry") == 0) {
    TextReader reader(event.text.c_str());
    int32_t cell = -1;
    if (!reader.readCell(cell) || cell < 0) return false;
    return dynamic_cast<LevelQuarry*>(level_.objectAtCellExcept(cell, nullptr)) != nullptr;
  }
  // Case and blanks count, and two empty texts match.
  return std::strcmp(situation.triggerText.c_str(), event.text.c_str()) == 0;
}

// One event passes the whole list before the next is looked at, and may fire several situations.
// The events vector must not change while this runs, as the loop holds iterators into it.
void SituationList::dispatch(const std::vector<LevelEvent>& events) {
  for (const LevelEvent& event : events) {
    // By index: a command may not add situations, but the vector stays put.
    for (size_t i = 0; i < situations.size(); ++i) {
      Situation& situation = situations[i];
      if (situation.fired || situation.trigger != event.code) continue;
      if (!matches(situation, event)) continue;
      // Set before the commands run, so a command that leads back into dispatch cannot fire the
      // same situation again. A situation whose commands stop early stays fired too.
      situation.fired = true;
      for (size_t k = 0; k < situation.commands.size(); ++k) {
        if (!runCommand(situation.commands[k].c_str(), situation.commandTexts[k].c_str())) break;
      }
    }
  }
}

namespace {

// What one command sees: the level, the list's dialogs and pointer, and its text.
struct Command {
  Level& level;
  const SituationList& list;
  const char* text;
  // Starts at the front of the text and moves with each read, so a command must read its
  // parameters in their written order.
  TextReader reader;

  // The -1 that readCell gives for a place off the grid ends here as null, just like an empty
  // cell.
  GameLevelObject* objectAt(int32_t cell) const {
    return cell < 0 ? nullptr : level.objectAtCellExcept(cell, nullptr);
  }
  // The first soldier in unit order wins when several stand on the cell. The place is the unit's
  // cell at the time the command runs.
  LevelSoldier* soldierAt(int32_t cell) const {
    for (LevelUnit* unit : level.units) {
      auto* soldier = dynamic_cast<LevelSoldier*>(unit);
      if (soldier && cell >= 0 && unit->cell == cell) return soldier;
    }
    return nullptr;
  }
};

bool startDialog(Command& command) {
  const SituationList& list = command.list;
  // The list's own dialog system goes before the context's. With neither, no dialog starts and the
  // later commands still run.
  kavrion::game::strategy::DialogSystem* system =
      list.dialogs ? list.dialogs : levelContext().dialogs;
  if (system) system->start(command.text);
  return true;
}

bool lockCells(Command& command, bool lock) {
  if (isEmpty(command.text)) return false;
  int32_t cell = -1;
  // The text is a run of pairs: "3 4 5 6" names column 3, row 4 and column 5, row 6. Pairs without
  // an object are passed over, and the first incomplete pair ends the loop.
  while (command.reader.readCell(cell)) {
    GameLevelObject* object = command.objectAt(cell);
    if (!object) continue;
    if (lock) {
      command.level.lockObject(object);
    } else {
      command.level.unlockObject(object);
    }
  }
  return true;
}

bool lockObjects(Command& command) { return lockCells(command, true); }

bool unlockObjects(Command& command) { return lockCells(command, false); }

bool lockAllObjects(Command& command) {
  command.level.lockAllObjects();
  return true;
}

bool unlockAllObjects(Command& command) {
  command.level.unlockAllObjects();
  return true;
}

bool showTutorial(Command& command) {
  float angle = 0.0f, x = 0.0f, y = 0.0f;
  // The order is angle, x, y, and numbers missing at the end stay 0. "90 120 40" aims at (120, 40)
  // with a quarter turn; fractions of x and y are cut off below.
  if (command.reader.readFloat(angle) && command.reader.readFloat(x)) command.reader.readFloat(y);
  if (TutorialAim* pointer = command.list.pointer) {
    pointer->pointAt({static_cast<int32_t>(x), static_cast<int32_t>(y)}, angle * kRadiansPerDegree);
  }
  return true;
}

bool showTutorialObject(Command& command) {
  TextReader& reader = command.reader;
  float angle = 0.0f;
  reader.readFloat(angle);
  char word[24] = {};
  GameLevelObject* object = nullptr;
  int32_t cell = -1;
  // Reading a word uses it up, so the test for "quarry" runs on a copy. In "45 7 3 REPAIR" the
  // copy takes "7", while the original still stands before it and reads the cell (7, 3), then
  // REPAIR, bit 4.
  TextReader ahead = reader;
  if (ahead.readWord(word, sizeof word) && std::strcmp(word, "quarry") == 0) {
    reader = ahead;
    for (GameLevelObject* candidate : command.level.objects) {
      // Takes the first quarry that has no action running.
      if (dynamic_cast<LevelQuarry*>(candidate) && candidate->runningAction == 0) {
        object = candidate;
        break;
      }
    }
  } else if (reader.readCell(cell)) {
    object = command.objectAt(cell);
  }
  // Stops the situation's later commands, even when there is no pointer to aim.
  if (!object) return false;
  // The word may still hold "quarry" or the column from the look ahead. Cleared, a missing action
  // name becomes DEFAULT's bit.
  word[0] = 0;
  reader.readWord(word, sizeof word);
  if (TutorialAim* pointer = command.list.pointer) {
    pointer->pointAtObject(object, tutorialActionBit(word), angle * kRadiansPerDegree);
  }
  return true;
}

bool showTutorialDrop(Command& command) {
  float angle = 0.0f;
  command.reader.readFloat(angle);
  int32_t cell = -1;
  GameLevelObject* owner = command.reader.readCell(cell) ? command.objectAt(cell) : nullptr;
  kavrion::game::strategy::LevelDrop* found = nullptr;
  for (kavrion::game::strategy::LevelDrop* drop : command.level.drops) {
    // Without the owner test, a cell with no object would match a drop that has no owner.
    if (owner && drop->owner == owner) {
      found = drop;
      break;
    }
  }
  if (TutorialAim* pointer = command.list.pointer) {
    pointer->pointAtDrop(found, angle * kRadiansPerDegree);
  }
  return true;
}

bool hideTutorial(Command& command) {
  if (TutorialAim* pointer = command.list.pointer) pointer->hide();
  return true;
}

bool startUnitAction(Command& command) {
  if (isEmpty(command.text)) return false;
  char word[24] = {};
  int32_t cell = -1;
  if (command.reader.readCell(cell)) {
    GameLevelObject* object = command.objectAt(cell);
    // Without a second word the buffer stays empty, and the empty name goes to actionFromName.
    command.reader.readWord(word, sizeof word);
    if (object) object->startAction(kavrion::game::strategy::actionFromName(word));
  }
  return true;
}

bool moveSoldier(Command& command, bool run) {
  if (isEmpty(command.text)) return false;
  int32_t cell = -1, destination = -1;
  float delay = 0.0f;
  // Two cells, so four numbers, then a delay that is 0 when left out. With fewer numbers nobody
  // moves, yet the later commands run.
  if (command.reader.readCell(cell) && command.reader.readCell(destination)) {
    command.reader.readFloat(delay);
    LevelSoldier* soldier = command.soldierAt(cell);
    if (soldier && destination >= 0) {
      if (run) {
        soldier->runTo(destination, delay);
      } else {
        soldier->walkWithBomb(destination, delay);
      }
    }
  }
  return true;
}

bool soldierRunTo(Command& command) { return moveSoldier(command, true); }

bool soldierWalkWithBomb(Command& command) { return moveSoldier(command, false); }

bool soldierPlayAnimation(Command& command) {
  if (isEmpty(command.text)) return false;
  char word[40] = {};
  int32_t cell = -1;
  if (command.reader.readCell(cell) && command.reader.readWord(word, sizeof word)) {
    if (LevelSoldier* soldier = command.soldierAt(cell)) soldier->playCustomAnimation(word);
  }
  return true;
}

bool finishLevelTask(Command& command) {
  if (isEmpty(command.text)) return false;
  int32_t task = -1;
  // A bad task number is logged and the later commands go on, whereas an empty text stops them.
  if (!command.reader.readInt(task) || task < 0 || task >= Level::kTaskCount) {
    kavrion::log("orvu::SituationList::runCommand: finish_level_task '%s' names no task 0..2",
                 command.text);
    return true;
  }
  LevelTask& entry = command.level.tasks[task];
  entry.setProgress(entry.progress + 1);
  return true;
}

// The level file's command names (its spelling, "objecs" included).
constexpr struct {
  // A new command needs a function of this signature and a row in the table; runCommand takes the
  // first row whose name is equal.
  const char* name;
  bool (*run)(Command& command);
} kCommands[] = {
    {"start_dialog", startDialog},
    {"lock_objecs", lockObjects},
    {"unlock_objecs", unlockObjects},
    {"lock_all_objecs", lockAllObjects},
    {"unlock_all_objecs", unlockAllObjects},
    {"show_tutorial", showTutorial},
    {"show_tutorial_object", showTutorialObject},
    {"show_tutorial_drop", showTutorialDrop},
    {"hide_tutorial", hideTutorial},
    {"start_unit_action", startUnitAction},
    {"soldier_run_to", soldierRunTo},
    {"soldier_walk_with_bomb", soldierWalkWithBomb},
    {"soldier_play_animation", soldierPlayAnimation},
    {"finish_level_task", finishLevelTask},
};

}  // namespace

bool SituationList::runCommand(const char* name, const char* text) {
  for (const auto& command : kCommands) {
    if (std::strcmp(name, command.name) != 0) continue;
    // Built anew for each call, so no reading position carries over from one command to the next.
    Command running{level_, *this, text, TextReader(text)};
    return command.run(running);
  }
  return true;  // unknown commands are skipped
}

}  // namespace orvu
