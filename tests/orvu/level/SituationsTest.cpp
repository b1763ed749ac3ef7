// Scripted situations: loading with the file's spellings, matching events to
// triggers, the commands and their results, and texts too long for their fields.
#include <gtest/gtest.h>

#include <string>

#include "kavrion/game/strategy/LevelDrop.h"
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelQuarry.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/LevelSoldier.h"
#include "orvu/objects/LevelUnit.h"
#include "support/LevelTestObjects.h"
#include "support/LogCapture.h"

namespace orvu {
namespace {

using test::cellOf;
using test::TestObject;

// Forwards to test::placed and hands back the object itself, so that a test can compare its
// address with the entries of lockedObjects or the pointer's target.
template <typename T>
TestObject<T>* place(Level& level, const kavrion::Point& cell) {
  return test::placed<T>(level, cell);
}

// Builds an event by hand, without postLevelEvent, so the shared queue of levelEvents() stays
// untouched and a test may use codes and texts as it likes.
LevelEvent event(int32_t code, const char* text = "") {
  LevelEvent made;
  made.code = code;
  made.text.assign(text);
  return made;
}

// Each test loads a script into the level's situation list, then either offers events to it or
// runs single commands. What happened is read back from the level's locked objects, the soldiers,
// the tutorial pointer or the captured log. Members are destroyed in reverse order, so the level
// goes first and the log capture last.
class SituationsTest : public ::testing::Test {
 protected:
  // Without this the pointer commands would have no TutorialPointer of the test to write to, and
  // the checks on `pointer` would see nothing.
  void SetUp() override { level.situations.pointer = &pointer; }

  // A failed ASSERT_TRUE leaves only this helper, not the calling test: the list then stays as it
  // was and the test goes on with it.
  void load(const std::string& scripts) {
    ASSERT_TRUE(document.load_string(scripts.c_str())) << scripts;
    level.situations.load(document.child("scripts"));
  }
  // Dispatches the events as one batch, straight to the list, so equal events within a batch can
  // be tested too.
  void offer(const std::vector<LevelEvent>& events) { level.situations.dispatch(events); }

  kavrion::test::LogCapture capture;
  pugi::xml_document document;
  TutorialPointer pointer;  // outlives the level, which lets go of its aim
  Level level;
};

TEST_F(SituationsTest, LoadKeepsTheFilesNamesAndOrder) {
  load(R"(<scripts>
    <situation onetime="true">
      <trigger type="all_places_builded" params=""/>
      <action type="lock_objecs" params="1 2"/>
      <action type="finish_level_task" params="0"/>
    </situation>
    <situation><trigger type="no_such_event"/></situation>
    <situation><action type="hide_tutorial"/></situation>
  </scripts>)");
  const auto& list = level.situations.situations;
  ASSERT_EQ(list.size(), 3u);
  // The file's own spelling "all_places_builded" is what the name lookup knows; correcting it on
  // one side only would turn the trigger into kEventNone.
  EXPECT_EQ(list[0].trigger, kEventAllPlacesBuilt);
  EXPECT_TRUE(list[0].onetime);
  ASSERT_EQ(list[0].commands.size(), 2u);
  EXPECT_STREQ(list[0].commands[0].c_str(), "lock_objecs");
  // The parameters are kept as the raw text, and runCommand takes them in that form.
  EXPECT_STREQ(list[0].commandTexts[0].c_str(), "1 2");
  EXPECT_STREQ(list[0].commands[1].c_str(), "finish_level_task");
  // An unknown event name keeps its place in the list, so the order and the indexes of the others
  // do not shift.
  EXPECT_EQ(list[1].trigger, kEventNone);
  EXPECT_FALSE(list[1].onetime);
  EXPECT_EQ(list[2].trigger, kEventNone);  // no trigger at all
  EXPECT_EQ(LevelEvent::codeByName("soldier_finish_playing_custom_animation"), 15);
  EXPECT_STREQ(LevelEvent::nameOf(10), "all_places_builded");
  EXPECT_EQ(LevelEvent::nameOf(16), nullptr);

  load("<scripts/>");  // replaces the list
  EXPECT_TRUE(level.situations.situations.empty());
}

TEST_F(SituationsTest, MatchingFiresEachSituationOnceInListOrder) {
  auto* first = place<LevelHut>(level, {6, 10});
  auto* second = place<LevelHut>(level, {8, 12});
  // Two situations wait for the same dialog and lock in the reverse order of placing, so the order
  // of the locks shows which fired first. The last one would empty the list if "intro02" were
  // matched by mistake.
  load(R"(<scripts>
    <situation><trigger type="no_such_event" params=""/>
      <action type="lock_all_objecs"/></situation>
    <situation><trigger type="dialog_close" params="intro01"/>
      <action type="lock_objecs" params="8 12"/></situation>
    <situation><trigger type="dialog_close" params="intro01"/>
      <action type="lock_objecs" params="6 10"/></situation>
    <situation><trigger type="dialog_close" params="intro02"/>
      <action type="unlock_all_objecs"/></situation>
  </scripts>)");
  // Code 16 is the "none" of unknown triggers; no event carries it, and even one
  // that did finds no match.
  offer({event(kEventDialogClose, "intro"), event(kEventDialog, "intro01"),
         event(kEventDialogClose, "intro01"), event(kEventDialogClose, "intro01")});
  // The first two events must not match: "intro" is only the beginning of the wanted text, and the
  // second has the right text under another code. The third fires situations 1 and 2, and the
  // fourth finds both fired already.
  ASSERT_EQ(level.lockedObjects.size(), 2u);
  EXPECT_EQ(level.lockedObjects[0], second);
  EXPECT_EQ(level.lockedObjects[1], first);
  EXPECT_FALSE(level.situations.situations[0].fired);
  EXPECT_TRUE(level.situations.situations[1].fired);
  // Unlocking comes first because a lock is never doubled: a second firing would not show while
  // both huts were still in the list.
  level.unlockAllObjects();
  // These situations have no onetime attribute, and still do not fire twice.
  offer({event(kEventDialogClose, "intro01")});  // fired ones never fire again
  EXPECT_TRUE(level.lockedObjects.empty());
}

TEST_F(SituationsTest, AResourcesTriggerWaitsForTheStock) {
  place<LevelHut>(level, {6, 10});
  // The parameters are pairs of a kind and an amount: at least 100 of kind 0 and at least 50 of
  // kind 2.
  load(R"(<scripts><situation>
    <trigger type="resources_increase" params="0 100 2 50"/>
    <action type="lock_all_objecs"/></situation></scripts>)");
  level.stock[0] = 100;
  // One short in kind 2, so having enough of kind 0 alone does not do.
  level.stock[2] = 49;
  offer({event(kEventResourcesIncrease)});
  EXPECT_TRUE(level.lockedObjects.empty());
  level.stock[2] = 50;
  // The stock now suffices, but the trigger is looked at only for an event with its own code.
  offer({event(kEventDialog, "")});  // another code
  EXPECT_TRUE(level.lockedObjects.empty());
  offer({event(kEventResourcesIncrease, "whatever")});  // the event's text plays no part
  EXPECT_EQ(level.lockedObjects.size(), 1u);

  // Equal kinds add up, zero amounts drop out, a kind of -1 ends the list.
  Level other;
  place<LevelHut>(other, {1, 1});
  pugi::xml_document doc;
  // The two pairs for kind 1 make 30 + 30 = 60, the pair 4 0 asks for nothing, and 5 999 stands
  // behind the ending -1.
  doc.load_string(R"(<scripts><situation>
    <trigger type="resources_increase" params="1 30 4 0 1 30 -1 5 999"/>
    <action type="lock_all_objecs"/></situation></scripts>)");
  other.situations.load(doc.child("scripts"));
  // 59 would satisfy each pair of 30 on its own, so this tells adding up from checking pair by
  // pair.
  other.stock[1] = 59;
  other.situations.dispatch({event(kEventResourcesIncrease)});
  EXPECT_TRUE(other.lockedObjects.empty());
  other.stock[1] = 60;
  other.situations.dispatch({event(kEventResourcesIncrease)});
  EXPECT_EQ(other.lockedObjects.size(), 1u);
}

TEST_F(SituationsTest, AQuarryTriggerLooksAtTheWorkersCell) {
  place<LevelHut>(level, {5, 9});
  place<LevelQuarry>(level, {7, 8});
  load(R"(<scripts><situation>
    <trigger type="worker_start_work" params="quarry"/>
    <action type="lock_all_objecs"/></situation></scripts>)");
  // None of the three leads to the quarry: the first cell holds a hut, nothing was placed at the
  // second, and "junk" gives no cell.
  offer({LevelEvent(kEventWorkerStartWork, 5, 9), LevelEvent(kEventWorkerStartWork, 99, 99),
         event(kEventWorkerStartWork, "junk")});
  EXPECT_TRUE(level.lockedObjects.empty());
  offer({LevelEvent(kEventWorkerStartWork, 7, 8)});
  // The action locks everything, so the hut counts as well as the quarry.
  EXPECT_EQ(level.lockedObjects.size(), 2u);
}

// The result tells a situation whether to go on with its next command. Commands missing arguments
// they need return false, while an unknown command returns true and so does not hold up the rest.
TEST_F(SituationsTest, CommandResults) {
  auto* hut = place<LevelHut>(level, {6, 10});
  SituationList& list = level.situations;
  struct Case {
    const char* name;
    const char* text;
    bool result;
  };
  // The rows run in order on one level and one pointer. The last row must stay last, since the
  // checks after the loop read the pointer as it leaves it.
  const Case cases[] = {
      {"lock_objecs", "", false},
      {"unlock_objecs", "", false},
      {"start_unit_action", "", false},
      {"soldier_run_to", "", false},
      {"soldier_walk_with_bomb", "", false},
      {"soldier_play_animation", "", false},
      {"finish_level_task", "", false},
      {"lock_all_objecs", "", true},
      {"unlock_all_objecs", "", true},
      {"show_tutorial", "", true},
      {"hide_tutorial", "", true},
      {"start_dialog", "intro", true},
      {"show_tutorial_drop", "0 6 10", true},
      {"no_such_command", "1 2", true},
      {"show_tutorial_object", "0 9 9 DEFAULT", false},
      {"show_tutorial_object", "0 quarry DEFAULT", false},
      {"show_tutorial_object", "90 6 10 UPGRADE", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.runCommand(c.name, c.text), c.result) << c.name << " '" << c.text << "'";
  }
  // Only the last row found an object for the pointer: cell 9 9 is empty, and no quarry stands in
  // this level.
  EXPECT_EQ(pointer.object(), hut);
  EXPECT_EQ(pointer.action, 8u);
  // Scripts give the angle in degrees, the pointer keeps radians: 90 becomes pi / 2.
  EXPECT_NEAR(pointer.angle, 1.5707963f, 1e-5f);
  EXPECT_TRUE(pointer.shown);

  EXPECT_TRUE(list.runCommand("show_tutorial", "45 100.7 200"));
  // The fraction of 100.7 is cut off, not rounded up to 101.
  EXPECT_EQ(pointer.target, (kavrion::Point{100, 200}));
  // Aiming at a point lets go of the object aimed at before.
  EXPECT_EQ(pointer.object(), nullptr);
  EXPECT_TRUE(list.runCommand("show_tutorial_object", "0 6 10 NOT_AN_ACTION"));
  // An action name that is not known falls back to action 1, and the command still succeeds.
  EXPECT_EQ(pointer.action, 1u);
}

TEST_F(SituationsTest, AnEmptyCellForThePointerStopsTheRest) {
  place<LevelHut>(level, {6, 10});
  // The unknown command lets the list go on, the empty cell 8 8 ends it before lock_all_objecs.
  // Only that situation stops: the second, waiting for the same event, still runs.
  load(R"(<scripts><situation><trigger type="level_start"/>
    <action type="unknown_thing" params="x"/>
    <action type="show_tutorial_object" params="0 8 8 DEFAULT"/>
    <action type="lock_all_objecs"/></situation>
    <situation><trigger type="level_start"/>
    <action type="show_tutorial" params="10 5 6"/></situation></scripts>)");
  offer({event(kEventLevelStart)});
  EXPECT_TRUE(level.lockedObjects.empty());
  EXPECT_EQ(pointer.target, (kavrion::Point{5, 6}));  // the untouched pointer, then the next
}

TEST_F(SituationsTest, LocksAreNotDoubledAndUnlockNamesCells) {
  auto* a = place<LevelHut>(level, {6, 10});
  auto* b = place<LevelHut>(level, {7, 11});
  auto* decoration = place<LevelHut>(level, {9, 13});
  decoration->decoration = true;
  SituationList& list = level.situations;
  // The numbers are read as pairs. Cell 6 10 comes twice but is locked once, and 9 9 and -1 7 add
  // nothing without making the command fail.
  EXPECT_TRUE(list.runCommand("lock_objecs", "6 10 6 10 7 11 9 9 -1 7"));
  EXPECT_EQ(level.lockedObjects, (std::vector<GameLevelObject*>{a, b}));
  EXPECT_TRUE(list.runCommand("lock_all_objecs", ""));
  EXPECT_EQ(level.lockedObjects.size(), 2u);  // the decoration stays out
  EXPECT_TRUE(list.runCommand("unlock_objecs", "6 10"));
  EXPECT_EQ(level.lockedObjects, (std::vector<GameLevelObject*>{b}));
}

TEST_F(SituationsTest, ObjectsDropsAndSoldiers) {
  place<LevelHut>(level, {6, 10});
  auto* target = place<LevelHut>(level, {10, 10});
  kavrion::game::strategy::ActionCost cost;
  // Gives the hut a cost under 8, the code that "upgrade" stands for, so there is an action to
  // start.
  target->costs[8] = cost;
  SituationList& list = level.situations;
  EXPECT_TRUE(list.runCommand("start_unit_action", "10 10 upgrade"));
  EXPECT_EQ(target->runningAction, 8u);
  // Unlike show_tutorial_object, this command returns true for an empty cell, so the commands
  // after it still run.
  EXPECT_TRUE(list.runCommand("start_unit_action", "9 9 upgrade"));  // nobody there

  auto* drop = new kavrion::game::strategy::LevelDrop({10, 10}, {0, 5}, target, 0.0f);
  level.drops.push_back(drop);
  EXPECT_TRUE(list.runCommand("show_tutorial_drop", "0 10 10"));
  EXPECT_EQ(pointer.drop(), drop);
  // The hut at 6 10 owns no drop; the command succeeds all the same and the pointer lets go of the
  // earlier one.
  EXPECT_TRUE(list.runCommand("show_tutorial_drop", "0 6 10"));  // not its owner
  EXPECT_EQ(pointer.drop(), nullptr);
  // The list is emptied before the test gives up its reference, so the level keeps no pointer to a
  // released drop.
  level.drops.clear();
  drop->release();

  auto* soldier = new LevelSoldier(cellOf(5, 12));
  level.addSoldier(soldier);
  // The text holds the soldier's cell, the destination cell and the delay in that order.
  EXPECT_TRUE(list.runCommand("soldier_run_to", "5 12 6 7 1.5"));
  EXPECT_EQ(soldier->soldierState, kSoldierRunning);
  EXPECT_EQ(soldier->destination, cellOf(6, 7));
  EXPECT_FLOAT_EQ(soldier->delay, 1.5f);
  // No time passes between the commands, so the soldier is still found at 5 12 although it has
  // been told to run to 6 7.
  EXPECT_TRUE(list.runCommand("soldier_walk_with_bomb", "5 12 8 8 0"));
  EXPECT_EQ(soldier->soldierState, kSoldierWalkingWithBomb);
  EXPECT_TRUE(list.runCommand("soldier_play_animation", "5 12 salute"));
  EXPECT_EQ(soldier->soldierState, kSoldierCustomAnimation);
  EXPECT_STREQ(soldier->customAnimation.c_str(), "salute");
  EXPECT_TRUE(list.runCommand("soldier_run_to", "1 1 6 7 0"));  // no soldier there
}

TEST_F(SituationsTest, TextsTooLongForTheirFields) {
  place<LevelHut>(level, {6, 10});
  const std::string trigger47(47, 'k'), trigger48(48, 'k');
  // The second text has 4 + 37 = 41 characters; its trailing spaces make it too long without
  // changing the cell it names.
  const std::string text39(39, '1'), text40 = "6 10" + std::string(37, ' ');
  load("<scripts><situation><trigger type=\"dialog\" params=\"" + trigger48 +
       "\"/><action type=\"lock_all_objecs\"/></situation>"
       "<situation><trigger type=\"dialog\" params=\"" +
       trigger47 + "\"/><action type=\"lock_objecs\" params=\"" + text40 +
       "\"/><action type=\"a_command_name_too_long_x\"/>"
       "<action type=\"finish_level_task\" params=\"0\"/></situation></scripts>");
  EXPECT_TRUE(capture.contains("the trigger text is over 47 characters")) << capture.all();
  EXPECT_TRUE(capture.contains("the command 'lock_objecs' does not fit")) << capture.all();
  EXPECT_TRUE(capture.contains("the command 'a_command_name_too_long_x' does not fit"));
  const auto& list = level.situations.situations;
  // A trigger text that does not fit disarms the situation instead of being shortened, as a
  // shortened text could match the wrong event.
  EXPECT_EQ(list[0].trigger, kEventNone);
  // Both commands that do not fit are left out whole, and the one after them is still loaded.
  ASSERT_EQ(list[1].commands.size(), 1u);
  EXPECT_STREQ(list[1].commands[0].c_str(), "finish_level_task");

  // An event's text over 39 characters is never posted, so nothing sees it empty.
  levelEvents().clear();
  // 39 + 1 = 40 characters is the first length refused; the 39 posted below is the longest that
  // fits.
  EXPECT_FALSE(postLevelEvent(kEventDialog, (text39 + "1").c_str()));
  EXPECT_TRUE(levelEvents().empty());
  EXPECT_TRUE(capture.contains("over 39 characters: not posted"));
  EXPECT_TRUE(postLevelEvent(kEventDialog, text39.c_str()));
  EXPECT_EQ(levelEvents().size(), 1u);
  // The event queue is shared between tests, so it is left empty for the next one.
  levelEvents().clear();
  EXPECT_STREQ(LevelEvent::constructNewObject(231).text.c_str(), "231");
}

TEST_F(SituationsTest, FinishingATaskOutsideTheThreeChangesNothing) {
  level.tasks[0].target = 5;
  // "3" and "-1" lie just outside the valid 0..2, and "x" must not be read as task 0. The command
  // returns true even so, and only the log tells of it.
  for (const char* text : {"3", "-1", "x"}) {
    EXPECT_TRUE(level.situations.runCommand("finish_level_task", text)) << text;
  }
  EXPECT_TRUE(capture.contains("names no task 0..2")) << capture.all();
  for (const LevelTask& task : level.tasks) EXPECT_EQ(task.progress, 0);
  EXPECT_TRUE(level.situations.runCommand("finish_level_task", "2"));
  EXPECT_EQ(level.tasks[2].progress, 1);
}

}  // namespace
}  // namespace orvu
