// The application frame under the system: the single-instance guard, the command
// line, the run loop and the order of the engine's start-up and shutdown steps.
#include <windows.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "kavrion/app/Settings.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/GameApplication.h"
#include "kavrion/os/CommandLine.h"
#include "kavrion/os/SingleInstanceGuard.h"

namespace kavrion {
namespace {

// Runs the instance guard, the argument splitter and the application against the real Windows
// mutexes, handles and process id. Guards that must collide are created inside this one process,
// and each test that takes a mutex uses a name of its own. RecordingApp appends its hook names to
// a vector owned by the test, which is then compared with the expected order. An application is
// registered globally while it lives, so tests scope it to see what its destructor clears.
TEST(SingleInstanceGuard, MutexNameCarriesTheProcessIdInUpperHex) {
  wchar_t out[64];
  ASSERT_TRUE(os::formatInstanceMutexName(L"orvu2", 0xABCDEF, out, 64));
  EXPECT_EQ(std::wstring(L"orvu2_0x00ABCDEF"), out);
  // The name is 5 + 3 + 8 = 16 characters, so with its terminator it needs 17: a room of 16 is
  // refused and 17 is just enough.
  EXPECT_FALSE(os::formatInstanceMutexName(L"orvu2", 1, out, 16));
  EXPECT_TRUE(os::formatInstanceMutexName(L"orvu2", 1, out, 17));
}

TEST(SingleInstanceGuard, SecondGuardOfTheNameFindsTheFirst) {
  os::SingleInstanceGuard first("kavrion_guard_test");
  ASSERT_TRUE(first.hasMutex());
  EXPECT_EQ(0u, first.getOtherProcessId());
  {
    os::SingleInstanceGuard second("kavrion_guard_test");
    EXPECT_FALSE(second.hasMutex());
    // Both guards live in this process, so the other id found is our own.
    EXPECT_EQ(GetCurrentProcessId(), second.getOtherProcessId());
  }
  // The name becomes free here, while first is still in scope; the third guard relies on that.
  first.close();
  os::SingleInstanceGuard third("kavrion_guard_test");
  EXPECT_TRUE(third.hasMutex());
}

TEST(SingleInstanceGuard, EmptyNameDisablesTheGuard) {
  for (const char* name : {"", static_cast<const char*>(nullptr)}) {
    os::SingleInstanceGuard guard(name);
    EXPECT_FALSE(guard.hasMutex());
    EXPECT_EQ(0u, guard.getOtherProcessId());
  }
}

// A handle closed twice would close whatever the system handed out in between.
TEST(SingleInstanceGuard, ClosesItsHandleExactlyOnce) {
  // Declared outside the block so that it can be checked after the guard's destructor has run as
  // well.
  HANDLE event = nullptr;
  {
    os::SingleInstanceGuard guard("kavrion_guard_close_test");
    ASSERT_TRUE(guard.hasMutex());
    guard.close();
    EXPECT_FALSE(guard.hasMutex());
    // Created right after the close, when the system is likely to hand out the same handle value
    // again. A guard that kept the old value would then close this event.
    event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, event);
    guard.close();
  }
  DWORD flags = 0;
  // Fails if the second close or the destructor closed the event.
  EXPECT_TRUE(GetHandleInformation(event, &flags));
  CloseHandle(event);
}

TEST(CommandLine, SplitsIntoUtf8Arguments) {
  int32_t argc = 0;
  char** argv = nullptr;
  ASSERT_TRUE(os::getCommandLineArgs(argc, argv));
  ASSERT_GE(argc, 1);
  EXPECT_NE(nullptr, argv[0]);
  // Tied to the name of the test executable: renaming that target breaks this check.
  EXPECT_NE(std::string::npos, std::string(argv[0]).find("kavrion_app_application_tests"));
  EXPECT_EQ(nullptr, argv[argc]);
  os::releaseCommandLineArgs(argc, argv);
}

// Records the hooks and the loop; stops after kFrames frames.
class RecordingApp : public game::Application {
 public:
  static constexpr int kFrames = 20;
  RecordingApp(const char* name, std::vector<std::string>& steps)
      : Application({nullptr, nullptr, nullptr, name}), steps_(steps) {}
  // Recorded before the base call, so the step shows even when the base refuses to start.
  bool init() override {
    steps_.push_back("init");
    return Application::init();
  }
  bool frame() override {
    steps_.push_back("frame");
    // Counts first, then compares: calls 1 to 19 return true and call 20 returns false, which
    // gives exactly 20 recorded frames.
    return ++frames_ < kFrames;
  }
  bool shutdown() override {
    steps_.push_back("shutdown");
    return Application::shutdown();
  }
  void setDefaultSettings() override {
    steps_.push_back("defaults");
    app::settings::set("key", "default");
  }
  // Records the value as well as the step, which proves that the defaults were already in the
  // store when this hook ran.
  void loadSettings() override {
    steps_.push_back("load");
    const String* value = app::settings::getValue("key");
    steps_.push_back(value ? value->c_str() : "none");
  }
  void afterSettingsLoaded() override { steps_.push_back("loaded"); }
  void afterEngineInit() override {
    steps_.push_back("engine");
    // Read in this hook, so the generator must have been seeded by the time it is called.
    seed = random::getSeed();
  }
  uint32_t seed = 0;

 private:
  std::vector<std::string>& steps_;
  int frames_ = 0;
};

double seconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return double(now.QuadPart) / double(frequency.QuadPart);
}

TEST(GameApplication, RunsHooksThenFramesWithASleepThenShutdown) {
  std::vector<std::string> steps;
  {
    RecordingApp app("", steps);
    EXPECT_EQ(&app, app::getApplication());
    double start = seconds();
    uint32_t before = uint32_t(std::time(nullptr));
    EXPECT_TRUE(app.run());
    double elapsed = seconds() - start;
    // Seeded from the local time, told apart from a start in the same second by the
    // process id.
    uint32_t seedTime = app.seed ^ uint32_t(GetCurrentProcessId());
    EXPECT_GE(seedTime, before);
    EXPECT_LE(seedTime, uint32_t(std::time(nullptr)));
    EXPECT_EQ(0, app.exitCode);
    // A sleep of at least 1 ms between two frames.
    EXPECT_GE(elapsed, (RecordingApp::kFrames - 1) * 0.001);
  }
  EXPECT_EQ(nullptr, app::getApplication());
  // The fourth entry, "default", is the value loadSettings read, not a hook.
  std::vector<std::string> expected = {"init", "defaults", "load", "default", "loaded", "engine"};
  expected.insert(expected.end(), RecordingApp::kFrames, "frame");
  expected.push_back("shutdown");
  EXPECT_EQ(expected, steps);
}

void ownCrash(const char*) {}

// Inherits the constructor so that a test can pass its own callbacks; RecordingApp passes null for
// them.
struct PlainApp : game::Application {
  using Application::Application;
  bool frame() override { return false; }
};

TEST(GameApplication, NullCallbacksSelectTheEngineBoxesUntilDestruction) {
  {
    std::vector<std::string> steps;
    RecordingApp app("", steps);
    EXPECT_EQ(&app::defaultAssertCallback, app::getAssertCallback());
    EXPECT_EQ(&app::defaultCrashCallback, app::getCrashCallback());
  }
  EXPECT_EQ(nullptr, app::getAssertCallback());
  EXPECT_EQ(nullptr, app::getCrashCallback());
  {
    PlainApp app({nullptr, ownCrash, nullptr, ""});
    EXPECT_EQ(&ownCrash, app::getCrashCallback());
  }
}

// The guard held here makes the base init refuse. The recorded "init" comes from the override
// before that call, and a refused start runs neither frames nor shutdown.
TEST(GameApplication, AnotherInstanceStopsInitBeforeAnyHook) {
  os::SingleInstanceGuard other("kavrion_app_instance_test");
  ASSERT_TRUE(other.hasMutex());
  std::vector<std::string> steps;
  RecordingApp app("kavrion_app_instance_test", steps);
  EXPECT_FALSE(app.run());
  EXPECT_EQ((std::vector<std::string>{"init"}), steps);
}

}  // namespace
}  // namespace kavrion
