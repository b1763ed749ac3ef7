// orvu2level: the game started at the loading screen of a level the test chooses,
// for the level's end-to-end runs and the soak (tools/e2e/level_e2e.py).
//
//   orvu2level <level file> [--mount <folder>] [--soak] [--solve] [--scripts <folder>]
//              [--frames N] [--video stub] [--seed N]
//   orvu2level campaign --solve [--scripts <folder>] [--pass levels/lvl06.xml,...]
//                           [--video stub]
//                                              (every level in the map's order)
//   orvu2level comics/lvl00.xml | credits     (a comics, or the credits, at once)
//   orvu2level map [--gain N]                  (the world map at once)
//   orvu2level menu [--village-steps N]        (the game's own way: logos, main menu)
//
// "--village-steps N" gives the main menu's village N more steps of the frame's
// longest step in every frame, so that minutes of its time pass in seconds; the
// entry logs "orvu2level: village S s" for each minute of those steps.
// "--gain N" gives the current user artefact N as a level's stock would: owned,
// counted as new and the profile changed.
// "--seed N" seeds the global generator with N as each level is made, so that
// what a level draws while it loads (a stockade's look) is the same in every run
// and a golden image can show it.
// "--video stub" starts the video on the driver that draws nothing (the window
// stays black), with a plain device's capabilities: the soak then counts the
// game's memory alone.
// The level file is one of the game's ("levels/lvl00.xml") or one that the
// mounted folder adds ("levels/lvl99.xml"); the folder is mounted over the game's
// packages, and its levels may place the test object kinds "test_workshop" and
// "test_field" (a self-worked storehouse with its own flood). The
// game's own command line ("--frames") works as in orvu2game. With "--soak" the
// level starts again whenever it has ended, and the process's private memory is
// logged every ten seconds ("orvu2level: private bytes N after S s").
//
// With "--solve" the level's player is the solver (tests/support/LevelSolver.h):
// a fake mouse in the input settings moves the game's pointer and clicks, so its
// orders go the player's way (the level screen, its route and context menu, the
// dialog lines, the end windows' buttons). Each frame advances 0.04 s of game time
// whatever the clock says, four frames run in each turn of the program's loop and
// one frame in 100 is drawn (the rest only move the game), so a level plays many
// times faster than it would be seen. "--scripts" names the folder of the play
// scripts the level tool writes (lvlNN.play): a level with one has the solver give
// its orders first.
// After the level it logs its result and ends on the world map. With "campaign"
// the solver starts on the world map as a new player and goes on from it as a
// player would: once the flag stands still and no dialog line shows it clicks the
// start button, and it clicks its way through the chapters' comics. A level named
// by "--pass" is not played, and one the solver does not finish within its play
// time (and a minute) is left; after either the map opens nothing, so the next
// level of the list starts at once. The run ends when every level is done or
// left. The lines for a harness to replay or judge:
//   orvu2level: solver on level I levels/lvlNN.xml
//   orvu2level: play script levels/lvlNN.xml K orders      (when it has one)
//   orvu2level: order T s C,R TYPE action A at X,Y
//       the order given at game time T (seconds since the solver began the level)
//       on the object at cell C,R (TYPE its class) for the action bit A, by a
//       click at view point X,Y; the action's button in the ring the click opens
//       follows (none when the object offers that one action alone)
//   orvu2level: solved I levels/lvlNN.xml game T s used U s play P s gold G s grade R tasks M/N
//       wall W s of X s
//       at state 6 (done): T the solver's game time to the end windows, U the
//       level's time used, P the play time, G the gold time, R the grade, M of
//       the N tasks met; W the clock's seconds of the solver's play, X of all
//       since the last level's end (the map and the loading too)
// (the harness's own lines below are left out while the solver plays).
//   orvu2level: solver stuck on level I after T s        (no end within the bound)
//   orvu2level: passed I levels/lvlNN.xml                 (named by "--pass")
//   orvu2level: level I started past the map              (after one left undone)
//   orvu2level: solver answers a message box              (its OK, or its No)
//   orvu2level: private bytes N after level I             (on the map after each, faded in
//       and the figure steady, no frame drawn since the level ended)
//   orvu2level: textures T of B bytes after level I        (what the textures manager
//       holds then: T textures of B bytes at their top levels)
//   orvu2level: campaign done K levels                    (the run's last line)
//
// For the harness it logs, as "orvu2level: ..." lines, what changes on the level
// screen: the level state, the stock, every object with its cell, screen point and
// shown actions (again whenever the set or an object's actions change), the
// running actions, whether the level is busy with it, the free workers, how many
// objects the scripts keep locked ("locked 9"), the hovered
// object and every new drop's landing point, the context menu opening and
// closing, the pointer wherever it moves, the tutorial arrow's aim and view point
// (or that it is gone), every drop flight's start and landing, the hover
// tooltip's title, text, cost row, place and size (or that it is hidden), the
// completion banner's start and end, every fireworks rocket's launch point, each
// task's progress of its target ("tasks 1/2 0/1 1/1") and the done level's result
// record. On the world map it logs the pointer and the tutorial arrow's aim (screen
// pixels) likewise. Of the level's enemies it logs, whenever that changes, how
// many ghosts there are ("ghosts 2"), each ghost's state, lives and cell, with the view point of its middle while it
// attacks ("ghost 0 state 2 lives 20 cell 9,12 at 512,300"), each statue's flash
// starting, with the view point where its bolt lands, and ending ("flash 12,17 on
// at 600,310"), and each soldier's state and cell ("soldier 1 state 0 cell 14,16").
// Of the buildings' problems it logs each state change, with the view point of the
// button while it waits for its click ("problem 19,12 state 2 at 640,280").
// Of a quest staff it logs its charge and whether its beam shines, with the beam's
// view point while it does ("staff 9,12 charge 10 beam on at 560,210"). While a
// beam shines a frame advances at most 0.01 s of game time: the beam's second
// then lasts a hundred frames, long enough for a screenshot of it on a loaded
// machine.
#include <windows.h>  // the soak reads the process's private memory
// psapi.h needs windows.h first.
#include <psapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/input/Input.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/os/Clock.h"
#include "kavrion/os/CommandLine.h"
#include "kavrion/os/Os.h"
#include "kavrion/video/DriverStub.h"
#include "kavrion/video/TexturesManager.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/ViewConversion.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/app/GameApp.h"
#include "orvu/app/GameContext.h"
#include "orvu/app/TestWorkshop.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/data/LevelStatistics.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/MainMenu.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/WorldMap.h"
#include "orvu/frontend/WorldMapUI.h"
#include "orvu/hud/DropVolumeShower.h"
#include "orvu/hud/FireworksShow.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/hud/TaskPanel.h"
#include "orvu/hud/Tooltip.h"
#include "orvu/hud/TutorialPointer.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/objects/LevelBuildingProblem.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelOrvu.h"
#include "orvu/objects/LevelQuestStaff.h"
#include "orvu/objects/LevelSoldier.h"
#include "support/LevelSolver.h"

namespace {

using kavrion::game::strategy::LevelObject;

LevelObject::FactoryCallback g_gameFactory = nullptr;

LevelObject* entryFactory(const pugi::xml_node& node) {
  if (LevelObject* made = orvu::test::TestWorkshop::createFromXml(node)) return made;
  if (LevelObject* made = orvu::test::TestField::createFromXml(node)) return made;
  return g_gameFactory ? g_gameFactory(node) : nullptr;
}

// "result grade G score S booster B counters C1 .. C14": the record the profile
// and the achievements take from a done level, the counters in their order.
void logResult(const orvu::LevelStatistics& result) {
  const int32_t counters[] = {result.placeBuildings, result.arables,        result.quarries,
                              result.groves,          result.marketDeals,    result.templesRepaired,
                              result.workersAtEnd,    result.ghostsBanished, result.treesCut,
                              result.stoneDams,       result.lakesUsed,      result.chestsOpened,
                              result.bridgesRepaired, result.repairs};
  std::string line = "result grade " + std::to_string(result.grade) + " score " +
                     std::to_string(result.totalScore) + " booster " +
                     (result.boosterUsed ? "1" : "0") + " counters";
  for (int32_t c : counters) line += " " + std::to_string(c);
  kavrion::log("orvu2level: %s", line.c_str());
}

// "--video stub": the driver that draws nothing, with the capabilities of a plain
// device (two stages, 2048-pixel textures, no shaders), so that a long run measures
// what the game holds; a real device's driver compiles and keeps code of its own for
// each new way of drawing the levels bring.
kavrion::video::IDriver* makeStubVideo(const kavrion::video::Settings&) {
  kavrion::video::IDriver* driver = kavrion::video::createDriverStub();
  kavrion::video::Caps& caps = kavrion::video::capsRecord();
  caps.textureStages = 2;
  caps.maxTextureWidth = caps.maxTextureHeight = 2048;
  caps.maxPointSize = 64.0f;
  return driver;
}
const kavrion::video::DriverCandidate kStubVideo[] = {{"stub", makeStubVideo}};

// The process's private bytes; 0 when the system does not tell.
unsigned long privateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(),
                            reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return 0;
  }
  // Wine leaves PrivateUsage 0; the commit charge is the same figure on Windows.
  return static_cast<unsigned long>(counters.PrivateUsage ? counters.PrivateUsage
                                                          : counters.PagefileUsage);
}

// The window point the game reads back as the view point (the view may be
// stretched over the window); a point far outside stays as it is.
kavrion::Point toWindow(const kavrion::Point& view) {
  int32_t screenWidth = 0, screenHeight = 0, viewWidth = 0, viewHeight = 0;
  kavrion::video::getScreenSize(screenWidth, screenHeight);
  kavrion::video::getViewSize(viewWidth, viewHeight);
  if (view.x < 0 || view.y < 0 || viewWidth <= 0 || viewHeight <= 0) return view;
  const kavrion::Point guess{
      static_cast<int32_t>((int64_t(view.x) * screenWidth + viewWidth - 1) / viewWidth),
      static_cast<int32_t>((int64_t(view.y) * screenHeight + viewHeight - 1) / viewHeight)};
  for (int32_t dy : {0, -1, 1}) {
    for (int32_t dx : {0, -1, 1}) {
      const kavrion::Point at{guess.x + dx, guess.y + dy};
      if (kavrion::video::windowToView(at) == view) return at;
    }
  }
  return guess;
}

// What the harness has been told of the level, to log only what changed.
struct LevelWatch {
  const orvu::Level* level = nullptr;
  int32_t state = -1;
  std::string stock;
  std::string tasks;
  std::vector<std::string> objects;
  std::vector<const void*> drops;
  const orvu::GameLevelObject* hover = nullptr;
  int32_t freeWorkers = -1;
  int32_t lockedCount = -1;

  void look(const orvu::Level& now) {
    if (&now != level) {
      *this = LevelWatch();
      level = &now;
    }
    if (now.state != state) {
      state = now.state;
      kavrion::log("orvu2level: state %d", state);
      if (state == orvu::kLevelDone) logResult(now.statistics);
    }
    std::string amounts;
    for (int32_t kind = 0; kind < orvu::Level::kResourceKinds; ++kind) {
      if (now.stock[kind] == 0) continue;
      amounts += " " + std::to_string(kind) + "=" + std::to_string(now.stock[kind]);
    }
    if (amounts != stock) {
      stock = amounts;
      kavrion::log("orvu2level: stock%s", stock.c_str());
    }
    std::string progress;
    for (const orvu::LevelTask& task : now.tasks) {
      if (task.code == 0) continue;  // the empty task
      progress += " " + std::to_string(task.progress) + "/" + std::to_string(task.target);
    }
    if (progress != tasks) {
      tasks = progress;
      kavrion::log("orvu2level: tasks%s", tasks.c_str());
    }
    // One line per object: the debugger output keeps only so much of a line.
    std::vector<std::string> list;
    for (orvu::GameLevelObject* object : now.objects) {
      const kavrion::video::Sprite* sprite = object->mainSprite;
      list.push_back("object " + std::to_string(object->cell.x) + "," +
                     std::to_string(object->cell.y) + " at " +
                     std::to_string(sprite ? sprite->positionX : 0) + "," +
                     std::to_string(sprite ? sprite->positionY : 0) + " actions " +
                     std::to_string(object->getShownActions()) + " running " +
                     std::to_string(object->running ? object->runningAction : 0) + " busy " +
                     std::to_string(now.isObjectBusy(object) ? 1 : 0));
    }
    if (list != objects) {
      objects = list;
      kavrion::log("orvu2level: objects %u", static_cast<uint32_t>(list.size()));
      for (const std::string& line : list) kavrion::log("orvu2level: %s", line.c_str());
    }
    const int32_t free = now.freeWorkerCount();
    if (free != freeWorkers) {
      freeWorkers = free;
      kavrion::log("orvu2level: free workers %d", free);
    }
    // "locked N": how many objects the level's scripts keep from the player.
    const auto locks = static_cast<int32_t>(now.lockedObjects.size());
    if (locks != lockedCount) {
      lockedCount = locks;
      kavrion::log("orvu2level: locked %d", locks);
    }
    const orvu::GameLevelObject* hovered = now.hoveredObject;
    if (hovered != hover) {
      hover = hovered;
      if (hovered) {
        kavrion::log("orvu2level: hover %d,%d", hovered->cell.x, hovered->cell.y);
      } else {
        kavrion::log("orvu2level: hover none");
      }
    }
    std::vector<const void*> seen;
    for (const kavrion::game::strategy::LevelDrop* drop : now.drops) {
      seen.push_back(drop);
      bool known = false;
      for (const void* old : drops) known = known || old == drop;
      if (!known) {
        kavrion::log("orvu2level: drop %d of %d at %d,%d", drop->resource.amount,
                     drop->resource.kind, drop->position.x, drop->position.y);
      }
    }
    drops = seen;
  }
};

class LevelEntryApp : public orvu::GameApp {
 public:
  bool frame() override {
    bool going = true;
    // The solver's frames go a few to each turn of the run loop, which sleeps
    // between its turns.
    for (int32_t step = 1; solve_ && going && step < kSolverStepsPerTurn; ++step) {
      solveStep();
      going = GameApp::frame();
    }
    if (solve_ && going) solveStep();
    going = going && GameApp::frame();
    const orvu::GameContext& ctx = orvu::gameContext();
    const bool onLevel = orvu::levelContext().level && ctx.currentScreen == orvu::kScreenLevel;
    const bool onMap = ctx.currentScreen == orvu::kScreenWorldMap;
    if (!onLevel) beaming_ = false;
    // The solver's run logs its own lines: the harness's would only slow it down.
    if ((onLevel || onMap) && !solve_) {
      const kavrion::Point pointer = orvu::cursorViewPosition();
      if (pointer.x != pointer_.x || pointer.y != pointer_.y) {
        pointer_ = pointer;
        kavrion::log("orvu2level: pointer %d,%d", pointer.x, pointer.y);
      }
    }
    if (onMap && !solve_) lookAtTutorial({0, 0});
    if (onLevel && !solve_) {
      watch_.look(*orvu::levelContext().level);
      const bool open = orvu::hudContext().contextMenu && orvu::hudContext().contextMenu->object;
      if (open != menuOpen_) {
        menuOpen_ = open;
        kavrion::log("orvu2level: menu %s", open ? "open" : "closed");
      }
      lookAtTutorial(orvu::levelContext().level->camera.getViewOrigin());
      lookAtFlights();
      lookAtTooltip();
      lookAtCompletion(*orvu::levelContext().level);
      lookAtEnemies(*orvu::levelContext().level);
      lookAtProblems(*orvu::levelContext().level);
      lookAtStaffs(*orvu::levelContext().level);
    }
    if (soak_) soakStep();
    if (villageSteps_ > 0) stepVillage();
    return going;
  }

  bool init() override {
    // The solver's mouse goes into the input settings as the devices start.
    for (int32_t i = 2; i < argc; ++i) {
      solve_ = solve_ || std::strcmp(argv[i], "--solve") == 0;
      if (i + 1 < argc && std::strcmp(argv[i], "--video") == 0 &&
          std::strcmp(argv[i + 1], "stub") == 0) {
        kavrion::video::setDriverCandidates(kStubVideo, 1);
      }
    }
    if (!GameApp::init()) return false;
    const char* level = argc > 1 ? argv[1] : "";
    for (int32_t i = 2; i < argc; ++i) {
      if (i + 1 < argc && std::strcmp(argv[i], "--mount") == 0) mount(argv[i + 1]);
      if (std::strcmp(argv[i], "--soak") == 0) soak_ = true;
      if (i + 1 < argc && std::strcmp(argv[i], "--pass") == 0) passed_ = argv[i + 1];
      if (i + 1 < argc && std::strcmp(argv[i], "--scripts") == 0) scripts_ = argv[i + 1];
      if (i + 1 < argc && std::strcmp(argv[i], "--gain") == 0) gain(std::atoi(argv[i + 1]));
      if (i + 1 < argc && std::strcmp(argv[i], "--seed") == 0) {
        seed_ = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        seeded_ = true;
      }
    }
    started_ = kavrion::os::getTimeMs();
    lastEndMs_ = started_;
    // The main menu names a first user after the account; the entry skips it.
    if (orvu::profileStore().hasNoNamedUser() && orvu::profileStore().userCount() > 0) {
      kavrion::String account;
      if (kavrion::os::getUserName(account)) {
        orvu::profileStore().userAt(0).setName(account.c_str());
      }
    }
    g_gameFactory = LevelObject::getFactoryCallback();
    LevelObject::setFactoryCallback(entryFactory);
    if (startMetaScreen(level)) return true;
    scanLevelFiles();
    const orvu::GameContext& ctx = orvu::gameContext();
    if (solve_ && std::strcmp(level, "campaign") == 0 && ctx.levelFiles.count() > 0) {
      kavrion::log("%s: the campaign, %u levels", "LevelEntryApp::init", ctx.levelFiles.count());
      campaign_ = true;
      left_.assign(ctx.levelFiles.count(), false);
      // A new player's way in: the map opens the first level.
      showWorldMap();
      return true;
    }
    for (uint32_t k = 0; k < ctx.levelFiles.count(); ++k) {
      if (std::strcmp(ctx.levelFiles[k].c_str(), level) == 0) {
        kavrion::log("%s: level '%s', index %u", "LevelEntryApp::init", level, k);
        levelIndex_ = static_cast<int32_t>(k);
        return startLevel(levelIndex_);
      }
    }
    kavrion::log("%s: no level '%s'", "LevelEntryApp::init", level);
    shutdown();
    exitCode = 2;
    return false;
  }

  // The comics of that file, the credits or the world map in place of a level;
  // false for a level.
  bool startMetaScreen(const char* name) {
    orvu::GameContext& ctx = orvu::gameContext();
    if (std::strcmp(name, "credits") == 0) {
      showCredits();
      return true;
    }
    if (std::strcmp(name, "map") == 0) {
      showWorldMap();
      return true;
    }
    if (std::strcmp(name, "menu") == 0) return startMenu();
    if (std::strncmp(name, "comics/", 7) != 0) return false;
    scanComicsFiles();
    for (uint32_t k = 0; k < ctx.comicsFiles.count(); ++k) {
      if (std::strcmp(ctx.comicsFiles[k].c_str(), name) != 0) continue;
      kavrion::log("%s: comics '%s'", "LevelEntryApp::init", name);
      ctx.nextComicsFile = &ctx.comicsFiles[k];
      ctx.requestedScreen = orvu::kScreenComics;
      return true;
    }
    return false;
  }

  void gain(int32_t artefact) {
    if (artefact < 0 || artefact >= orvu::UserProfile::kArtefactCount) return;
    if (orvu::profileStore().userCount() == 0) return;
    orvu::UserProfile& user = orvu::profileStore().currentUser();
    if (user.owned[artefact]) return;
    user.owned[artefact] = 1;
    ++user.newArtefacts;
    user.changed = 1;
    kavrion::log("%s: artefact %d gained", "LevelEntryApp::gain", artefact);
  }

  bool shutdown() override {
    const bool done = GameApp::shutdown();
    if (folder_) {
      kavrion::filesystem::removeProvider(folder_);
      delete folder_;
      folder_ = nullptr;
    }
    return done;
  }

 protected:
  void adjustInputSettings(kavrion::input::Settings& settings) override {
    if (solve_) settings.mouseDriver = &mouse_;
  }
  orvu::Level* makeLevel() override {
    if (seeded_) kavrion::random::setSeed(seed_);
    return GameApp::makeLevel();
  }
  float frameStep(float measured) override {
    if (solve_) return orvu::test::LevelSolver::kFrame;
    return beaming_ ? std::min(measured, kBeamFrameStep) : measured;
  }
  bool drawsFrame() override {
    if (!solve_) return true;
    // The map waits undrawn for the figure after a level (onMap).
    if (solved_ + stuck_ > memoryLogs_ &&
        orvu::gameContext().currentScreen == orvu::kScreenWorldMap) {
      return false;
    }
    return ++solverFrames_ % kSolverDrawEvery == 0;
  }

 private:
  // --- the main menu's village run faster (campaign_e2e.py) ---
  // The start's own screens follow; true.
  bool startMenu() {
    for (int32_t i = 2; i + 1 < argc; ++i) {
      if (std::strcmp(argv[i], "--village-steps") == 0) villageSteps_ = std::atoi(argv[i + 1]);
    }
    return true;
  }
  // The extra steps go through the menu's own scene update, with the step the frame
  // never exceeds; the menu's pictures and the buttons keep the wall clock.
  void stepVillage() {
    const orvu::MainMenu* menu = orvu::frontendContext().mainMenu;
    if (orvu::gameContext().currentScreen != orvu::kScreenMainMenu || !menu || !menu->scene) {
      return;
    }
    for (int32_t k = 0; k < villageSteps_; ++k) {
      orvu::MainMenu::updateScene(*menu->scene, kMaxFrameStep);
    }
    villageSeconds_ += static_cast<float>(villageSteps_) * kMaxFrameStep;
    const int32_t minutes = static_cast<int32_t>(villageSeconds_ / 60.0f);
    if (minutes <= villageMinutes_) return;
    villageMinutes_ = minutes;
    kavrion::log("orvu2level: village %d s", minutes * 60);
  }
  int32_t villageSteps_ = 0;
  float villageSeconds_ = 0.0f;
  int32_t villageMinutes_ = 0;
  // --- end of the village's block ---
  using Move = orvu::test::LevelSolver::Move;
  static constexpr uint32_t kSolverDrawEvery = 100;
  static constexpr int32_t kSolverStepsPerTurn = 4;
  static constexpr float kClickPause = 0.5f;  // between clicks on the map and the comics

  // The pointer for this frame from the solver, on the level, the map or the
  // comics; moved and clicked through the fake mouse before the frame runs.
  void solveStep() {
    const orvu::GameContext& ctx = orvu::gameContext();
    const bool settled = ctx.currentScreen == ctx.requestedScreen;
    Move move;
    sinceClick_ += orvu::test::LevelSolver::kFrame;
    if (boxButton(&move.view)) {
      // A notice (a save that failed) waits for its button before anything moves.
      move.click = clickDue();
      if (move.click) kavrion::log("orvu2level: solver answers a message box");
    } else if (ctx.currentScreen == orvu::kScreenLevel && orvu::levelContext().level &&
               orvu::hudContext().contextMenu) {
      move = solveLevel(*orvu::levelContext().level);
    } else {
      solver_.reset();
      if (settled && ctx.currentScreen == orvu::kScreenWorldMap) move = onMap();
      if (settled && ctx.currentScreen == orvu::kScreenComics) move.click = clickDue();
    }
    const kavrion::Point window = toWindow(move.view);
    kavrion::input::mouse::setOutsideWindow(false);
    kavrion::input::mouse::move(window);
    kavrion::input::mergePointer(0.0f);
    if (move.click) {
      kavrion::input::mouse::pushButtonEvent(0, kavrion::input::mouse::kPressed);
      kavrion::input::mouse::pushButtonEvent(0, kavrion::input::mouse::kReleased);
    }
  }

  // The middle of the message box's OK button (No where it asks), while it shows.
  static bool boxButton(kavrion::Point* view) {
    orvu::MessageBoxW* box = orvu::frontendContext().messageBox;
    if (!box || !box->isVisible()) return false;
    for (const char* name : {"mb_btn_ok", "mb_btn_no"}) {
      kavrion::ui::Widget* button = box->findChild(name);
      if (!button || !button->isVisible()) continue;
      const kavrion::Point corner = button->getAbsolutePosition();
      *view = {corner.x + button->width / 2, corner.y + button->height / 2};
      return true;
    }
    return false;
  }

  bool clickDue() {
    if (sinceClick_ < kClickPause) return false;
    sinceClick_ = 0.0f;
    return true;
  }

  static int32_t currentIndex() {
    return orvu::profileStore().userCount() > 0 ? orvu::profileStore().currentUser().currentLevel
                                                : 0;
  }
  static const char* levelFile(int32_t index) {
    const orvu::GameContext& ctx = orvu::gameContext();
    return index >= 0 && static_cast<uint32_t>(index) < ctx.levelFiles.count()
               ? ctx.levelFiles[static_cast<uint32_t>(index)].c_str()
               : "";
  }

  // The level's play script from the scripts folder, when it has one.
  void followScript(const std::string& file) {
    if (scripts_.empty()) return;
    std::vector<orvu::test::LevelSolver::ScriptOrder> orders;
    if (!orvu::test::LevelSolver::readScript(scripts_, file, &orders)) {
      kavrion::log("orvu2level: the play script of %s is refused", file.c_str());
    }
    if (orders.empty()) return;
    kavrion::log("orvu2level: play script %s %u orders", file.c_str(),
                 static_cast<unsigned>(orders.size()));
    solver_->follow(std::move(orders));
  }

  Move solveLevel(orvu::Level& level) {
    const int32_t index = currentIndex();
    if (!solver_) {
      solver_ = std::make_unique<orvu::test::LevelSolver>(level, *orvu::hudContext().contextMenu);
      loggedOrders_ = 0;
      solvedLogged_ = false;
      endedAt_ = -1.0f;
      playStartedMs_ = kavrion::os::getTimeMs();
      kavrion::log("orvu2level: solver on level %d %s", index, levelFile(index));
      followScript(levelFile(index));
    }
    const Move move = solver_->choose(orvu::test::LevelSolver::kFrame);
    for (; loggedOrders_ < solver_->orders.size(); ++loggedOrders_) {
      kavrion::log("orvu2level: %s", solver_->orders[loggedOrders_].c_str());
    }
    if (solver_->ended() && endedAt_ < 0.0f) endedAt_ = solver_->time();
    if (level.state == orvu::kLevelDone && !solvedLogged_) {
      solvedLogged_ = true;
      ++solved_;
      logSolved(level, index);
    }
    // Past the play time the solver is not going to win it: the run goes on
    // without it (the map opens nothing for it).
    if (!solvedLogged_ && endedAt_ < 0.0f &&
        solver_->time() > level.settings.playtime + kStuckMargin) {
      kavrion::log("orvu2level: solver stuck on level %d after %.0f s", index, solver_->time());
      solvedLogged_ = true;
      ++stuck_;
      if (campaign_ && static_cast<size_t>(index) < left_.size()) left_[index] = true;
      if (campaign_) {
        showWorldMap();
      } else {
        finish(index);
      }
    }
    return move;
  }

  static double seconds(uint32_t ms) { return ms / 1000.0; }
  void logSolved(const orvu::Level& level, int32_t index) {
    const uint32_t now = kavrion::os::getTimeMs();
    int32_t met = 0, counted = 0;
    for (const orvu::LevelTask& task : level.tasks) {
      if (task.code == 0) continue;  // the empty task
      ++counted;
      met += task.isMet() ? 1 : 0;
    }
    kavrion::log(
        "orvu2level: solved %d %s game %.1f s used %.1f s play %.0f s gold %.0f s grade %d tasks "
        "%d/%d wall %.1f s of %.1f s",
        index, levelFile(index), endedAt_, level.statistics.timeUsed, level.settings.playtime,
        level.settings.goldtime * level.settings.playtime, level.statistics.grade, met, counted,
        seconds(now - playStartedMs_), seconds(now - lastEndMs_));
    lastEndMs_ = now;
  }

  // On the world map: a single level's run ends; the campaign clicks the lines
  // of a dialog away and, once the flag stands still, starts its level, unless
  // that one is done (the map opened none).
  Move onMap() {
    Move move;
    const orvu::WorldMap* map = orvu::frontendContext().worldMap;
    if (!campaign_ || !map || !map->ui || orvu::profileStore().userCount() == 0) {
      finish(currentIndex());
      return move;
    }
    const int32_t done = currentIndex();
    if (orvu::Level::isDialogShown()) {
      move.click = clickDue();
      return move;
    }
    if (map->flag.isHopping()) return move;
    // Once the map has faded in the screen change has taken every picture off the
    // device that the fade-in did not draw, and the map draws none until the figure is
    // read (drawsFrame): it is the same after every level, whichever frames were drawn.
    if (solved_ + stuck_ > memoryLogs_) {
      const orvu::ScreenFade* fade = orvu::gameContext().fade;
      if (fade && (fade->speed > 0.0f || !fade->isDone())) return move;
      // The device frees what left it a few frames later: the figure once it holds.
      const unsigned long bytes = privateBytes();
      if (bytes != settling_) settled_ = 0;
      settling_ = bytes;
      if (++settled_ < kSettledFrames && ++settleFrames_ < kSettleLimit) return move;
      settled_ = settleFrames_ = 0;
      memoryLogs_ = solved_ + stuck_;
      logMemory(bytes, done);
    }
    int32_t next = nextLevel();
    while (next >= 0 && isPassed(levelFile(next))) {
      kavrion::log("orvu2level: passed %d %s", next, levelFile(next));
      left_[static_cast<size_t>(next)] = true;
      next = nextLevel();
    }
    if (next < 0) {
      finish(done);
      return move;
    }
    if (next != map->flag.current) {
      // After a level left undone the map opens none: the list's next one.
      kavrion::log("orvu2level: level %d started past the map", next);
      startLevel(next);
      return move;
    }
    kavrion::ui::Widget* start = map->ui->findChild("btn_start");
    if (!start) return move;
    const kavrion::Point corner = start->getAbsolutePosition();
    move.view = {corner.x + start->width / 2, corner.y + start->height / 2};
    move.click = clickDue();
    return move;
  }

  // The campaign's next level in the map's order (the list's): the first neither
  // done nor left (passed or stuck); -1 when none is.
  int32_t nextLevel() const {
    const orvu::UserProfile& user = orvu::profileStore().currentUser();
    for (size_t i = 0; i < left_.size() && i < size_t(orvu::UserProfile::kGradeCount); ++i) {
      const int32_t grade = user.grade[i];
      if (grade != 2 && grade != 5 && !left_[i]) return static_cast<int32_t>(i);
    }
    return -1;
  }
  // "--pass" names it: a level the solver does not play (its own test does).
  bool isPassed(const char* file) const {
    const std::string list = "," + passed_ + ",";
    return !passed_.empty() && list.find("," + std::string(file) + ",") != std::string::npos;
  }

  // The process's figure and the textures the game holds: a device's memory is
  // its driver's, and the stub device holds none.
  static void logMemory(unsigned long bytes, int32_t level) {
    kavrion::log("orvu2level: private bytes %lu after level %d", bytes, level);
    const kavrion::video::texturesmanager::Census textures =
        kavrion::video::texturesmanager::census();
    kavrion::log("orvu2level: textures %u of %lu bytes after level %d", textures.textures,
                 static_cast<unsigned long>(textures.bytes), level);
  }

  void finish(int32_t last) {
    if (finished_) return;
    finished_ = true;
    if (solved_ + stuck_ > memoryLogs_ || !campaign_) {
      logMemory(privateBytes(), last);
    }
    if (campaign_) kavrion::log("orvu2level: campaign done %d levels", solved_);
    if (stuck_ > 0) exitCode = 3;
    quit();
  }

  // "completion banner shown" when the level starts it, "completion banner done"
  // when its fade has run out; "rocket I launch N at X,Y" (view pixels) for each
  // launch of the fireworks.
  void lookAtCompletion(const orvu::Level& level) {
    const bool banner = level.bannerFade >= 0.0f;
    if (banner != banner_) {
      banner_ = banner;
      kavrion::log("orvu2level: completion banner %s", banner ? "shown" : "done");
    }
    const orvu::FireworksShow* show = orvu::hudContext().fireworks;
    if (!show) return;
    for (int32_t i = 0; i < orvu::FireworksShow::kRockets; ++i) {
      const orvu::Fireworks& rocket = show->rockets[i];
      if (rocket.launches == launches_[i]) continue;
      launches_[i] = rocket.launches;
      kavrion::log("orvu2level: rocket %d launch %u at %d,%d", i, rocket.launches, rocket.origin.x,
                   rocket.origin.y);
    }
  }

  // "tutorial object C,R at X,Y", "tutorial drop at X,Y" (the target in view
  // pixels) or "tutorial gone" whenever that changes; origin is the level
  // camera's, or none on the world map, whose arrow aims at screen points.
  void lookAtTutorial(const kavrion::Point& origin) {
    const orvu::TutorialPointer* arrow = orvu::hudContext().tutorialPointer;
    std::string line = "tutorial gone";
    if (arrow && arrow->isVisible()) {
      const int32_t x = arrow->target.x - (arrow->targetOnLevel ? origin.x : 0);
      const int32_t y = arrow->target.y - (arrow->targetOnLevel ? origin.y : 0);
      std::string aim = "point";
      if (const orvu::GameLevelObject* object = arrow->object()) {
        aim = "object " + std::to_string(object->cell.x) + "," + std::to_string(object->cell.y);
      } else if (arrow->drop()) {
        aim = "drop";
      } else if (!arrow->shown) {
        aim = "fading";
      }
      line = "tutorial " + aim + " at " + std::to_string(x) + "," + std::to_string(y);
    }
    if (line != tutorial_) {
      tutorial_ = line;
      kavrion::log("orvu2level: %s", line.c_str());
    }
  }

  // "tooltip TITLE|TEXT price P income I at X,Y size W,H" (view pixels) or
  // "tooltip none" whenever that changes; "task panel at X,Y size W,H" likewise.
  void lookAtTooltip() {
    const orvu::Tooltip* tip = orvu::hudContext().tooltip;
    std::string line = "tooltip none";
    if (tip && tip->isShown()) {
      line = std::string("tooltip ") + tip->title.c_str() + "|" + tip->text.c_str() + " price " +
             (tip->priceShown ? "1" : "0") + " income " + (tip->incomeShown ? "1" : "0") +
             " at " + std::to_string(tip->x) + "," + std::to_string(tip->y) + " size " +
             std::to_string(tip->width) + "," + std::to_string(tip->height);
    }
    if (line != tooltip_) {
      tooltip_ = line;
      kavrion::log("orvu2level: %s", line.c_str());
    }
    std::string panel;
    if (const orvu::TaskPanel* tasks = orvu::hudContext().taskPanel) {
      const kavrion::Point corner = tasks->getAbsolutePosition();
      panel = "task panel at " + std::to_string(corner.x) + "," + std::to_string(corner.y) +
              " size " + std::to_string(tasks->width) + "," + std::to_string(tasks->height);
    }
    if (panel != taskPanel_ && !panel.empty()) kavrion::log("orvu2level: %s", panel.c_str());
    taskPanel_ = panel;
  }

  // "flight N from X,Y to X,Y" when a flight starts (its drop's view point, where the
  // icon sets off, and its counter's), "flight N landed" when it reaches the counter.
  void lookAtFlights() {
    const orvu::DropVolumeShower* shower = orvu::hudContext().dropShower;
    if (!shower) return;
    for (int32_t i = 0; i < orvu::DropVolumeShower::kFlights; ++i) {
      const orvu::DropFlight& flight = shower->flights[i];
      const bool flying = flight.progress < 1.0f;
      if (flying == flying_[i]) continue;
      flying_[i] = flying;
      if (flying) {
        const orvu::Level* level = orvu::levelContext().level;
        const kavrion::Point origin = level ? level->camera.getViewOrigin() : kavrion::Point{};
        const kavrion::Point from =
            flight.drop ? kavrion::Point{flight.drop->position.x - origin.x,
                                         flight.drop->position.y - origin.y}
                        : kavrion::Point{flight.icon.positionX, flight.icon.positionY};
        kavrion::log("orvu2level: flight %d from %d,%d to %d,%d", i, from.x, from.y,
                     static_cast<int32_t>(flight.targetX), static_cast<int32_t>(flight.targetY));
      } else {
        kavrion::log("orvu2level: flight %d landed", i);
      }
    }
  }

  // The level again once it has ended; the private memory every ten seconds.
  void soakStep() {
    const orvu::GameContext& ctx = orvu::gameContext();
    if (ctx.currentScreen == orvu::kScreenWorldMap &&
        ctx.requestedScreen == orvu::kScreenWorldMap) {
      kavrion::log("orvu2level: replay");
      startLevel(levelIndex_);
    }
    const uint32_t seconds = (kavrion::os::getTimeMs() - started_) / 1000;
    if (seconds < nextMemoryLog_) return;
    nextMemoryLog_ = seconds + 10;
    if (const unsigned long bytes = privateBytes()) {
      kavrion::log("orvu2level: private bytes %lu after %u s", bytes, seconds);
    }
  }

  void mount(const char* folder) {
    if (folder_) return;
    folder_ = new kavrion::filesystem::StorageProvider(folder);
    if (!kavrion::filesystem::addProvider(folder_)) {
      kavrion::log("%s: cannot mount '%s'", "LevelEntryApp::mount", folder);
      delete folder_;
      folder_ = nullptr;
    }
  }

  static constexpr int32_t kGhostRise = 32;  // a ghost's middle over its place
  // The ghosts, the statues' flashes and the soldiers, a line for each change.
  void lookAtEnemies(const orvu::Level& level) {
    const kavrion::Point origin = level.camera.getViewOrigin();
    std::vector<std::string> lines;
    // A ghost gone leaves its index's last line behind: the count says it is gone.
    lines.push_back("ghosts " + std::to_string(level.ghosts.size()));
    for (size_t i = 0; i < level.ghosts.size(); ++i) {
      const orvu::LevelGhost* ghost = level.ghosts[i];
      const kavrion::Point cell = orvu::LevelGrid::cellCoords(ghost->cell);
      std::string line = "ghost " + std::to_string(i) + " state " + std::to_string(ghost->state) +
                         " lives " + std::to_string(ghost->lives) + " cell " +
                         std::to_string(cell.x) + "," + std::to_string(cell.y);
      // Where it hovers at its target, the middle of its drawing, half its height
      // over its place (not of each frame, which would give a line a frame).
      if (ghost->state == orvu::kGhostAttacking) {
        const int32_t rise = int32_t(float(kGhostRise) * ghost->record.scaling);
        line += " at " + std::to_string(ghost->sprite->positionX - origin.x) + "," +
                std::to_string(ghost->sprite->positionY - rise - origin.y);
      }
      lines.push_back(line);
    }
    std::vector<std::string> points;  // where each line's flash shows, logged with it
    for (const orvu::GameLevelObject* object : level.objects) {
      if (const auto* statue = dynamic_cast<const orvu::LevelOrvu*>(object)) {
        const bool on = statue->flash.alpha != 0;
        lines.push_back("flash " + std::to_string(statue->cell.x) + "," +
                        std::to_string(statue->cell.y) + (on ? " on" : " off"));
        points.resize(lines.size());
        if (on) {
          // The bolt lands on the ghost's middle, half its height over its place.
          points.back() = " at " + std::to_string(statue->flash.positionX - origin.x) + "," +
                          std::to_string(statue->flash.positionY - kGhostRise - origin.y);
        }
      }
    }
    int32_t n = 0;
    for (const orvu::LevelUnit* unit : level.units) {
      if (const auto* soldier = dynamic_cast<const orvu::LevelSoldier*>(unit)) {
        const kavrion::Point cell = orvu::LevelGrid::cellCoords(soldier->cell);
        lines.push_back("soldier " + std::to_string(n++) + " state " +
                        std::to_string(soldier->soldierState) + " cell " + std::to_string(cell.x) +
                        "," + std::to_string(cell.y));
      }
    }
    points.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i < enemies_.size() && enemies_[i] == lines[i]) continue;
      kavrion::log("orvu2level: %s%s", lines[i].c_str(), points[i].c_str());
    }
    enemies_ = lines;
  }

  // Each building problem's state, with its button's view point while active.
  void lookAtProblems(const orvu::Level& level) {
    const kavrion::Point origin = level.camera.getViewOrigin();
    std::vector<std::string> lines;
    for (orvu::GameLevelObject* object : level.objects) {
      const orvu::LevelBuildingProblem* problem = orvu::buildingProblemOf(object);
      if (!problem) continue;
      std::string line = "problem " + std::to_string(object->cell.x) + "," +
                         std::to_string(object->cell.y) + " state " +
                         std::to_string(problem->state);
      if (problem->state == orvu::kProblemActive) {
        line += " at " + std::to_string(problem->position.x - origin.x) + "," +
                std::to_string(problem->position.y - origin.y);
      }
      lines.push_back(line);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i < problems_.size() && problems_[i] == lines[i]) continue;
      kavrion::log("orvu2level: %s", lines[i].c_str());
    }
    problems_ = lines;
  }

  // Each quest staff's charge and beam whenever they change.
  void lookAtStaffs(const orvu::Level& level) {
    const kavrion::Point origin = level.camera.getViewOrigin();
    std::vector<std::string> lines;
    beaming_ = false;
    for (const orvu::GameLevelObject* object : level.objects) {
      const auto* staff = dynamic_cast<const orvu::LevelQuestStaff*>(object);
      if (!staff) continue;
      const bool on = staff->light.isActive() && staff->beamTimer > 0.0f;
      beaming_ = beaming_ || on;
      std::string line = "staff " + std::to_string(staff->cell.x) + "," +
                         std::to_string(staff->cell.y) + " charge " +
                         std::to_string(staff->chargeCount) + " beam " + (on ? "on" : "off");
      if (on) {
        line += " at " + std::to_string(int32_t(staff->light.x) - origin.x) + "," +
                std::to_string(int32_t(staff->light.y) - origin.y);
      }
      lines.push_back(line);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i < staffs_.size() && staffs_[i] == lines[i]) continue;
      kavrion::log("orvu2level: %s", lines[i].c_str());
    }
    staffs_ = lines;
  }

  kavrion::filesystem::Provider* folder_ = nullptr;
  std::vector<std::string> staffs_;
  bool beaming_ = false;  // a staff's beam shines: the game goes slowly
  bool seeded_ = false;   // "--seed": every level starts from seed_
  uint32_t seed_ = 0;
  static constexpr float kBeamFrameStep = 0.01f;
  std::vector<std::string> problems_;
  LevelWatch watch_;
  std::vector<std::string> enemies_;
  bool menuOpen_ = false;
  std::string tutorial_;
  std::string tooltip_;
  std::string taskPanel_;
  bool flying_[orvu::DropVolumeShower::kFlights] = {};
  bool banner_ = false;
  uint32_t launches_[orvu::FireworksShow::kRockets] = {};
  kavrion::Point pointer_ = {-1, -1};
  bool soak_ = false;
  // The solver's run: its mouse, the level's solver and what was logged of it.
  static constexpr float kStuckMargin = 60.0f;
  orvu::test::SolverMouse mouse_;
  std::unique_ptr<orvu::test::LevelSolver> solver_;
  size_t loggedOrders_ = 0;
  float endedAt_ = -1.0f;       // the solver's time when the end windows came
  uint32_t playStartedMs_ = 0;  // the clock when the solver began the level
  uint32_t lastEndMs_ = 0;      // when the last level ended (or the run began)
  std::string passed_;          // "--pass a,b": levels the campaign does not play
  std::string scripts_;         // "--scripts": the play scripts' folder
  std::vector<bool> left_;      // by index: passed or stuck
  bool solvedLogged_ = false;
  bool solve_ = false;
  bool campaign_ = false;
  int32_t memoryLogs_ = 0;  // levels played when the private bytes were last logged
  static constexpr int32_t kSettledFrames = 12;  // the figure unchanged so long
  static constexpr int32_t kSettleLimit = 250;   // frames on the map waiting for it
  unsigned long settling_ = 0;
  int32_t settled_ = 0;
  int32_t settleFrames_ = 0;
  bool finished_ = false;
  int32_t solved_ = 0;
  int32_t stuck_ = 0;
  float sinceClick_ = 0.0f;
  uint32_t solverFrames_ = 0;
  int32_t levelIndex_ = 0;
  uint32_t started_ = 0;
  uint32_t nextMemoryLog_ = 0;
};

}  // namespace

int main() {
  int32_t argc = 0;
  char** argv = nullptr;
  if (!kavrion::os::getCommandLineArgs(argc, argv)) return 1;
  int code = 0;
  {
    LevelEntryApp game;
    game.setVersion(1, 0, 0, 0);
    game.start(argc, argv);
    code = game.exitCode;
  }
  kavrion::os::releaseCommandLineArgs(argc, argv);
  return code;
}
