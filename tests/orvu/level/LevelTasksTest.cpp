// Tasks: the elements read into codes and targets, the task sound on crossing the
// target, the task check by kind, the building count and the quest rules over
// test objects.
#include <gtest/gtest.h>

#include <string>

#include "orvu/level/Level.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelUnit.h"
#include "support/GameDataTestSupport.h"
#include "support/LevelTestObjects.h"
#include "support/RecordingSound.h"

namespace orvu {
namespace {

using test::TestObject;

// The fixture stores the sound under this path and counts plays by it, so the two must stay the
// same string.
constexpr const char* kTaskSound = "sound/level_task_complette.ogg";

// Returns the object with its own type, so a test can set its flags once it is on the level.
template <typename T>
TestObject<T>* place(Level& level, const kavrion::Point& cell) {
  return test::placed<T>(level, cell);
}

// Loads the demo data, works out the index that task codes use for the hut and records the sounds,
// so tests can compare whole codes and count how often a target was reached.
class LevelTasksTest : public test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    putDemoData();
    ASSERT_TRUE(GameData::load()) << log();
    // Building types from the data are numbered from 3 in a task code, since 1 is the grove and 2
    // the altar. The loop turns the hut's position in the list into that number and needs the demo
    // data to hold a hut.
    hutIndex = 3;
    while (std::string(GameData::buildingTypeAt(static_cast<uint32_t>(hutIndex - 3))
                           ->descriptor.name.c_str()) != "hut") {
      ++hutIndex;
    }
    put(kTaskSound, "bytes");
    sound = test::RecordingSound::start();
    ASSERT_NE(sound, nullptr);
    // Loading may have written log lines. They are dropped so that a test can demand an empty log
    // after its own steps.
    kavrion::test::LogCapture::lines().clear();
  }
  void TearDown() override {
    test::RecordingSound::stop(sound);
    GameDataTest::TearDown();
  }

  // The task sounds the recording driver was asked to play.
  int32_t soundsPlayed() const { return sound->count(kTaskSound); }

  LevelTask read(const std::string& xml) {
    // The check is an EXPECT because an ASSERT returns without a value and cannot be used in a
    // function that returns a task.
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str())) << xml;
    LevelTask task;
    task.readXml(document.first_child());
    return task;
  }

  int32_t hutIndex = 0;
  test::RecordingSound* sound = nullptr;
};

TEST_F(LevelTasksTest, ElementsBecomeCodesAndTargets) {
  struct Case {
    const char* xml;
    int32_t code;
    int32_t target;
  };
  const int32_t hut = hutIndex;
  // The upper half of a code is the task's family and the lower half its kind; for buildings the
  // lower half is grade * 256 + index. A grove without a grade counts as grade 1: 0x30000 + 256 +
  // 1 = 0x30101. An unknown resource, quest or building name gives code 0 but keeps its count, an
  // unknown drop keeps its family with kind 0, and an unknown element loses both. Counts may be
  // hexadecimal, become 0 when unreadable and stop at INT32_MAX.
  const Case cases[] = {
      {R"(<resource_collect type="wood" count="120"/>)", 0x10001, 120},
      {R"(<resource type="food" count="  0x1F"/>)", 0x10000, 31},
      {R"(<resource_use type="rocks" count="-5"/>)", 0x20002, -5},
      {R"(<resource_use type="rocks" count="-0x10"/>)", 0x20002, -16},
      {R"(<building type="hut" grade="2" count="3"/>)", 0x30000 + 2 * 256 + hut, 3},
      {R"(<building type="hut" count="1"/>)", 0x30000 + 256 + hut, 1},
      {R"(<building type="grove" count="2"/>)", 0x30101, 2},
      {R"(<building type="altar" grade="2" count="1"/>)", 0x30202, 1},
      {R"(<quest type="skripted" count="2"/>)", 0x40015, 2},
      {R"(<quest type="chests"/>)", 0x40002, 0},
      {R"(<drop type="mana" count="4"/>)", 0x50005, 4},
      {R"(<drop type="no_such_thing" count="4"/>)", 0x50000, 4},  // kind 0
      {R"(<resource type="gold" count="7"/>)", 0, 7},             // never progresses
      {R"(<quest type="unknown_quest" count="3"/>)", 0, 3},
      {R"(<building type="castle" count="3"/>)", 0, 3},
      {R"(<mystery type="wood" count="9"/>)", 0, 0},  // the empty task
      {R"(<resource type="wood" count="many"/>)", 0x10001, 0},
      {R"(<resource type="wood"/>)", 0x10001, 0},
      {R"(<resource type="wood" count="99999999999"/>)", 0x10001, INT32_MAX},
      // What follows the name in the parsed text is no part of it.
      {R"(<resource used="no" type="wood" count="5"/>)", 0x10001, 5},
      {R"(<resource_collect used="no" type="wood" count="5"/>)", 0x10001, 5},
  };
  for (const Case& c : cases) {
    const LevelTask task = read(c.xml);
    EXPECT_EQ(task.code, c.code) << c.xml;
    EXPECT_EQ(task.target, c.target) << c.xml;
    EXPECT_EQ(task.progress, 0) << c.xml;
    // A freshly read task is marked as changed even though its progress is still 0.
    EXPECT_TRUE(task.changed) << c.xml;
  }
  // Unknown names and unreadable counts are accepted without a log line, unlike a grade out of
  // range.
  EXPECT_TRUE(capture_.lines().empty()) << log();
}

TEST_F(LevelTasksTest, ABuildingGradeOutside0To255IsClampedWithALogLine) {
  // The clamp protects the family bits: 255 * 256 = 0xFF00 still fits in the lower half, while a
  // grade of 256 would add 0x10000 and turn 0x30000 into the quest family 0x40000.
  EXPECT_EQ(read(R"(<building type="hut" grade="300" count="1"/>)").code,
            0x30000 + 255 * 256 + hutIndex);
  EXPECT_TRUE(logged("building grade 300 is outside 0..255")) << log();
  // A negative grade ends at 0, which leaves just the family and the hut's index.
  EXPECT_EQ(read(R"(<building type="hut" grade="-1" count="1"/>)").code, 0x30000 + hutIndex);
  EXPECT_TRUE(logged("building grade -1 is outside 0..255")) << log();
}

TEST_F(LevelTasksTest, TheSoundPlaysOnEveryCrossingFromBelow) {
  LevelTask task;
  task.code = 0x10000;
  task.target = 10;
  // A new task starts out changed, so the flag is lowered by hand to show that setProgress raises
  // it.
  task.changed = false;
  task.setProgress(5);
  EXPECT_TRUE(task.changed);
  EXPECT_EQ(soundsPlayed(), 0);
  // Reaching the target exactly is enough to count as met.
  task.setProgress(10);
  EXPECT_EQ(soundsPlayed(), 1);
  task.setProgress(12);  // already met
  EXPECT_EQ(soundsPlayed(), 1);
  // Falling below the target arms the sound again, so the next rise from 3 to 11 is a new
  // crossing.
  task.setProgress(3);
  task.setProgress(11);  // met again after falling back
  EXPECT_EQ(soundsPlayed(), 2);
  task.changed = false;
  // Setting the value it already has leaves the flag alone.
  task.setProgress(11);  // no change at all
  EXPECT_FALSE(task.changed);
}

TEST_F(LevelTasksTest, TheCheckFollowsStockAndSpendingAndCompletesOnlyWhilePlaying) {
  Level level;
  level.tasks[0] = read(R"(<resource type="wood" count="50"/>)");
  level.tasks[1] = read(R"(<resource_use type="food" count="30"/>)");
  // The third task stays empty: always met.
  level.stock[1] = 60;
  // checkTasks adds this amount to the progress and does not clear it, so two checks in a row book
  // it twice: 20, then 40.
  level.spentThisFrame[0] = 20;
  level.state = kLevelWaiting;
  // Progress and sounds work before play begins: wood passes its 50 and sounds, while food stands
  // at 20 of 30.
  level.checkTasks();
  EXPECT_EQ(level.tasks[0].progress, 60);
  EXPECT_EQ(level.tasks[1].progress, 20);
  EXPECT_EQ(soundsPlayed(), 1);
  level.state = kLevelPlaying;
  level.checkTasks();  // 40 spent: all three met
  EXPECT_EQ(level.tasks[1].progress, 40);
  EXPECT_EQ(level.state, kLevelCompleted);
  // The second sound belongs to the food task. Wood stayed at 60 and did not cross its target
  // again.
  EXPECT_EQ(soundsPlayed(), 2);

  Level waiting;
  waiting.tasks[0] = read(R"(<resource type="wood" count="5"/>)");
  waiting.stock[1] = 5;
  // All three tasks are met here, 5 of 5 wood and two empty ones, yet a level that is not playing
  // keeps its state.
  waiting.checkTasks();
  EXPECT_EQ(waiting.state, kLevelWaiting);
}

TEST_F(LevelTasksTest, TheBuildingCountSkipsWhatIsNotStandingAndReady) {
  Level level;
  // The huts share one cell, which does not matter because the count goes by type, grade and
  // flags.
  auto hut = [&](uint32_t grade) {
    auto* object = place<LevelHut>(level, {5, 5});
    object->typeName.assign("hut");
    object->grade = grade;
    return object;
  };
  hut(2);
  hut(3);
  hut(1);                     // too low
  hut(2)->destroyed = true;   // destroyed
  hut(2)->inFog = true;       // fogged
  hut(2)->hidden = true;      // flooded
  hut(2)->runningAction = 8;  // upgrading
  hut(2)->decoration = true;  // decorations count
  hut(2)->runningAction = 1;  // another action does not hold it back
  place<LevelConstruction>(level, {6, 6})->typeName.assign("bakery");
  // The code asks for huts of grade 2 or better. Counted are the plain grade 2 and grade 3 huts,
  // the decoration and the one running action 1. The low grade, the destroyed, fogged, hidden and
  // upgrading huts and the bakery drop out.
  EXPECT_EQ(level.countBuildingsForTask(0x30000 + 2 * 256 + hutIndex), 4);

  auto grove = [&](uint32_t grade) {
    auto* object = place<LevelGrove>(level, {7, 7});
    object->grade = grade;
    return object;
  };
  grove(1);
  grove(3);
  grove(2)->unreachable = true;
  grove(2)->running = true, grove(2)->runningAction = 1;
  grove(2)->decoration = true;
  // Code 0x30201 splits into the building family, grade 2 and index 1, the grove.
  EXPECT_EQ(level.countBuildingsForTask(0x30201), 2);
  EXPECT_EQ(level.countBuildingsForTask(0x30501), 0);  // grade 5 groves are never counted

  place<LevelAltar>(level, {8, 8});
  place<LevelAltar>(level, {8, 9})->destroyed = true;
  // Index 2 is the altar. Two were placed and the destroyed one is left out.
  EXPECT_EQ(level.countBuildingsForTask(0x30102), 1);
  EXPECT_EQ(level.countBuildingsForTask(0x30202), 0);  // an altar of grade 2 never progresses
}

TEST_F(LevelTasksTest, QuestTargetsAtLoadAndTheirProgress) {
  Level level;
  // The 99 in these three elements must not survive, since setQuestTargets replaces it with what
  // it finds on the level.
  level.tasks[0] = read(R"(<quest type="chop_trees" count="99"/>)");
  level.tasks[1] = read(R"(<quest type="build_all_places" count="99"/>)");
  level.tasks[2] = read(R"(<quest type="chests" count="99"/>)");
  auto* tree = place<LevelTree>(level, {3, 3});
  place<LevelTree>(level, {3, 4});
  place<LevelTree>(level, {3, 5})->chopped = true;
  place<LevelTree>(level, {3, 6})->decoration = true;  // not on the level
  auto* placeA = place<LevelConstructionPlace>(level, {4, 3});
  place<LevelConstructionPlace>(level, {4, 4});
  auto* chest = place<LevelChest>(level, {5, 3});
  auto* openChest = place<LevelChest>(level, {5, 4});
  openChest->open = true;
  openChest->pendingGain.entries.push_back({0, 5});  // its drops are still due
  // Lowered first, so that the flags checked further down can come from setQuestTargets alone.
  for (LevelTask& task : level.tasks) task.changed = false;
  level.setQuestTargets();
  // Of four trees the chopped one and the decoration do not count, which leaves 2.
  EXPECT_EQ(level.tasks[0].target, 2);
  EXPECT_EQ(level.tasks[1].target, 2);
  // The open chest is still part of the target because its gain has not been paid out.
  EXPECT_EQ(level.tasks[2].target, 2);
  EXPECT_TRUE(level.tasks[0].changed && level.tasks[1].changed && level.tasks[2].changed);

  level.state = kLevelPlaying;
  level.checkTasks();
  EXPECT_EQ(level.tasks[0].progress, 0);
  EXPECT_EQ(level.tasks[1].progress, 0);
  EXPECT_EQ(level.tasks[2].progress, 0);
  tree->chopped = true;
  placeA->decoration = true;
  chest->open = true;
  // A chest is done when it is open and has nothing pending. The first was opened with no gain
  // waiting, and emptying this list finishes the second, so both count.
  openChest->pendingGain.entries.clear();
  level.checkTasks();
  EXPECT_EQ(level.tasks[0].progress, 1);
  EXPECT_EQ(level.tasks[1].progress, 1);
  EXPECT_EQ(level.tasks[2].progress, 2);
  // Trees and building places stand at 1 of 2, so the finished chest task alone does not complete
  // the level.
  EXPECT_EQ(level.state, kLevelPlaying);
}

TEST_F(LevelTasksTest, WorkersObstaclesWaterAndTheScriptedQuest) {
  Level level;
  level.tasks[0] = read(R"(<quest type="rescue_workers" count="0"/>)");
  level.tasks[1] = read(R"(<quest type="remove_obstructions" count="0"/>)");
  level.tasks[2] = read(R"(<quest type="pump_out_water" count="5"/>)");
  for (int32_t i = 0; i < 3; ++i) level.addWorker(new LevelWorker(10 + i));
  // The target of the rescue quest is the number of workers who are not free at this moment, so
  // the states must be set before setQuestTargets runs.
  level.workers[0]->state = kWorkerIdle;  // free; the other two are parked
  auto* rock = place<LevelObstacle>(level, {2, 2});
  level.setQuestTargets();
  EXPECT_EQ(level.tasks[0].target, 2);
  EXPECT_EQ(level.tasks[1].target, 1);
  // The count of 5 from the element is replaced as well: without water there is nothing to pump
  // and the task is met from the start.
  EXPECT_EQ(level.tasks[2].target, 0);  // no water layer
  level.checkTasks();
  EXPECT_EQ(level.tasks[0].progress, 0);
  EXPECT_EQ(level.tasks[1].progress, 0);
  level.workers[1]->state = kWorkerIdle;
  rock->decoration = true;
  level.checkTasks();
  // One of the two parked workers is free now, so 2 - 1 = 1 is rescued.
  EXPECT_EQ(level.tasks[0].progress, 1);
  EXPECT_EQ(level.tasks[1].progress, 1);

  Level scripted;
  scripted.tasks[0] = read(R"(<quest type="skripted" count="1"/>)");
  scripted.state = kLevelPlaying;
  // Repeated checks leave a scripted task untouched; its progress comes from the script command
  // below.
  for (int32_t i = 0; i < 3; ++i) scripted.checkTasks();
  EXPECT_EQ(scripted.tasks[0].progress, 0);
  EXPECT_TRUE(scripted.situations.runCommand("finish_level_task", "0"));
  EXPECT_EQ(scripted.tasks[0].progress, 1);
  // The command raises the progress but completion is decided in the check, so one more call is
  // needed. The two empty tasks count as met.
  scripted.checkTasks();
  EXPECT_EQ(scripted.state, kLevelCompleted);
}

TEST_F(LevelTasksTest, SickWorkersAreNotFree) {
  // One free worker, one idle but sick, one parked.
  struct Case {
    const char* xml;
    int32_t target;    // after the level computed it
    int32_t progress;  // at the first check
  };
  // Collecting counts free workers, so the sick one is left out and progress is 1 with the given
  // target of 3. Rescuing takes its target from those not free, 3 - 1 = 2, and subtracts the
  // parked ones: 2 - 1 = 1, so the sick worker already counts as rescued.
  const Case cases[] = {
      {R"(<quest type="collect_units" count="3"/>)", 3, 1},
      {R"(<quest type="rescue_workers" count="0"/>)", 2, 1},  // two not free, one parked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    Level level;
    level.tasks[0] = read(c.xml);
    for (int32_t i = 0; i < 3; ++i) level.addWorker(new LevelWorker(10 + i));
    level.workers[0]->state = kWorkerIdle;
    level.workers[1]->state = kWorkerIdle;
    level.workers[1]->sick = true;
    // Confirms the setup before the quest rules are tried: of the two idle workers the sick one is
    // not free.
    ASSERT_EQ(level.freeWorkerCount(), 1);
    level.setQuestTargets();
    EXPECT_EQ(level.tasks[0].target, c.target);
    level.checkTasks();
    EXPECT_EQ(level.tasks[0].progress, c.progress);
  }
}

}  // namespace
}  // namespace orvu
