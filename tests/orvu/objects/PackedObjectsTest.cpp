// The first level's objects as the content build packed them: the hut, the
// rock heaps, dry trees, crystals and palms come from level-file elements
// through the factory with every atlas and frame they name, and without a word
// in the log; ghosts of each kind, a soldier and the statue play and show what
// they name. The hut's atlases and the interface atlas of the life and progress
// bars are drawn by their own branches of the content; until the package holds
// them, an element that needs them is left out and their missing-file lines are
// all that may be said.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/video/image/ImageReaders.h"
#include "kavrion/video/image/PNGImageReader.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelOrvu.h"
#include "orvu/objects/LevelSoldier.h"
#include "support/LogLines.h"
#include "support/RecordingDriver.h"
#include "support/RendererFixture.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;

// The facade over the recording driver and renderer with the engine's own image
// readers, and the program's data package as the only files.
class PackedObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    static const kavrion::video::DriverCandidate kRecording[] = {
        {"recording", [](const kavrion::video::Settings&) -> kavrion::video::IDriver* {
           return new kavrion::video::test::RecordingDriver();
         }}};
    kavrion::video::setDriverCandidates(kRecording, 1);
    kavrion::video::setRendererMakers(&kavrion::game::test::RecordingRenderer::make,
                                      &kavrion::game::test::RecordingRenderer::make);
    ASSERT_TRUE(kavrion::video::init(kavrion::video::Settings()));
    kavrion::video::addImageReader(&png_);  // the content's atlases are PNG
    // Everything below reads from the package: without it, say so and stop.
    ASSERT_NE(package_.firstName(), nullptr)
        << "no data package at '" << kPackage << "': build the content first";
    ASSERT_TRUE(kavrion::filesystem::addProvider(&package_));
    kavrion::test::LogLines::install();
    ASSERT_TRUE(GameData::load());
    act::LevelObject::setCellPointFunction(&LevelGrid::cellPoint);
    kavrion::test::LogLines::take();
  }
  void TearDown() override {
    GameData::free();
    kavrion::test::LogLines::uninstall();
    kavrion::filesystem::removeProvider(&package_);
    kavrion::video::shutdown();
    kavrion::video::removeImageReader(&png_);
    kavrion::video::resetRendererMakers();
    kavrion::video::setDriverCandidates(nullptr, 0);
  }

  static constexpr const char* kPackage = ORVU_BUILD_DIR "/bin/data.hpkg";
  kavrion::filesystem::PackageProvider package_{kPackage};
  kavrion::video::PNGImageReader png_;
};

// A line that only says that an atlas the package lacks is missing.
bool aboutAbsentAtlas(const std::string& line) {
  for (const char* atlas : {"interface/ingame_new"}) {
    if (line.find(atlas) != std::string::npos &&
        !kavrion::filesystem::exists((std::string(atlas) + ".tai").c_str())) {
      return true;
    }
  }
  return false;
}

TEST_F(PackedObjects, TheFirstLevelsObjectsLoadWithoutAWord) {
  const bool hutPacked = kavrion::filesystem::exists("buildings/hut.tai");
  for (const char* element :
       {"<construction type='hut' grade='1' x='8' y='10'/>",
        "<construction type='hut' grade='1' destroyed='true' x='8' y='10'/>",
        "<construction type='storehouse' grade='3' x='8' y='10'/>",
        "<construction type='storehouse' grade='1' destroyed='true' x='8' y='10'/>",
        "<construction_place x='8' y='10'/>", "<construction_place overgrown='yes' x='8' y='10'/>",
        "<obstacle type='rockheap' x='8' y='10'/>", "<obstacle type='drytreeh' x='8' y='10'/>",
        "<obstacle type='drytreev' x='8' y='10'/>", "<obstacle type='crystals' x='8' y='10'/>",
        "<tree type='palm01' x='8' y='10'/>", "<tree type='palm02' x='8' y='10'/>",
        "<tree type='palm03' substate='2' x='8' y='10'/>",
        "<tree type='palm01' chopped='yes' x='8' y='10'/>"}) {
    if (!hutPacked && std::string(element).find("'hut'") != std::string::npos) continue;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(element));
    act::LevelObject* object = act::LevelObject::createFromXml(document.first_child());
    ASSERT_NE(object, nullptr) << element;
    ASSERT_NE(object->mainSprite, nullptr) << element;
    EXPECT_NE(object->mainSprite->currentImage(), nullptr) << element;  // its frame exists
    for (int32_t layer :
         {act::kLayerGround, act::kLayerShadow, act::kLayerMain, act::kLayerInterface}) {
      object->draw(layer);
    }
    object->update(0.1f);
    object->release();
    std::vector<std::string> said;
    for (const std::string& line : kavrion::test::LogLines::take()) {
      if (!aboutAbsentAtlas(line)) said.push_back(line);
    }
    EXPECT_TRUE(said.empty()) << element << ": " << said.front();
  }
}

TEST_F(PackedObjects, GhostsSoldiersAndTheStatuePlayTheirPackedAnimations) {
  for (int32_t kind : {kGhostNormal, kGhostPurple, kGhostRed}) {
    LevelGhost ghost(LevelGrid::cellIndex(10, 10), false, kind);
    EXPECT_STREQ(ghost.sprite->animation ? ghost.sprite->animation->name.c_str() : "", "fly_down")
        << kind;
    ghost.facingX = 1, ghost.facingY = 0;
    ghost.takeDamage(ghost.lives, false);
    EXPECT_STREQ(ghost.sprite->animation ? ghost.sprite->animation->name.c_str() : "",
                 "death_right")
        << kind;
    EXPECT_NE(ghost.sprite->currentImage(), nullptr) << kind;
  }
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<soldier position='200' direction='left'/>"));
  LevelSoldier* soldier = LevelSoldier::createFromXml(document.first_child());
  ASSERT_NE(soldier, nullptr);
  EXPECT_STREQ(soldier->sprite->animation->name.c_str(), "idle_left");
  EXPECT_STREQ(soldier->shadowSprite->animation->name.c_str(), "idle_left");
  soldier->playCustomAnimation("victory");
  EXPECT_STREQ(soldier->sprite->animation->name.c_str(), "victory");
  delete soldier;
  for (const char* element : {"<construction type='orvu' grade='1' x='8' y='10'/>",
                              "<construction type='orvu' grade='4' x='8' y='10'/>",
                              "<construction type='orvu' grade='4' destroyed='1' x='8' y='10'/>"}) {
    ASSERT_TRUE(document.load_string(element));
    act::LevelObject* object = act::LevelObject::createFromXml(document.first_child());
    auto* statue = dynamic_cast<LevelOrvu*>(object);
    ASSERT_NE(statue, nullptr) << element;
    EXPECT_NE(statue->mainSprite->currentImage(), nullptr) << element;
    EXPECT_NE(statue->flash.currentImage(), nullptr) << element;
    object->release();
  }
  // The death sound has no reader here: the sounds are tested with the sound package.
  std::vector<std::string> said;
  for (const std::string& line : kavrion::test::LogLines::take()) {
    if (!aboutAbsentAtlas(line) && line.rfind("kavrion::sound::", 0) != 0) said.push_back(line);
  }
  EXPECT_TRUE(said.empty()) << said.front();
}

}  // namespace
}  // namespace orvu
