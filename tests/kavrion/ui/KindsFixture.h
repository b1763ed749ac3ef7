#pragma once
// The stage of the widget-kind tests: UiFixture with two atlases and a font in
// memory, and a frame step that also records which mouse events the tree left in
// the list for others.
//   "ui/strip": images 0..7, each 32 x 32 (frame numbers tell looks apart)
//   "ui/kinds": frames of different sizes, one of them trimmed (kTrimmed)
//   font "body" (folder "fonts"): glyphs 10 x 20 for codes 32 to 127
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "WidgetProbe.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "support/UiFixture.h"

namespace kavrion::ui::test {

// Frames of "ui/kinds".
enum KindsFrame : uint32_t {
  kWide = 0,     // 64 x 32
  kHalf = 1,     // 32 x 16
  kSmall = 2,    // 16 x 16
  kTrimmed = 3,  // 40 x 20, stored 20 x 10 at offset (10, 5)
  kBar = 4,      // 100 x 10
  kKnob = 5,     // 10 x 10
  kDisc = 6,     // 20 x 20
};

inline const char* kindsAtlasXml() {
  return "<texture_atlas version='1' width='256' height='128'>"
         "<image name='wide' x='0' y='0' width='64' height='32'/>"
         "<image name='half' x='64' y='0' width='32' height='16'/>"
         "<image name='small' x='96' y='0' width='16' height='16'/>"
         "<image name='trimmed' x='112' y='0' width='40' height='20' frame_width='20'"
         " frame_height='10' offset_x='10' offset_y='5'/>"
         "<image name='bar' x='0' y='40' width='100' height='10'/>"
         "<image name='knob' x='100' y='40' width='10' height='10'/>"
         "<image name='disc' x='120' y='40' width='20' height='20'/>"
         "</texture_atlas>";
}

// The text of a text block, for blocks of ASCII text.
inline std::string textOf(const video::TextMesh* text) {
  std::string out;
  for (const char16_t* p = text ? text->text : nullptr; p && *p; ++p) {
    out += static_cast<char>(*p);
  }
  return out;
}

class KindsFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    putStripAtlas("ui/strip", 8, 32);
    putAtlas("ui/kinds", 256, 128, kindsAtlasXml());
    putFont("fonts/body", 96);
    video::setFontFolder("fonts");
  }

  static video::TextureAtlas* strip() { return video::TextureAtlas::load("ui/strip"); }
  static video::TextureAtlas* kinds() { return video::TextureAtlas::load("ui/kinds"); }
  static video::BitmapFont* body() { return video::getFont("body"); }

  // One frame as UiFixture::step, also returning the mouse events the tree left.
  static std::vector<uint32_t> frame(Widget& root, const Point& pointer,
                                     std::initializer_list<uint32_t> events = {}) {
    input::mouse::move(pointer);
    for (uint32_t code : events) input::mouse::pushButtonEvent(code % 8, code - code % 8);
    root.update(0.0f, pointer);
    std::vector<uint32_t> left;
    for (uint32_t i = 0; i < input::mouse::getEventCount(); ++i) {
      left.push_back(input::mouse::getEvent(i));
    }
    input::update(0.0f);
    return left;
  }

  // The codes of a window's list after its last update.
  static std::vector<int32_t> codes(const Window& window) {
    std::vector<int32_t> out;
    for (const WidgetEvent& e : window.getEvents()) out.push_back(e.code);
    return out;
  }
};

}  // namespace kavrion::ui::test
