#pragma once
// The main bar's and the task panel's stage: the interface atlases with the frame
// sizes their layouts read (every other frame 20 x 20), their fonts, the button
// sound over the recording sound driver, and a playing level of 300 s with the
// gold time at half.
#include <initializer_list>
#include <map>
#include <string>

#include "kavrion/input/Input.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Widget.h"
#include "orvu/hud/MainBar.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "support/RecordingSound.h"
#include "support/UiFixture.h"

namespace orvu::test {

using kavrion::Point;
using kavrion::ui::kFarCursor;

// The interface atlases with the sizes that matter here; every other frame 20 x 20.
std::string atlasOf(int frames, const std::map<int, Point>& sizes) {
  std::string xml = "<texture_atlas version='1' width='1024' height='1024'>";
  for (int i = 0; i < frames; ++i) {
    Point size = sizes.count(i) ? sizes.at(i) : Point{20, 20};
    xml += "<image name='" + std::to_string(i) + "' x='0' y='0' width='" + std::to_string(size.x) +
           "' height='" + std::to_string(size.y) + "'/>";
  }
  return xml + "</texture_atlas>";
}

class HudBarFixture : public kavrion::ui::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    putAtlas("interface/ingame_new", 1024, 1024,
             atlasOf(140, {{0, {844, 200}},
                           {5, {60, 300}},
                           {6, {30, 200}},
                           {8, {40, 40}},
                           {9, {64, 64}},
                           {10, {30, 30}},
                           {21, {440, 180}},
                           {22, {30, 30}},
                           {77, {120, 120}}}));
    putAtlas(
        "interface/common", 1024, 1024,
        atlasOf(30, {{0, {1, 4}}, {2, {80, 40}}, {3, {80, 40}}, {4, {80, 40}}, {5, {80, 40}}}));
    for (const char* font : {"candarab40", "candarab55", "candara55_tooltip", "candarab32"}) {
      putFont(std::string("fonts/") + font, 95);
    }
    kavrion::video::setFontFolder("fonts");
    files.replace("sound/button_push.ogg", "sound");
    sound_ = RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    levelContext().level = &level;
    level.state = kLevelPlaying;
    level.settings.playtime = 300.0f;
    level.settings.goldtime = 0.5f;
    level.remainingTime = 300.0f;
  }
  void TearDown() override {
    levelContext().level = nullptr;
    RecordingSound::stop(sound_);
    UiFixture::TearDown();
  }
  // One level-screen frame of the bar with the pointer and the mouse events.
  static void frame(MainBar& bar, const Point& pointer, std::initializer_list<uint32_t> events = {},
                    float dt = 0.0f) {
    // The far pointer is what the bar is given, never where the mouse goes.
    if (pointer != kFarCursor) kavrion::input::mouse::move(pointer);
    for (uint32_t code : events) kavrion::input::mouse::pushButtonEvent(code % 8, code - code % 8);
    bar.updateFromLevel(dt, pointer);
    kavrion::input::update(dt);
  }
  // Widgets go by their count, their children first.
  template <typename Kind>
  static void releaseTree(Kind* widget) {
    widget->releaseChildren();
    widget->release();
  }

  Level level;
  RecordingSound* sound_ = nullptr;
};

}  // namespace orvu::test
