#pragma once
// What the strategy framework tests share: a 2D renderer that records the sprites
// and quads it is asked to draw (over the recording driver), atlases in memory
// behind a fake image reader, the engine log collected, and a stand-in for the
// game's cell-to-point function on a lattice of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/image/ImageReaders.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Quad.h"
#include "kavrion/video/render2d/Sprite.h"
#include "support/AtlasTestSupport.h"
#include "support/LogCapture.h"
#include "support/MemoryProvider.h"
#include "support/RecordingDriver.h"
#include "support/Render2DTestAtlas.h"

namespace kavrion::game::strategy::test {

class RecordingRenderer : public video::IRender2D {
 public:
  struct SpriteDraw {
    const video::Sprite* sprite;
    uint32_t frame;
    int32_t blendMode;
    uint8_t alpha;
    int32_t x, y;
    float scaleX, scaleY;
  };
  struct QuadDraw {
    video::QuadVertex corners[video::kQuadCornerCount];
    int32_t blendMode;
    const video::TextureAtlas* mask;
  };

  using IRender2D::drawSprite;
  bool init() override { return true; }
  void setOffset(int32_t x, int32_t y) override { offsets.push_back(Point{x, y}); }
  void drawGridMesh(const video::GridMesh& mesh) override { meshes.push_back(&mesh); }
  video::Rectangle getViewRect() override { return view; }
  void drawSprite(const video::Sprite& s, const video::Rectangle*) override {
    sprites.push_back(SpriteDraw{&s, s.getFrame(), s.blendMode, s.alpha, s.positionX, s.positionY,
                                 s.scaleX, s.scaleY});
  }
  void drawQuad(const video::Quad& q) override {
    QuadDraw d{};
    for (uint32_t i = 0; i < video::kQuadCornerCount; ++i) d.corners[i] = q.corners[i];
    d.blendMode = q.blendMode;
    d.mask = q.maskAtlas;
    quads.push_back(d);
  }

  video::Rectangle view = {0, 0, 1366, 768};
  std::vector<SpriteDraw> sprites;
  std::vector<QuadDraw> quads;
  std::vector<Point> offsets;
  std::vector<const video::GridMesh*> meshes;
};

// The stand-in lattice: cell (c, r) lies at (100 + 60c - 28r, 200 + 15c + 35r).
// Wrapping, so that the malformed-input rows may give any cell.
inline Point latticePoint(const Point& cell) {
  uint32_t c = static_cast<uint32_t>(cell.x), r = static_cast<uint32_t>(cell.y);
  return Point{static_cast<int32_t>(100u + 60u * c - 28u * r),
               static_cast<int32_t>(200u + 15u * c + 35u * r)};
}

inline video::IRender2D* makeRecordingRenderer() { return new RecordingRenderer(); }
inline video::IDriver* makeRecordingDriver(const video::Settings&) {
  return new video::test::RecordingDriver();
}
constexpr video::DriverCandidate kRecordingCandidate[] = {{"recording", makeRecordingDriver}};

class StrategyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    video::setRendererMakers(makeRecordingRenderer, makeRecordingRenderer);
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

  RecordingRenderer& renderer() { return *static_cast<RecordingRenderer*>(video::getRenderer()); }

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
