// The worker's work sounds and tree shakes, from the tags of its animations on
// an in-memory atlas, over a sound driver that keeps what was played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/filesystem/File.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/sound/IDriver.h"
#include "kavrion/sound/ISoundReader.h"
#include "kavrion/sound/Instance.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelUnit.h"
#include "support/RendererFixture.h"

namespace orvu {
namespace {

namespace snd = kavrion::sound;
namespace act = kavrion::game::strategy;

// Keeps every instance with the name of the file it was made from.
class KeepingDriver : public snd::IDriver {
 public:
  // Gives back the references createInstance2D took, so an instance can still be inspected up to
  // the end of the driver even if the engine has dropped its own.
  ~KeepingDriver() override {
    for (snd::Instance2D* instance : instances) instance->release();
  }
  bool init(const snd::Settings&) override { return true; }
  bool isReady() override { return true; }
  // Each call adds one entry to names and one to instances. The test clears names between cases
  // but lets instances grow, so it compares sizes for one and contents for the other.
  snd::Instance2D* createInstance2D(kavrion::filesystem::File* file, snd::SoundInfo& info,
                                    int32_t group) override {
    // The name is copied before discardSound is handed the file. A null file is kept as an empty
    // name, so that the call still counts.
    names.emplace_back(file ? file->getName().c_str() : "");
    snd::discardSound(file, info);
    auto* instance = new snd::Instance2D(group);
    // The driver's own reference, matched by the release in the destructor; without it the later
    // look at volume could read a freed instance.
    instance->retain();
    instances.push_back(instance);
    return instance;
  }
  void stopAll() override {}
  const char* getLastError() override { return nullptr; }
  std::vector<snd::Instance2D*> instances;
  std::vector<std::string> names;
};

// Accepts whatever file it is given: readInfo fills in a fixed description without looking at the
// content and read delivers no data. That is why the sound files of the fixture can hold any text
// at all.
class AnyReader : public snd::ISoundReader {
 public:
  AnyReader() : ISoundReader("ogg\0", 1) {}
  bool readInfo(kavrion::filesystem::File*, snd::SoundInfo& info) override {
    info = {2, 44100, 16, 100, this, &state_};
    return true;
  }
  // The state is a member of the reader and not allocated per sound, so forgetting the pointer is
  // all the release there is.
  void releaseInfo(snd::SoundInfo& info) override { info.decoderState = nullptr; }
  uint32_t read(kavrion::filesystem::File*, const snd::SoundInfo&, void*, uint32_t,
                uint32_t) override {
    return 0;
  }

 private:
  int state_ = 0;
};

// The atlas holds these animations only; a case that names another one stops at the ASSERT on
// playAnimation.
const char* const kAnimations[] = {"chopping_up", "chopping_left", "construct_down_right",
                                   "construct_up", "kirka_down", "fishing_left", "put_on_fire"};

// Four frames; the fishing bite tagged at position 36 of a long list.
std::string workerAtlas() {
  // The images f0 to f3 stand at x = 0, 10, 20 and 30, each 8 wide, which keeps them inside the 64
  // by 16 picture the fixture stores beside the atlas.
  std::string text = "<texture_atlas version=\"1\" width=\"64\" height=\"16\">";
  for (int i = 0; i < 4; ++i) {
    text += "<image name=\"f" + std::to_string(i) + "\" x=\"" + std::to_string(i * 10) +
            "\" y=\"0\" width=\"8\" height=\"8\" frame_width=\"8\" frame_height=\"8\" "
            "offset_x=\"0\" offset_y=\"0\"/>";
  }
  for (const char* name : kAnimations) {
    const bool fishing = std::string(name) == "fishing_left";
    std::string frames;
    // The list cycles through the four images, so position 36 shows image 0 again. A tag therefore
    // has to be matched by its position in the list and not by the image shown.
    for (int i = 0; i < (fishing ? 40 : 4); ++i) frames += (i ? " " : "") + std::to_string(i % 4);
    text += std::string("<animation name=\"") + name + "\" fps=\"10\" frames_count=\"" +
            (fishing ? "40" : "4") + "\" frames=\"" + frames + "\" tags_count=\"1\" tags=\"" +
            (fishing ? "36" : "2") + "\"/>";
  }
  return text + "</texture_atlas>";
}

class WorkerEvents : public kavrion::game::test::RendererFixture {
 protected:
  // Files come first, then the driver and the reader, so that everything is in place before a test
  // makes its first worker.
  void SetUp() override {
    RendererFixture::SetUp();
    files_.put("units/worker1.tai", workerAtlas());
    files_.put("units/worker1.png", kavrion::video::test::imageFile(64, 16));
    for (const char* sound : {"sound/worker_chopping_tree.ogg", "sound/road_hammer.ogg",
                              "sound/construct_repair.ogg", "sound/worker_kirka.ogg",
                              "sound/worker_open_chest.ogg", "sound/worker_fishing_1.ogg",
                              "sound/worker_fishing_2.ogg", "sound/pouring_water.ogg"}) {
      files_.put(sound, "bytes");
    }
    driver = new KeepingDriver;
    // The fixture keeps the pointer only to look at what was played and never deletes the driver
    // itself; it must not be used once TearDown has called shutdown.
    ASSERT_TRUE(snd::startDriverWith(driver, snd::Settings{}));
    snd::addReader(&reader);
    act::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
    LevelWorker::resetLooks();
  }
  void TearDown() override {
    // The reader is a member of the fixture, so it has to be unregistered before the fixture goes,
    // or the sound system would keep a dangling pointer.
    snd::removeReader(&reader);
    snd::shutdown();
    RendererFixture::TearDown();
  }

  KeepingDriver* driver = nullptr;
  AnyReader reader;
};

// Fills in the two action methods with empty answers, so a plain Base object can be made. The
// template keeps the real base class, which lets the same helper stand for an obstacle and for a
// chest.
template <typename Base>
class Target : public Base {
 public:
  Target() : Base(kavrion::Point{12, 10}, kavrion::Point{1, 1}) {}
  const act::ActionCost* getActionCost(uint32_t) override { return nullptr; }
  uint32_t getAvailableActions() override { return 0; }
};

// The same animation appears with different targets: construct_down_right gives the road hammer on
// a roadhole but the repair sound on a tree, and kirka_down opens a chest but strikes an obstacle.
// So both the animation and the target decide.
TEST_F(WorkerEvents, TheSoundOfEachWorkAnimation) {
  auto* tree = new LevelTree("palm01", 0, false, {12, 10});
  auto* road = new Target<LevelObstacle>();
  road->typeName = "roadhole";
  auto* chest = new Target<LevelChest>();
  const struct {
    const char* animation;
    GameLevelObject* target;
    const char* sound;
    float volume;
    float sway;  // the tree's phase after the shake; -1 no shake
  } cases[] = {
      {"chopping_up", tree, "sound/worker_chopping_tree.ogg", 1.0f, 0.0f},
      {"chopping_left", tree, "sound/worker_chopping_tree.ogg", 1.0f, 3.1415927f},
      {"construct_down_right", road, "sound/road_hammer.ogg", 1.0f, -1.0f},
      {"construct_down_right", tree, "sound/construct_repair.ogg", 0.5f, -1.0f},
      {"construct_up", nullptr, "sound/construct_repair.ogg", 0.5f, -1.0f},
      {"kirka_down", chest, "sound/worker_open_chest.ogg", 1.0f, -1.0f},
      {"kirka_down", road, "sound/worker_kirka.ogg", 1.0f, -1.0f},
      {"fishing_left", nullptr, "sound/worker_fishing_1.ogg", 1.0f, -1.0f},
      {"put_on_fire", nullptr, "sound/pouring_water.ogg", 1.0f, -1.0f},
  };
  for (const auto& c : cases) {
    // Looks alternate from worker to worker, and this fixture stores only the worker1 atlas;
    // starting over makes every case use the first look.
    LevelWorker::resetLooks();
    LevelWorker worker(LevelGrid::cellIndex(8, 10));
    worker.setTarget(c.target);
    tree->swayAmplitude = 0.0f;
    // A phase of 0.5 is neither of the two expected results, 0 and 3.1415927, so a shake that
    // forgot to set the phase would show.
    tree->swayPhase = 0.5f;
    ASSERT_TRUE(worker.sprite->playAnimation(c.animation, 1.0f, true)) << c.animation;
    driver->names.clear();
    const size_t before = driver->instances.size();
    // Stops at the first sound. At 10 frames a second a tag at position 2 comes after about 0.2 s
    // and the one at 36 after about 3.6 s, both within the 5 s that 50 steps allow.
    for (int i = 0; i < 50 && driver->instances.size() == before; ++i) worker.updateAnimation(0.1f);
    ASSERT_EQ(driver->names.size(), 1u) << c.animation;
    EXPECT_EQ(driver->names[0], c.sound) << c.animation;
    EXPECT_FLOAT_EQ(driver->instances.back()->volume, c.volume) << c.animation;
    // Zero is a real phase here, the one for chopping up, so only a negative value means that no
    // shake is expected.
    if (c.sway >= 0.0f) {
      EXPECT_FLOAT_EQ(tree->swayAmplitude, 8.0f) << c.animation;
      EXPECT_FLOAT_EQ(tree->swayPhase, c.sway) << c.animation;
    } else {
      // Checked on the tree even when the worker has another target or none, and also when the
      // tree is being repaired and not chopped.
      EXPECT_FLOAT_EQ(tree->swayAmplitude, 0.0f) << c.animation;
    }
    worker.setTarget(nullptr);
  }
  tree->release();
  road->release();
  chest->release();
}

}  // namespace
}  // namespace orvu
