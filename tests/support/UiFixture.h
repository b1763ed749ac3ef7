#pragma once
// The stage of the widget tests: the video facade over the recording driver with
// the recording 2D renderer (view 1366 x 768), the input system over fake
// drivers, files in memory (schemes, atlases of "IMG" images, fonts), a text
// table from a CSV string and the engine log collected line by line. A frame is
//   step(root, pointer, {kPress});  // events arrive, root updates, input clears
//   drawTree(root);                 // renderer().draws holds what was drawn
// Teardown releases the fonts, the text table and the input system.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Geometry.h"
#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/input/Input.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Widget.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "support/FakeDrivers.h"
#include "support/FakeImages.h"
#include "support/FontFiles.h"
#include "support/LogLines.h"
#include "support/MemoryProvider.h"
#include "support/RecordingDriver.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingVideo.h"

namespace kavrion::ui::test {

// Mouse event codes as the input system lists them.
constexpr uint32_t kPress = input::mouse::kPressed;     // left button pressed
constexpr uint32_t kRelease = input::mouse::kReleased;  // left button released

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    kavrion::test::LogLines::install();
    ASSERT_TRUE(video::test::startRecordingVideo());
    filesystem::addProvider(&files);
    readers_ = std::make_unique<video::test::FakeImageReaders>();
    input::Settings settings;
    settings.devices = input::kKeyboard | input::kMouse;
    settings.keyboardDriver = &keyboard_;
    settings.mouseDriver = &mouse_;
    ASSERT_TRUE(input::init(settings));
    lines().clear();
  }

  void TearDown() override {
    kavrion::test::LogLines::uninstall();
    input::shutdown();
    video::releaseFonts();
    localization::unload();
    readers_.reset();
    filesystem::removeProvider(&files);
    video::test::stopRecordingVideo();
  }

  static video::test::RecordingRenderer& renderer() { return video::test::recordingRenderer(); }

  // One frame: the mouse moves to pointer and the events arrive (a code is a
  // button plus kPress, or the button alone for its release), the tree updates
  // with the pointer, then the input update clears the lists.
  static void step(Widget& root, const Point& pointer, std::initializer_list<uint32_t> events = {},
                   float dt = 0.0f) {
    input::mouse::move(pointer);
    for (uint32_t code : events) input::mouse::pushButtonEvent(code % 8, code - code % 8);
    root.update(dt, pointer);
    input::update(dt);
  }

  // Draws the tree into a fresh record list.
  static void drawTree(Widget& root) {
    renderer().draws.clear();
    root.draw();
  }

  // "<name>.png" of width x height and, unless empty, "<name>.tai".
  void putAtlas(const std::string& name, int width, int height, const std::string& description) {
    files.replace((name + ".png").c_str(), video::test::imageFile(width, height));
    if (!description.empty()) files.replace((name + ".tai").c_str(), description);
  }
  // An atlas of n square images of size pixels side by side, images "0".."n-1".
  void putStripAtlas(const std::string& name, int n, int size) {
    std::string xml = "<texture_atlas version='1' width='" + std::to_string(n * size) +
                      "' height='" + std::to_string(size) + "'>";
    for (int i = 0; i < n; ++i) {
      xml += "<image name='" + std::to_string(i) + "' x='" + std::to_string(i * size) +
             "' y='0' width='" + std::to_string(size) + "' height='" + std::to_string(size) + "'/>";
    }
    putAtlas(name, n * size, size, xml + "</texture_atlas>");
  }
  // A font of count glyphs (codes 32 upwards, each 10 x 20, advance 10) under
  // "<path>.png", ".tai" and ".fnt".
  void putFont(const std::string& path, uint16_t count) {
    std::vector<video::test::FntRecord> records;
    for (uint16_t i = 0; i < count; ++i) {
      records.push_back({static_cast<uint16_t>(32 + i), 0, static_cast<uint16_t>(10 * 128)});
    }
    files.replace((path + ".png").c_str(), video::test::imageFile(256, 32));
    files.replace((path + ".tai").c_str(),
                  video::test::glyphAtlas(video::test::numberedImages(count)));
    files.replace((path + ".fnt").c_str(), video::test::fntFile(1, {}, records));
  }
  void putScheme(const std::string& path, const std::string& xml) {
    files.replace(path.c_str(), xml);
  }
  // Loads the texts of a CSV string (keys in column 0, "LANG_ID" naming the
  // columns) under English.
  static bool loadTexts(const std::string& csv) {
    std::vector<char> text(csv.begin(), csv.end());
    text.push_back('\0');
    CsvTable table;
    return table.parse(text.data(), static_cast<uint32_t>(csv.size())) &&
           localization::load(table, "EN");
  }

  static std::vector<std::string>& lines() { return kavrion::test::LogLines::lines(); }
  static std::vector<std::string> takeLines() { return kavrion::test::LogLines::take(); }

  kavrion::test::MemoryProvider files;

 private:
  std::unique_ptr<video::test::FakeImageReaders> readers_;
  input::FakeKeyboard keyboard_;
  input::FakeMouse mouse_;
};

}  // namespace kavrion::ui::test
