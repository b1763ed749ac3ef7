#pragma once
// The level file's scripts: each situation waits for one level event with a given
// parameter text, then runs its commands in order. A situation fires once.
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "kavrion/core/FixedString.h"
#include "orvu/objects/LevelEvent.h"

namespace kavrion::game::strategy {
struct DialogSystem;
}

namespace orvu {

class Level;
class TutorialAim;

struct Situation {
  int32_t trigger = kEventNone;  // kEventNone never fires
  kavrion::FixedString<48> triggerText;
  std::vector<kavrion::FixedString<24>> commands;
  std::vector<kavrion::FixedString<40>> commandTexts;  // one per command
  bool onetime = false;
  bool fired = false;
};

class SituationList {
 public:
  explicit SituationList(Level& level) : level_(level) {}

  // Replaces the list with the "situation" children of the element. Texts too
  // long for their fields are logged: such a trigger never fires, such a command
  // is left out.
  void load(const pugi::xml_node& scripts);
  // Offers every event, in order, to the situations that wait for its code.
  void dispatch(const std::vector<LevelEvent>& events);
  // Runs one command; false stops the situation's later commands. An unknown
  // name runs nothing and lets the next one run.
  bool runCommand(const char* name, const char* text);

  std::vector<Situation> situations;
  kavrion::game::strategy::DialogSystem* dialogs = nullptr;  // not owned
  // The tutorial arrow's aim, not owned: set to null before the aim goes; the
  // level's deletion resets it, so that it keeps nothing of the level.
  TutorialAim* pointer = nullptr;

 private:
  bool matches(const Situation& situation, const LevelEvent& event) const;

  Level& level_;
};

}  // namespace orvu
