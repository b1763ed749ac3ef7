/*
 * Prepares everything a level needs to load in a test process, with no game assets on disk but the
 * demo tables and one smoke effect. The data tables go into the memory provider first, GameData is
 * loaded from them, and the loaded rows then tell which atlases must exist beside the fixed lists.
 * Shared state reached through static calls (tables, profile store, event list, random seed, cell
 * function) is set for each test, so a test does not start from what the one before it left. A
 * test then calls loadLevel with a few elements and picks objects out of the level with find.
 */
#pragma once
// The object tests' stage: the recording renderer and driver, the demo data
// tables, in-memory atlases of numbered frames for every atlas a data row or an
// object class names, the game's grid, a user without artefacts, and levels
// loaded from small XML texts through the game's factory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelUnit.h"
#include "support/GameDataTestSupport.h"
#include "support/RendererFixture.h"

namespace orvu::test {

// The animations the object classes play of their atlases, over the first frames.
inline const char* const kClassAnimations =
    "<animation name=\"dust1\" fps=\"10\" frames_count=\"8\" frames=\"0-7\"/>"
    "<animation name=\"grade_flag\" fps=\"8\" frames_count=\"4\" frames=\"0-3\"/>"
    "<animation name=\"sun_shine\" fps=\"8\" frames_count=\"4\" frames=\"0-3\"/>"
    "<animation name=\"problem_waterpump\" fps=\"8\" frames_count=\"4\" frames=\"0-3\"/>"
    // The production units', 0.2 s each; the work animations tag their first frame.
    "<animation name=\"head_up\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"head_down\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"look_loop\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle_down\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle_left\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle_right\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"look\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"ask_help\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"thanks\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"final\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"walk_up\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"walk_right\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"walk_down\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"walk_left\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"action_left\" fps=\"10\" frames_count=\"2\" frames=\"0-1\" "
    "tags_count=\"1\" tags=\"0\"/>"
    "<animation name=\"action_right\" fps=\"10\" frames_count=\"2\" frames=\"0-1\" "
    "tags_count=\"1\" tags=\"0\"/>"
    "<animation name=\"action_left2\" fps=\"10\" frames_count=\"2\" frames=\"0-1\" "
    "tags_count=\"1\" tags=\"0\"/>"
    // The mason's, the baker's, the trader's and the crane's (lift, by grade).
    "<animation name=\"kirka\" fps=\"10\" frames_count=\"2\" frames=\"0-1\" "
    "tags_count=\"1\" tags=\"0\"/>"
    "<animation name=\"idle\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle_head_up\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle_head_down\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle_look_loop\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle_look\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle_up\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"start_bake\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"take_bread\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle1\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle2\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle3\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle4\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"trade\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle0\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"action0\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"action1\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"action2\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"action3\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"return0\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"return1\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"return2\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"return3\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    // The shaman's, the lake's fish, rings and splashes, and the small pump's lever.
    "<animation name=\"pray\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"fish11\" fps=\"10\" frames_count=\"3\" frames=\"0-2\"/>"
    "<animation name=\"fish12\" fps=\"10\" frames_count=\"3\" frames=\"0-2\"/>"
    "<animation name=\"fish13\" fps=\"10\" frames_count=\"3\" frames=\"0-2\"/>"
    "<animation name=\"fish21\" fps=\"10\" frames_count=\"3\" frames=\"0-2\"/>"
    "<animation name=\"fish22\" fps=\"10\" frames_count=\"3\" frames=\"0-2\"/>"
    "<animation name=\"fish31\" fps=\"10\" frames_count=\"3\" frames=\"0-2\"/>"
    "<animation name=\"fish32\" fps=\"10\" frames_count=\"3\" frames=\"0-2\"/>"
    "<animation name=\"fish33\" fps=\"10\" frames_count=\"3\" frames=\"0-2\"/>"
    "<animation name=\"rings1\" fps=\"10\" frames_count=\"4\" frames=\"0-3\"/>"
    "<animation name=\"rings2\" fps=\"10\" frames_count=\"4\" frames=\"0-3\"/>"
    "<animation name=\"rings3\" fps=\"10\" frames_count=\"4\" frames=\"0-3\"/>"
    "<animation name=\"splash1\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"splash2\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"splash3\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"waterpump_lever\" fps=\"10\" frames_count=\"4\" frames=\"0-3\"/>"
    // The farmer's strokes, the wheat's growth and the donkey's, 0.2 s each.
    "<animation name=\"sows_left\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"sows_right\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"sows_left2\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"mow_left\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"mow_right\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"mow_left2\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"wheat0\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"wheat1\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"wheat2\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"wheat3\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"wheat31\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"wheat32\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"action\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    // The visitors': idles, talks, the lamp man's lit idles and the giant's bridge.
    "<animation name=\"action_down\" fps=\"10\" frames_count=\"2\" frames=\"0-1\" "
    "tags_count=\"1\" tags=\"0\"/>"
    "<animation name=\"idle1_right\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle2_right\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle3_right\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"talk_right\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"dialog_right\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle1_light_right\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle2_light_right\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"make_bridge_right\" fps=\"13\" frames_count=\"13\" frames=\"0-12\"/>"
    "<animation name=\"idle1_down\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle2_down\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle3_down\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"talk_down\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"dialog_down\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle1_light_down\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle2_light_down\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"make_bridge_down\" fps=\"13\" frames_count=\"13\" frames=\"0-12\"/>"
    "<animation name=\"idle1_left\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle2_left\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle3_left\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"talk_left\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"dialog_left\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle1_light_left\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"idle2_light_left\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"make_bridge_left\" fps=\"13\" frames_count=\"13\" frames=\"0-12\"/>"
    // The creatures' and the stone doors'.
    "<animation name=\"laughter\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"death\" fps=\"10\" frames_count=\"3\" frames=\"0-2\"/>"
    "<animation name=\"doors_open\" fps=\"10\" frames_count=\"3\" frames=\"0-2\"/>"
    // The quest door's opening and the level-26 bridge's laying, by substate.
    "<animation name=\"doors30_open\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"quest_bridge2_0\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>"
    "<animation name=\"quest_bridge2_1\" fps=\"10\" frames_count=\"2\" frames=\"0-1\"/>";

// An atlas of 8 x 8 frames side by side, 10 pixels apart, over an image of the
// given width, with the class animations.
inline std::string atlasText(int frames, int width = 1024) {
  // The width written here has to agree with the image put beside the atlas. The height is fixed
  // at 16, twice the frame height, so an image for this text must be 16 pixels high as well.
  std::string text =
      "<texture_atlas version=\"1\" width=\"" + std::to_string(width) + "\" height=\"16\">";
  // The width is not checked against the number of frames. At the default 1024 up to 102 frames
  // fit: frame 101 spans 1010 to 1018, while frame 102 would span 1020 to 1028 and leave the
  // image.
  for (int i = 0; i < frames; ++i) {
    // A step of 10 for a frame of 8 leaves 2 pixels between neighbours, and it gives each frame
    // its own x, so a drawn source rectangle tells which frame was shown: x 120 is frame 12.
    const std::string x = std::to_string(i * 10);
    // The frame size equals the image size and both offsets are zero, so these frames have no
    // trimmed border and a test can reckon positions without an offset. The images are named f0,
    // f1 and so on, while the animations refer to them by number.
    text += "<image name=\"f" + std::to_string(i) + "\" x=\"" + x +
            "\" y=\"0\" width=\"8\" height=\"8\" frame_width=\"8\" frame_height=\"8\" "
            "offset_x=\"0\" offset_y=\"0\"/>";
  }
  // Every atlas gets the whole animation block, whichever class it belongs to, so a class finds
  // its animation in whatever atlas it looks in. The longest ranges, those of the make_bridge
  // animations, run from 0 to 12, so a caller must ask for at least 13 frames.
  return text + kClassAnimations + "</texture_atlas>";
}

// The atlases the classes name themselves, beside those of the data rows.
inline const char* const kClassAtlases[] = {"interface/ingame_new",
                                            "interface/dust",
                                            "buildings/objects1",
                                            "buildings/objects1_shadow",
                                            "spring/totem",
                                            "spring/totem_shadow",
                                            "spring/lake",
                                            "trees/trees",
                                            "trees/trees_shadow",
                                            "spring/quest_barrier",
                                            "spring/quest_barrier_shadow",
                                            "spring/quest_ram",
                                            "spring/quest_ram_shadow",
                                            "spring/quest_road",
                                            "spring/quest_statue",
                                            "spring/quest_statue_shadow",
                                            "spring/quest_statue2",
                                            "spring/quest_statue_shadow2",
                                            "buildings/quest_objects1",
                                            "buildings/quest_objects1_shadow",
                                            "buildings/quest_objects2",
                                            "spring/quest_rock",
                                            "spring/quest_rock_shadow",
                                            "spring/stockade",
                                            "spring/stockade_shadow",
                                            "spring/altar",
                                            "spring/altar_shadow",
                                            "spring/grove",
                                            "spring/grove_shadow",
                                            "units/gardener1",
                                            "units/gardener2",
                                            "units/gardener_shadow",
                                            "units/gardener_shadow2",
                                            "spring/love_tree",
                                            "spring/love_tree_shadow",
                                            "spring/water_pump",
                                            "spring/water_pump_shadow",
                                            "buildings/objects2",
                                            "buildings/objects4",
                                            "buildings/quarry_crane1",
                                            "buildings/quarry_crane2",
                                            "buildings/quarry_crane3",
                                            "buildings/quarry_crane4",
                                            "buildings/quarry_crane_shadow1",
                                            "buildings/quarry_crane_shadow2",
                                            "buildings/quarry_crane_shadow3",
                                            "buildings/quarry_crane_shadow4",
                                            "units/mason1",
                                            "units/mason2",
                                            "units/mason1_shadow",
                                            "units/mason2_shadow",
                                            "units/baker1",
                                            "units/baker2",
                                            "units/baker1_shadow",
                                            "units/baker2_shadow",
                                            "units/trader1",
                                            "units/trader2",
                                            "units/trader1_shadow",
                                            "units/trader2_shadow",
                                            "particles/smoke",
                                            "levels/caustics",
                                            "buildings/objects2_shadow",
                                            "units/shaman1",
                                            "units/shaman2",
                                            "units/shaman3",
                                            "units/shaman1_shadow",
                                            "units/shaman2_shadow",
                                            "units/shaman3_shadow",
                                            "buildings/objects3",
                                            "buildings/objects3_shadow",
                                            "buildings/arable_wheat",
                                            "buildings/arable_wheat_shadow",
                                            "buildings/arabledonkey1",
                                            "buildings/arabledonkey2",
                                            "buildings/arabledonkey1_shadow",
                                            "units/farmer1",
                                            "units/farmer2",
                                            "units/farmer1_shadow",
                                            "units/farmer2_shadow",
                                            "units/gardener1_shadow",
                                            "units/gardener2_shadow",
                                            "spring/orvu",
                                            "units/bandit1",
                                            "units/bandit2",
                                            "units/bandit3",
                                            "units/bandit4",
                                            "units/bandit1_shadow",
                                            "units/bandit2_shadow",
                                            "units/bandit3_shadow",
                                            "units/bandit4_shadow",
                                            "units/bandit5_shadow",
                                            "units/ghostexchanger1",
                                            "units/ghostexchanger2",
                                            "units/ghostexchanger3",
                                            "units/ghostexchanger1_shadow",
                                            "units/ghostexchanger2_shadow",
                                            "units/ghostexchanger3_shadow",
                                            "units/giant1",
                                            "units/giant2",
                                            "units/giant3",
                                            "units/giant4",
                                            "units/giant5",
                                            "units/giant6",
                                            "units/giant7",
                                            "units/giant1_shadow",
                                            "units/giant2_shadow",
                                            "units/giant3_shadow",
                                            "units/giant4_shadow",
                                            "units/giant5_shadow",
                                            "units/giant6_shadow",
                                            "units/giant7_shadow",
                                            "units/indus1",
                                            "units/indus2",
                                            "units/indus3",
                                            "units/indus4",
                                            "units/indus5",
                                            "units/indus1_shadow",
                                            "units/indus2_shadow",
                                            "units/indus3_shadow",
                                            "units/indus4_shadow",
                                            "units/indus5_shadow",
                                            "units/lampman1",
                                            "units/lampman2",
                                            "units/lampman3",
                                            "units/lampman4",
                                            "units/lampman5",
                                            "units/lampman6",
                                            "units/lampman7",
                                            "units/lampman1_shadow",
                                            "units/lampman2_shadow",
                                            "units/lampman3_shadow",
                                            "units/lampman4_shadow",
                                            "units/lampman5_shadow",
                                            "units/wizard1",
                                            "units/wizard2",
                                            "units/wizard3",
                                            "units/wizard4",
                                            "units/wizard5",
                                            "units/wizard6",
                                            "units/wizard1_shadow",
                                            "units/wizard2_shadow",
                                            "units/wizard3_shadow",
                                            "units/wizard4_shadow",
                                            "units/wizard5_shadow",
                                            "units/wizard6_shadow",
                                            "units/lampman_shine",
                                            // The creatures'.
                                            "units/miru1",
                                            "units/miru2",
                                            "units/miru3",
                                            "units/miru4",
                                            "units/miru1_shadow",
                                            "units/miru2_shadow",
                                            "units/miru3_shadow",
                                            "units/miru4_shadow"};

// The effects the classes load, each a small fire of four particles.
inline const char* const kClassEmitters[] = {"particles/temple_fire.emt", "particles/temple_smoke.emt",
                                             "particles/cure.emt", "particles/tree_of_love.emt",
                                             "particles/totem_fire.emt",
                                             "particles/bandit_talk.emt", "particles/giant_talk.emt",
                                             "particles/indus_talk.emt",
                                             "particles/quest_staff_light.emt",
                                             // the quest constructions'
                                             "particles/hut_fire.emt",
                                             "particles/ceremonialarea_fire.emt",
                                             "particles/ceremonialarea_light.emt",
                                             "particles/quest_bridge_splash.emt",
                                             "particles/explosion.emt"};
// One text serves every name in kClassEmitters. The low particle count and the lifetime of at most
// 1 keep the effects small; a test that depends on the look or timing of one effect has to put its
// own text under that name after SetUp.
inline const char* const kEmitterText =
    "<emitter maxparticles='4' maxlifetime='1' startspeedfrom='1' startspeedto='2' "
    "startradiusfrom='1' startradiusto='2'/>";
// The sounds the classes play as they are built.
inline const char* const kClassSounds[] = {"sound/miru_attack.ogg", "sound/miru_laughter.ogg",
                                           "sound/miru_death.ogg"};
// The lake's water masks and the lamp man's lens flare.
inline const char* const kClassMasks[] = {"spring/lake1_mask", "spring/lake2_mask",
                                          "spring/lake3_mask", "interface/lensflare"};

// A derived fixture calls this SetUp before its own work and this TearDown after it, as
// HauntedLevelFixture does: files it puts later replace the ones from here, and its levels are
// gone before the tables are freed. A Level that is a plain member of a fixture would outlive
// TearDown, since members die only with the fixture object; a Level local to the test body ends in
// time.
class LevelObjectsFixture : public kavrion::game::test::RendererFixture {
 protected:
  // The order matters: the base makes the stage, the tables are put and loaded, their rows add to
  // the atlas list, and only then are the atlas files written. The shared state is reset last, so
  // nothing done during the preparation carries over into the test.
  void SetUp() override {
    // The base comes first because the lines below already use files_, which this class does not
    // declare itself.
    RendererFixture::SetUp();
    // The tables have to be in the provider before GameData::load, and under the same names that
    // kDataFiles lists.
    for (const char* name : kDataFiles) files_.put(name, demoFile(name));
    // Without the tables the row lookups below have nothing to work on, so a failed load ends this
    // function here. GoogleTest then skips the test body but still calls TearDown.
    ASSERT_TRUE(GameData::load());
    // The list starts as a copy of the fixed names and grows by those of the data rows. Duplicates
    // are not filtered out: a name that comes twice is simply put twice with the same text and
    // image.
    std::vector<std::string> atlases(std::begin(kClassAtlases), std::end(kClassAtlases));
    // The lambda holds the list by reference, so each call appends to the one vector that the
    // writing loop further down goes through.
    const auto addRow = [&atlases](const ObjectTypeDescriptor& d) {
      // A row can name up to three atlases: its sprite, its shadow and its ground. They are taken
      // alike, since the files made for them do not differ.
      for (const kavrion::String* path : {&d.sprite, &d.shadow, &d.ground}) {
        // A row may leave out any of the three. An empty path would otherwise add an empty name,
        // and the loop below would make files called just ".tai" and ".png".
        if (path->isEmpty()) continue;
        std::string name = path->c_str();
        // The list holds names without an extension, because the loop below adds ".tai" and ".png"
        // itself. A path such as "units/miru1.tai" has 15 characters, matches from position 11 and
        // becomes "units/miru1"; left as it is, it would end up as "units/miru1.tai.tai". The
        // length test comes first because the subtraction is unsigned: for a shorter name it would
        // wrap round and compare would throw.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tai") == 0) {
          name.resize(name.size() - 4);
        }
        // Paths written without the extension arrive here unchanged, so both spellings in a data
        // row lead to the same pair of files.
        atlases.push_back(name);
      }
    };
    // Building types are taken by index, all of them, so a row added to the building table gets
    // its atlases with no change here. The other tables below are read only for the types listed
    // by name.
    for (uint32_t i = 0; i < GameData::buildingTypeCount(); ++i) {
      addRow(GameData::buildingTypeAt(i)->descriptor);
    }
    // Only these decorations get their atlases from their rows. A test that places another type
    // needs its name added here, unless the atlases of that type are already in the list by
    // another way.
    for (const char* type : {"bonfire", "palm3_stump", "particles", "pier", "orvu2lvl20doors",
                             "orvu2lvl40miru", "square43", "reeds", "flowerbed"}) {
      // The lookup gives a pointer that is tested before use, so a name with no row in the tables
      // is passed over without failing the test. When an atlas turns out to be absent, the
      // spelling in the list is the first thing to compare with the table.
      if (const auto* d = GameData::findDecorationType(type)) addRow(d->descriptor);
    }
    // The exchanger types follow the same rule as the decorations. Several of them are figures
    // whose unit atlases, such as "units/giant1", are named in kClassAtlases; the row adds
    // whatever its descriptor names beside those.
    for (const char* type : {"chest", "gold_chest", "bandit", "ghost", "giant", "indus", "lampman",
                             "wizard", "peddler"}) {
      if (const auto* e = GameData::findExchangerType(type)) addRow(e->descriptor);
    }
    // These are the obstacle types whose rows supply atlases. The names must match the type names
    // in the table exactly, since they are handed to the lookup as they stand.
    for (const char* type : {"drytreeh", "drytreev", "rockheap", "crystals", "green_crystall",
                             "stonedam", "questrocksdam"}) {
      if (const auto* o = GameData::findObstacleType(type)) addRow(o->descriptor);
    }
    // This loop may start only when all addRow calls are done: appending to the vector while it is
    // being walked could move its storage and leave the loop with dead references.
    for (const std::string& atlas : atlases) {
      // With 80 frames the last one starts at x 790 and ends at 798, inside the default width of
      // 1024. That is well above the 13 frames the class animations need and leaves room for
      // objects that pick a frame by a higher number.
      files_.replace((atlas + ".tai").c_str(), atlasText(80));
      // The size repeats the 1024 x 16 written into the atlas text above; change both together.
      files_.replace((atlas + ".png").c_str(), kavrion::video::test::imageFile(1024, 16));
    }
    // The bakery's smoke, in its source form (the loader reads either).
    files_.replace("particles/bakery_smoke.emt",
                   readHostFile(std::string(ORVU_TEST_SOURCE_DIR) +
                                "/content/particles/bakery_smoke.xml"));
    // The bakery smoke is not in this list, because it is the one effect put with its real content
    // just above.
    for (const char* name : kClassEmitters) files_.replace(name, kEmitterText);
    // The content is three letters and no audio data; it only gives the provider an entry under
    // each name. A fixture that wants to observe sounds starts a RecordingSound, as
    // HauntedLevelFixture does.
    for (const char* name : kClassSounds) files_.replace(name, "ogg");
    // The mask names carry no extension, and unlike the atlases they get a ".dds" file and no
    // atlas text, since each is a single picture.
    for (const char* mask : kClassMasks) {
      files_.replace((std::string(mask) + ".dds").c_str(), kavrion::video::test::imageFile(64, 64));
    }
    // The strategy layer does not know the game's grid and asks this function for the point of a
    // cell. It must be set before the first level is loaded, because level files give positions as
    // cell indices.
    kavrion::game::strategy::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
    // A fixed seed makes random choices come out the same in each run and whatever tests ran
    // before. A derived fixture may set its own afterwards, as HauntedLevelFixture does with 99; a
    // test that relies on certain draws depends on this number and on the order of the draws.
    kavrion::random::setSeed(1234);
    // This is a reference to the shared store, not a copy, so the changes below are what the game
    // code sees.
    ProfileStore& users = profileStore();
    // TearDown does not remove the user, so one is added only to an empty store; otherwise the
    // users would pile up from test to test. The next line needs a current user to exist.
    if (users.userCount() == 0) users.addUser();
    // The user stays from one test to the next, and so would artefacts worn in an earlier one. An
    // empty slot is -1 and not 0, because 0 is itself an artefact number: wear(0) in
    // HauntedLevelFixture writes 0 into slot 0, and wear(6) writes 6 into slot 1.
    for (int32_t& slot : users.currentUser().equipped) slot = -1;
    // The event list is shared too. It is cleared here as well as in TearDown, so events raised
    // during preparation or by a test without this fixture are not counted.
    levelEvents().clear();
    // Takes the lines collected so far and drops them, so that a test which checks the lines sees
    // only those of its own actions. A derived SetUp that does more work has to do this again at
    // its end.
    takeLines();
  }
  // Undoes SetUp in reverse: events first, then the tables, then the stage. The seed, the cell
  // function and the user are left as they are, since the next SetUp sets them again or reuses
  // them.
  void TearDown() override {
    levelEvents().clear();
    // No level may still be alive here, as its objects can refer to rows of these tables.
    // HauntedLevelFixture resets its level before it calls this function for that reason.
    GameData::free();
    // The base goes last, mirroring its place at the start of SetUp.
    RendererFixture::TearDown();
  }

  // The level of a small file: its elements inside <level>, loaded as the game
  // loads a level file.
  bool loadLevel(Level& level, const std::string& body, const char* settings = "") {
    // Both texts are pasted in unescaped. The settings argument is a run of attributes, not
    // elements: "a='1'" gives "<settings playtime='60' a='1'/>". It must not contain playtime
    // again, since XML forbids an attribute twice in one element. Each call overwrites the same
    // path, so a second level in a test replaces the file of the first.
    files_.replace("levels/test.xml", std::string("<level name='test'><settings playtime='60' ") +
                                          settings + "/>" + body + "</level>");
    // The result is handed back unchecked, so the caller should assert on it before touching the
    // objects. The state is not set here; a test that needs a running level sets it afterwards, as
    // HauntedLevelFixture::load does with kLevelPlaying.
    return level.load("levels/test.xml");
  }
  // The level's first object of class T (after skip others of it).
  template <typename T>
  static T* find(Level& level, int skip = 0) {
    // "First" means first in the level's object list, so the skip count depends on the order in
    // which objects entered that list.
    for (GameLevelObject* object : level.objects) {
      // The count goes down only for objects that pass the cast, because the right side of && is
      // not evaluated for the others. With skip 1 and two matches, the first compares 1 with 0 and
      // leaves 0, and the second compares 0 with 0 and is returned. Classes derived from T match
      // as well, so a search for a base class counts them too.
      if (auto* t = dynamic_cast<T*>(object); t && skip-- == 0) return t;
    }
    // Fewer than skip + 1 matches end here, so a test should check the pointer before using it. A
    // pointer that is found refers to the object in the level's own list, not to a copy.
    return nullptr;
  }
};

}  // namespace orvu::test
