#pragma once
// Small haunted levels loaded from text: the level-objects fixture with tagged
// ghost and soldier atlases (every animation two frames, at 10 per second for
// ghosts and 2 for soldiers, the attack's first frame tagged), the ghosts' and
// the statue's sounds recorded, a user without artefacts, and the level's frame
// steps the hazards need.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kavrion/core/Random.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/data/UserProfile.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelGhost.h"
#include "support/LevelObjectsFixture.h"
#include "support/RecordingSound.h"

namespace orvu::test {

// An atlas of four 8 x 8 frames with the named animations of two frames each; the
// tagged ones tag their first frame (a tag fires as the animation moves past it).
inline std::string unitAtlas(const std::vector<std::string>& plain,
                             const std::vector<std::string>& tagged = {}, int fps = 10) {
  std::string text = "<texture_atlas version=\"1\" width=\"64\" height=\"16\">";
  for (int i = 0; i < 4; ++i) {
    text += "<image name=\"f" + std::to_string(i) + "\" x=\"" + std::to_string(i * 10) +
            "\" y=\"0\" width=\"8\" height=\"8\" frame_width=\"8\" frame_height=\"8\" "
            "offset_x=\"0\" offset_y=\"0\"/>";
  }
  for (const std::string& name : plain) {
    text += "<animation name=\"" + name + "\" fps=\"" + std::to_string(fps) +
            "\" frames_count=\"2\" frames=\"0-1\"/>";
  }
  for (const std::string& name : tagged) {
    text += "<animation name=\"" + name +
            "\" fps=\"10\" frames_count=\"2\" frames=\"0-1\" tags_count=\"1\" tags=\"0\"/>";
  }
  return text + "</texture_atlas>";
}

inline std::vector<std::string> directions(const std::string& prefix) {
  return {prefix + "up", prefix + "right", prefix + "left", prefix + "down"};
}

class HauntedLevelFixture : public LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    std::vector<std::string> plain = directions("fly_");
    for (const std::string& name : directions("death_")) plain.push_back(name);
    for (const char* kind : {"", "_purple", "_red"}) {
      for (int i = 1; i <= 4; ++i) {
        const std::string base = "units/ghost" + std::to_string(i) + kind;
        // Every atlas of a ghost holds its animations once: the first one plays.
        files_.replace((base + ".tai").c_str(),
                       i == 1 ? unitAtlas(plain, directions("atack_")) : unitAtlas({}));
        files_.replace((base + ".png").c_str(), kavrion::video::test::imageFile(64, 16));
      }
    }
    std::vector<std::string> soldier = directions("idle_");
    for (const std::string& name : directions("run_")) soldier.push_back(name);
    for (const std::string& name : directions("walk_with_bomb_")) soldier.push_back(name);
    soldier.push_back("victory");
    soldier.push_back("salute");
    for (const char* name : {"units/soldier1", "units/soldier1_shadow"}) {
      files_.replace((std::string(name) + ".tai").c_str(), unitAtlas(soldier, {}, 2));
      files_.replace((std::string(name) + ".png").c_str(), kavrion::video::test::imageFile(64, 16));
    }
    for (const char* name : {"units/soldier2", "units/soldier2_shadow"}) {
      files_.replace((std::string(name) + ".tai").c_str(), unitAtlas({}));
      files_.replace((std::string(name) + ".png").c_str(), kavrion::video::test::imageFile(64, 16));
    }
    for (const char* name : kSounds) files_.replace(name, "bytes");
    sound = RecordingSound::start();
    ASSERT_NE(sound, nullptr);
    kavrion::random::setSeed(99);
    takeLines();
  }
  void TearDown() override {
    owned_.reset();  // before the atlases and tables go
    RecordingSound::stop(sound);
    LevelObjectsFixture::TearDown();
  }

  // A new empty level in the place of the old one, for the next row of a table.
  void startOver() {
    level.~Level();
    new (&level) Level();
  }
  // The current user wears the artefact in its slot.
  static void wear(int32_t artefact) {
    profileStore().currentUser().equipped[artefact / 4] = artefact;
  }
  // A level of the body, playing, with a worker in a corner so that the level
  // counts its objects reachable (the worker takes no part: no worker pass runs).
  void load(const std::string& body) {
    const std::string worker = "<units><unit position='" + cell(20, 20) + "'/></units>";
    ASSERT_TRUE(loadLevel(level, body + worker)) << takeLines().size();
    level.state = kLevelPlaying;
  }
  // The hazards' part of a frame: animations, soldiers, ghosts and objects.
  void step(float dt) {
    level.updateUnitAnimations(dt);
    level.updateUnits(dt);
    level.updateGhosts(dt);
    level.updateObjects(dt);
  }
  static std::string cell(int32_t column, int32_t row) {
    return std::to_string(LevelGrid::cellIndex(column, row));
  }
  // A ghost added to the level at the cell.
  LevelGhost* ghostAt(int32_t column, int32_t row, int32_t filter = kGhostTargetAny) {
    auto* ghost = new LevelGhost(LevelGrid::cellIndex(column, row), false, kGhostNormal, filter);
    level.addGhost(ghost);
    return ghost;
  }

  static constexpr const char* kSounds[] = {"sound/ghost_kick.ogg", "sound/ghost_kick2.ogg",
                                            "sound/ghost_damage.ogg", "sound/baton_flash.ogg",
                                            "sound/orvu_flash.ogg"};
  std::unique_ptr<Level> owned_ = std::make_unique<Level>();
  Level& level = *owned_;
  RecordingSound* sound = nullptr;
};

}  // namespace orvu::test
