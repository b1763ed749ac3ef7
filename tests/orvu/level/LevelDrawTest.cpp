// The level's draw passes over a recording renderer: objects record their layer
// calls in the same list as the sprites of the level, workers, soldiers and
// ghosts, so one list shows the whole drawing order.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelFog.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelSoldier.h"
#include "orvu/objects/LevelUnit.h"
#include "support/LevelTestObjects.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingVideo.h"

namespace orvu {
namespace {

using kavrion::Point;
using test::cellOf;
using test::TestObject;
namespace act = kavrion::game::strategy;
namespace video = kavrion::video;

// Each test names what it puts into the level, runs level.draw with a bit mask of passes, and
// compares the labels that drawn() makes from the records with an expected list. Labels are found
// by the address kept in a record, so an entry has to be named to be recognised. The records sit
// in one shared renderer and add up from draw to draw, which is why they are cleared after
// sortObjects and right before the draws under test.
video::test::RecordingRenderer& renderer() { return video::test::recordingRenderer(); }

// Adds (itself, the layer) to the renderer's records on every draw.
template <typename Base>
class RecordingAs : public TestObject<Base> {
 public:
  using TestObject<Base>::TestObject;
  // The layer travels in the record's frame field, which drawn() reads back for records whose call
  // is "object". The stored address is the same one that object() uses as its key in names.
  void draw(int32_t layer) override {
    video::test::DrawRecord record;
    record.call = "object";
    record.object = this;
    record.frame = uint32_t(layer);
    renderer().draws.push_back(record);
  }
};
using Recording = RecordingAs<GameLevelObject>;

class LevelDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(video::test::startRecordingVideo());
    act::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
    LevelWorker::resetLooks();
  }
  void TearDown() override { video::test::stopRecordingVideo(); }

  template <typename T = Recording>
  T* object(int32_t cell, const std::string& name) {
    auto* made = test::place<T>(level, LevelGrid::cellCoords(cell));
    names[made] = name;
    return made;
  }
  // The position is a cell index, by which pass 32 puts the sprite among the objects, and drawPass
  // is the mask bit that draws it.
  void sprite(int32_t cell, uint32_t pass, const std::string& name) {
    LevelSprite entry;
    entry.sprite = new video::Sprite();
    entry.drawPass = pass;
    entry.position = cell;
    names[entry.sprite] = name;
    level.sprites.push_back(entry);
  }
  // Sprite and shadow get separate names because they are drawn in different passes, the shadow in
  // 16 and the sprite in 32.
  void worker(int32_t cell, const std::string& name) {
    auto* made = new LevelWorker(cell);
    level.addWorker(made);
    names[made->sprite] = name;
    names[made->shadowSprite] = name + " shadow";
  }
  void soldier(int32_t cell, const std::string& name) {
    auto* made = new LevelSoldier(cell);
    level.addSoldier(made);
    names[made->sprite] = name;
    names[made->shadowSprite] = name + " shadow";
  }
  void ghost(int32_t cell, const std::string& name) {
    auto* made = new LevelGhost(cell);
    level.addGhost(made);
    names[made->sprite] = name;
  }

  // What was drawn, by name; objects with their layer.
  std::vector<std::string> drawn() const {
    std::vector<std::string> out;
    for (const video::test::DrawRecord& record : renderer().draws) {
      auto it = names.find(record.object);
      // An address without a name becomes a question mark instead of being dropped, so an
      // unexpected draw still breaks an exact comparison.
      std::string name = it == names.end() ? "?" : it->second;
      if (record.call == "object") name += " " + std::to_string(record.frame);
      out.push_back(name);
    }
    return out;
  }

  Level level;
  std::map<const void*, std::string> names;
};

TEST_F(LevelDrawTest, ThePassesInOrder) {
  level.background = new video::Sprite();
  names[level.background] = "background";
  object(40, "o");
  sprite(0, 1, "s1");
  sprite(0, 2, "s2");
  sprite(0, 4, "s4");
  worker(200, "w");
  soldier(120, "u");
  auto* drop = new act::LevelDrop({3, 3}, {1, 2}, nullptr, 0.0f);
  drop->sprite = new video::Sprite();
  names[drop->sprite] = "drop";
  level.state = kLevelPlaying;
  level.addDrop(drop);
  drop->release();
  level.sortObjects();
  renderer().draws.clear();
  // The mask 15 is 1 + 2 + 4 + 8 and 112 is 16 + 32 + 64, so the two calls together run all seven
  // passes.
  level.draw(15);
  level.draw(112);
  // In pass 16 the worker's shadow comes first although the soldier's cell 120 is lower; pass 32
  // goes by cell and puts u before w.
  const std::vector<std::string> expected = {
      "background", "s1",  "s2",       // 1 and 2
      "o 2",        "s4",  "o 1",      // 4 and 8
      "o 4",        "w shadow", "u shadow",  // 16
      "o 8",        "o 16", "u", "w",  // 32, by cell: 40, 120, 200
      "drop",       "o 32",            // 64
  };
  EXPECT_EQ(drawn(), expected);
}

TEST_F(LevelDrawTest, TheObjectsPassDrawsEveryEntryOnceByCell) {
  // Cell 120 is added before cell 40, so the expected order depends on the sort; b and c share a
  // cell and keep the order they were added in.
  object(120, "a");
  object(40, "b");
  object(40, "c");
  object(300, "d");
  sprite(40, 32, "s40");
  sprite(300, 32, "s300");
  sprite(100, 4, "ground");  // another pass: not drawn here
  worker(40, "w40");
  worker(200, "w200");
  soldier(120, "u120");
  soldier(467, "u467");
  ghost(40, "g40");
  ghost(300, "g300");
  level.sortObjects();
  renderer().draws.clear();
  level.draw(32);
  // Within a cell, layer 8 of its objects comes first, then sprites, workers and ghosts, then
  // layer 16 of the same objects. Soldiers also stand between the two layers, as cell 120 shows.
  const std::vector<std::string> expected = {
      "b 8", "c 8", "s40", "w40", "g40", "b 16", "c 16",  // cell 40
      "a 8", "u120", "a 16",                              // cell 120
      "w200",                                             // cell 200
      "d 8", "s300", "g300", "d 16",                      // cell 300
      "u467",                                             // the last cell
  };
  EXPECT_EQ(drawn(), expected);
}

TEST_F(LevelDrawTest, OnlyTheGroundPassesLeaveOutObjectsStandingInTheWater) {
  level.waterLayer = new LevelWaterLayer();
  level.waterLayer->tiles.set(40, true);
  object(40, "wet");
  object(120, "dry");
  object(200, "clear")->alpha = 0.0f;
  level.sortObjects();
  struct Case {
    uint32_t passes;
    bool waterPresent;
    std::vector<std::string> drawn;
  };
  // Pass 4 draws layer 2, pass 8 layer 1 and pass 16 layer 4, and these skip cell 40 while the
  // water is present. Pass 32 draws "wet" either way.
  const Case cases[] = {
      {4, true, {"dry 2"}},
      {8, true, {"dry 1"}},
      {16, true, {"dry 4"}},
      {32, true, {"wet 8", "wet 16", "dry 8", "dry 16"}},
      {4, false, {"wet 2", "dry 2"}},  // pumped out
      {32, false, {"wet 8", "wet 16", "dry 8", "dry 16"}},
  };
  for (const Case& c : cases) {
    level.waterLayer->waterPresent = c.waterPresent;
    renderer().draws.clear();
    level.draw(c.passes);
    std::vector<std::string> objects;
    for (const std::string& name : drawn()) {
      if (name != "?") objects.push_back(name);
    }
    EXPECT_EQ(objects, c.drawn) << c.passes << (c.waterPresent ? " with water" : " drained");
  }
}

TEST_F(LevelDrawTest, BanditsAndTheIndusShowAboveTheFog) {
  object(40, "o");
  object<RecordingAs<LevelBandit>>(60, "bandit");
  object<RecordingAs<LevelIndus>>(80, "indus");
  object<RecordingAs<LevelBandit>>(100, "fogged bandit")->inFog = true;
  object<RecordingAs<LevelIndus>>(120, "decoration indus")->decoration = true;
  level.sortObjects();
  // Pass 64 comes with pass 32 (without it the draw ends there); its layer 32.
  auto afterEffects = [this] {
    renderer().draws.clear();
    level.draw(96);
    std::vector<std::string> layer32;
    for (const std::string& name : drawn()) {
      // Layer 32 is told by the label's ending, so "o 8" and "o 16" from pass 32 drop out. The
      // length check keeps the start position from going below zero.
      if (name.size() > 3 && name.compare(name.size() - 3, 3, " 32") == 0) layer32.push_back(name);
    }
    return layer32;
  };
  EXPECT_EQ(afterEffects(), (std::vector<std::string>{"o 32", "bandit 32", "indus 32",
                                                      "fogged bandit 32", "decoration indus 32"}));
  level.fog = new LevelFog(level);  // no fog image here: the fog itself draws nothing
  // With fog, the visible bandit and the indus that is no decoration get one extra draw ahead of
  // the usual walk by cell, so they appear twice; the fogged bandit and the decoration appear
  // once.
  EXPECT_EQ(afterEffects(), (std::vector<std::string>{"bandit 32", "indus 32", "o 32", "bandit 32",
                                               "indus 32", "fogged bandit 32",
                                               "decoration indus 32"}));
}

}  // namespace
}  // namespace orvu
