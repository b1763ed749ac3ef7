#pragma once
// A fixture that makes the recording renderer (support/RecordingRenderer.h) the
// facade's renderer over the recording driver, with atlases from memory and the
// input lists emptied around each test.
#include "kavrion/core/Log.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/video/Video.h"
#include "support/AtlasTestSupport.h"
#include "support/RecordingDriver.h"
#include "support/RecordingRenderer.h"

namespace kavrion::game::test {

// The fixture's renderer, by the name its tests know it.
using video::test::RecordingRenderer;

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
