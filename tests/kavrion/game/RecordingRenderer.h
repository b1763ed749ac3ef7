#pragma once
// A 2D renderer that records what it is asked to draw, one line of text per call,
// and a fixture that makes it the facade's renderer over the recording driver,
// with atlases from memory and the input lists emptied around each test.
#include <cstdio>
#include <string>
#include <vector>

#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "support/AtlasTestSupport.h"
#include "kavrion/core/Log.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::game::test {

class RecordingRenderer : public video::IRender2D {
 public:
  static RecordingRenderer*& current() {
    static RecordingRenderer* renderer = nullptr;
    return renderer;
  }
  static video::IRender2D* make() { return current() = new RecordingRenderer(); }

  ~RecordingRenderer() override { current() = nullptr; }
  bool init() override { return true; }
  void setViewSize(int32_t width, int32_t height) override {
    width_ = width;
    height_ = height;
  }
  video::Rectangle getViewRect() override { return {0, 0, width_, height_}; }
  // "sprite x y scale colour alpha blend [clip l t r b]"
  void drawSprite(const video::Sprite& s, const video::Rectangle* clip) override {
    char line[160];
    std::snprintf(line, sizeof line, "sprite %d %d %.4g %08X %u %d", s.positionX, s.positionY,
                  s.scaleX, s.colour.value, s.alpha, s.blendMode);
    std::string text(line);
    if (clip) {
      std::snprintf(line, sizeof line, " clip %d %d %d %d", clip->left, clip->top, clip->right,
                    clip->bottom);
      text += line;
    }
    lines.push_back(text);
  }
  // "fill colour"
  void fillScreen(video::Color colour, video::Texture*) override {
    char line[32];
    std::snprintf(line, sizeof line, "fill %08X", colour.value);
    lines.emplace_back(line);
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }

  std::vector<std::string> lines;

 private:
  int32_t width_ = 1366;
  int32_t height_ = 768;
};

// The atlas fixture's files, readers and log, with the facade restarted through
// its driver table over the recording driver, so that the recording renderer
// becomes its renderer.
class RendererFixture : public video::test::AtlasFixture {
 protected:
  void SetUp() override {
    static const video::DriverCandidate kRecording[] = {
        {"recording", [](const video::Settings&) -> video::IDriver* {
           return new video::test::RecordingDriver();
         }}};
    AtlasFixture::SetUp();
    video::shutdown();
    driver_ = nullptr;
    video::setDriverCandidates(kRecording, 1);
    video::setRendererMakers(&RecordingRenderer::make, &RecordingRenderer::make);
    ASSERT_TRUE(video::init(video::Settings()));
    clearInput();
  }
  void TearDown() override {
    clearInput();
    AtlasFixture::TearDown();
    video::resetRendererMakers();
    video::setDriverCandidates(nullptr, 0);
  }
  static void clearInput() {
    input::keyboard::clear();
    input::mouse::reset();
    input::gamepad::update(0.0f);
  }
  RecordingRenderer& renderer() { return *RecordingRenderer::current(); }
};

}  // namespace kavrion::game::test
