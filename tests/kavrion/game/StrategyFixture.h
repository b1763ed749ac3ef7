#pragma once
// What the strategy framework tests share: the recording 2D renderer over the
// recording driver as the facade's renderer, atlases in memory behind a fake image
// reader, the engine log collected, and a stand-in for the game's cell-to-point
// function on a lattice of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/image/ImageReaders.h"
#include "support/AtlasTestSupport.h"
#include "support/LogCapture.h"
#include "support/MemoryProvider.h"
#include "support/RecordingDriver.h"
#include "support/RecordingRenderer.h"
#include "support/Render2DTestAtlas.h"

namespace kavrion::game::strategy::test {

// The shared recording renderer (support/RecordingRenderer.h), by the name the
// strategy tests know it.
using video::test::RecordingRenderer;

// The stand-in lattice: cell (c, r) lies at (100 + 60c - 28r, 200 + 15c + 35r).
// Wrapping, so that the malformed-input rows may give any cell.
inline Point latticePoint(const Point& cell) {
  uint32_t c = static_cast<uint32_t>(cell.x), r = static_cast<uint32_t>(cell.y);
  return Point{static_cast<int32_t>(100u + 60u * c - 28u * r),
               static_cast<int32_t>(200u + 15u * c + 35u * r)};
}

inline video::IDriver* makeRecordingDriver(const video::Settings&) {
  return new video::test::RecordingDriver();
}
constexpr video::DriverCandidate kRecordingCandidate[] = {{"recording", makeRecordingDriver}};

class StrategyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    video::setRendererMakers(&RecordingRenderer::make, &RecordingRenderer::make);
    video::setDriverCandidates(kRecordingCandidate, 1);
    ASSERT_TRUE(video::init(video::Settings()));
    filesystem::addProvider(&files_);
    video::addImageReader(&reader_);
    log_ = std::make_unique<kavrion::test::LogCapture>();
    LevelObject::setCellPointFunction(&latticePoint);
  }

  void TearDown() override {
    LevelObject::setCellPointFunction(nullptr);
    LevelObject::setFactoryCallback(nullptr);
    LevelObject::setDropPacing(10, 5, 0.15f);
    log_.reset();
    video::removeImageReader(&reader_);
    filesystem::removeProvider(&files_);
    video::shutdown();
    video::setDriverCandidates(nullptr, 0);
    video::resetRendererMakers();
  }

  RecordingRenderer& renderer() { return *RecordingRenderer::current(); }

  // An atlas "name" (without extension) of n square images side by side.
  void putStrip(const std::string& name, int n, int size) {
    files_.replace((name + ".png").c_str(), video::test::imageFile(n * size, size));
    files_.replace((name + ".tai").c_str(), video::test::stripDescription(n, size));
  }
  void putDropsAtlas() { putStrip("interface/drops", 40, 8); }

  static std::vector<std::string> takeLines() { return kavrion::test::LogCapture::take(); }

  std::unique_ptr<kavrion::test::LogCapture> log_;
  kavrion::test::MemoryProvider files_;
  video::test::FakeImageReader reader_{"png\0"};
};

}  // namespace kavrion::game::strategy::test
