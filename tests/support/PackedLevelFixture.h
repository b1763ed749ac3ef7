#pragma once
// The level-objects fixture over the content build's own data package in place of
// its small files: the real tables, levels and atlases, for tests that play the
// campaign's levels as they ship.
#include <gtest/gtest.h>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/input/Input.h"
#include "orvu/data/GameData.h"
#include "support/FakeDrivers.h"
#include "support/LevelObjectsFixture.h"

namespace orvu::test {

class PackedLevelFixture : public LevelObjectsFixture {
 protected:
  void SetUp() override {
    LevelObjectsFixture::SetUp();
    kavrion::filesystem::removeProvider(&files_);
    ASSERT_TRUE(kavrion::filesystem::addProvider(&package_));
    GameData::free();
    ASSERT_TRUE(GameData::load());
  }
  void TearDown() override {
    kavrion::filesystem::removeProvider(&package_);
    ASSERT_TRUE(kavrion::filesystem::addProvider(&files_));
    LevelObjectsFixture::TearDown();
  }

  kavrion::filesystem::PackageProvider package_{ORVU_BUILD_DIR "/bin/data.hpkg"};
};

// The packed levels with a fake mouse as the input's one device: for tests that
// play them through the pointer.
class PackedLevelPointerFixture : public PackedLevelFixture {
 protected:
  void SetUp() override {
    PackedLevelFixture::SetUp();
    kavrion::input::Settings settings;
    settings.devices = kavrion::input::kMouse;
    settings.mouseDriver = &mouse_;
    ASSERT_TRUE(kavrion::input::init(settings));
  }
  void TearDown() override {
    kavrion::input::shutdown();
    PackedLevelFixture::TearDown();
  }

  kavrion::input::FakeMouse mouse_;
};

}  // namespace orvu::test
