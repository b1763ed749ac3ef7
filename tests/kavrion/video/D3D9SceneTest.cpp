// The Direct3D drivers on the real device under Wine: driver choice, the
// reference scene, the restore path, the plain 9 twin, full screen switching.
#include <d3d9.h>  // the device the capture reads

#include <algorithm>

#include "kavrion/game/GameWindow.h"
#include "kavrion/video/d3d9/DriverD3D9ExWin32.h"
#include "kavrion/video/d3d9/DriverD3D9Win32.h"
#include "kavrion/windowsystem/WindowSystem.h"
#include "support/D3D9Fixture.h"
#include "support/RecordingDriver.h"

namespace kavrion::video::test {
namespace {

template <typename T>
int countOf(const std::vector<T*>& list, const T* item) {
  return static_cast<int>(std::count(list.begin(), list.end(), item));
}

template <typename T>
void releaseAll(std::vector<T*>& list) {
  for (T* item : list) item->release();
  list.clear();
}

// Every resource is registered exactly once and held by the registry and the scene only.
void expectListedOnce(ReferenceScene& scene) {
  std::vector<VertexBuffer*> vertexBuffers;
  std::vector<IndexBuffer*> indexBuffers;
  std::vector<Texture*> textures;
  getDriver()->listVertexBuffers(vertexBuffers);
  getDriver()->listIndexBuffers(indexBuffers);
  getDriver()->listTextures(textures);
  EXPECT_EQ(vertexBuffers.size(), 2u);
  EXPECT_EQ(countOf(vertexBuffers, scene.quad), 1);
  EXPECT_EQ(countOf(vertexBuffers, scene.indexedQuad), 1);
  EXPECT_EQ(indexBuffers, std::vector<IndexBuffer*>{scene.indices});
  EXPECT_EQ(textures, std::vector<Texture*>{scene.texture});
  releaseAll(vertexBuffers);
  releaseAll(indexBuffers);
  releaseAll(textures);
  EXPECT_EQ(scene.texture->refCount(), 2);
  EXPECT_EQ(scene.quad->refCount(), 2);
  EXPECT_FALSE(hasPendingRestore());
}

TEST_F(D3D9Test, FactoryChoosesTheExDriverWithUsableCaps) {
  ASSERT_TRUE(initDriver(settings_)) << (getLastError() ? getLastError() : "");
  EXPECT_NE(dynamic_cast<DriverD3D9ExWin32*>(getDriver()), nullptr);
  EXPECT_EQ(getLastError(), nullptr);
  const Caps& caps = getCaps();
  EXPECT_GE(caps.textureStages, 2u);
  EXPECT_LE(caps.textureStages, 4u);
  EXPECT_FALSE(caps.powerOfTwoOnly);
  EXPECT_GE(caps.maxTextureWidth, 4096u);
  EXPECT_EQ(caps.texelOffsetX, -0.5f);
  EXPECT_TRUE(isFormatSupported(kFormatA8R8G8B8));
  EXPECT_EQ(getFormatSubstitute(kFormatPVRTC2), static_cast<uint32_t>(kFormatA8R8G8B8));
  EXPECT_GT(getDriver()->getDisplayModeCount(), 0u);
  DisplayMode mode = {0, 0, 0, kFormatNone};
  getDriver()->getCurrentDisplayMode(mode);
  EXPECT_EQ(mode.width, 1366u);
  EXPECT_EQ(mode.format, kFormatX8R8G8B8);
}

// Each candidate either starts or says why (the OpenGL factory may answer null).
TEST_F(D3D9Test, EveryCandidateStartsOrLeavesAnErrorText) {
  size_t count = 0;
  const DriverCandidate* candidates = driverCandidates(count);
  ASSERT_EQ(count, 4u);
  for (size_t i = 0; i < count; ++i) {
    IDriver* driver = candidates[i].make(settings_);
    if (!driver) continue;
    bool started = !driver->getLastError() && driver->init(settings_);
    EXPECT_TRUE(started || driver->getLastError()) << candidates[i].label;
    delete driver;
  }
}

TEST_F(D3D9Test, DisplayModesOutOfRangeLeaveTheRecord) {
  ASSERT_TRUE(startWith(new DriverD3D9ExWin32()));
  uint32_t count = getDriver()->getDisplayModeCount();
  DisplayMode mode = {1, 2, 3, kFormatA8};
  getDriver()->getDisplayMode(count, mode);
  EXPECT_EQ(mode.width, 1u);
  getDriver()->getDisplayMode(count - 1, mode);
  EXPECT_GT(mode.width, 1u);
}


class SceneTest : public D3D9Test, public ::testing::WithParamInterface<int> {
 protected:
  // 0: the Ex driver, 1: the plain 9 driver, 2: the Ex driver without dynamic textures.
  void startDriver() {
    int kind = GetParam();
    IDriver* made = kind == 1 ? static_cast<IDriver*>(new DriverD3D9Win32())
                              : static_cast<IDriver*>(new DriverD3D9ExWin32());
    ASSERT_TRUE(startWith(made)) << (made ? "" : "no driver");
    if (kind == 2) useDynamicTextures = false;
  }
};

TEST_P(SceneTest, ReferenceSceneSurvivesAResizeAwayAndBack) {
  startDriver();
  {
    ReferenceScene scene;
    ASSERT_TRUE(scene.add());
    EXPECT_FALSE(scene.texture->needsUpload);
    expectSceneAt(scene, 320, 240,
                  std::string(ORVU_TEST_BINARY_DIR) + "/scene-" + std::to_string(GetParam()) + ".png");
    expectSceneAt(scene, 200, 150);
    expectListedOnce(scene);
    expectSceneAt(scene, 320, 240);
    expectListedOnce(scene);
  }
  useDynamicTextures = true;
}

INSTANTIATE_TEST_SUITE_P(Drivers, SceneTest, ::testing::Values(0, 1, 2));

// A restore that finds the restore lists already filled (a failed try before it)
// lists nothing twice: nothing is lost or duplicated.
TEST_F(D3D9Test, RestoreAfterAFailedOneKeepsEveryResourceOnce) {
  ASSERT_TRUE(startWith(new DriverD3D9ExWin32()));
  {
    ReferenceScene scene;
    ASSERT_TRUE(scene.add());
    collectResources();
    ASSERT_TRUE(hasPendingRestore());
    ASSERT_TRUE(driver()->restoreDevice(false));
    expectListedOnce(scene);
    Capture capture;
    ASSERT_TRUE(scene.draw(capture));
    expectScene(capture);
  }
}

// A buffer registered while a failed restore left the lists filled is taken into
// them by the next try instead of being dropped with the registries.
TEST_F(D3D9Test, RestoreKeepsWhatWasRegisteredWhileTheDeviceWasLost) {
  ASSERT_TRUE(startWith(new DriverD3D9ExWin32()));
  ReferenceScene scene;
  ASSERT_TRUE(scene.add());
  collectResources();
  driver()->removeAllResources();
  auto* late = new VertexBuffer(6, false);
  ASSERT_TRUE(addVertexBuffer(late));
  ASSERT_TRUE(driver()->restoreDevice(false));
  EXPECT_TRUE(hasVertexBuffer(late));
  removeVertexBuffer(late);
  EXPECT_EQ(late->refCount(), 1);
  late->release();
  expectListedOnce(scene);
}

// The back buffer follows the window in beginScene, but not down to a minimised 1 x 1.
TEST_F(D3D9Test, BeginSceneFollowsTheClientSizeExceptWhenMinimised) {
  auto* recording = new RecordingDriver();
  ASSERT_TRUE(startWith(recording));
  recording->take();
  place(1, 1);
  beginScene();
  EXPECT_EQ(recording->take(), std::vector<std::string>{"beginScene"});
  place(300, 200);
  beginScene();
  EXPECT_EQ(recording->take(), (std::vector<std::string>{"resize 300 200", "setViewport 0 0 300 200",
                                                         "beginScene"}));
}

// The game window switched to full screen and back inside the virtual desktop.
TEST_F(D3D9Test, FullScreenAndWindowedSwitchingResetsAndKeepsDrawing) {
  game::Window main(640, 360);
  ASSERT_TRUE(game::createMainWindow(main, false));
  main.show(windowsystem::kShowNormal);
  windowsystem::pumpMessages();
  settings_.window = &main;
  ASSERT_TRUE(startWith(new DriverD3D9ExWin32()));
  {
  ReferenceScene scene;
  ASSERT_TRUE(scene.add());
  struct Step {
    bool fullscreen;
    int32_t width, height;
  } steps[] = {{false, 640, 360}, {true, 1366, 768}, {false, 640, 360}, {true, 1366, 768}};
  for (const Step& step : steps) {
    main.setFullscreen(step.fullscreen);
    windowsystem::pumpMessages();
    Capture capture;
    ASSERT_TRUE(scene.draw(capture)) << step.fullscreen;
    EXPECT_EQ(capture.width, step.width);
    EXPECT_EQ(capture.height, step.height);
    EXPECT_TRUE(sameColour(capture.at(50, 60), 0xFFFF0000, 2)) << step.fullscreen;
    EXPECT_TRUE(sameColour(capture.at(110, 180), 0xFF9098A0, 2)) << step.fullscreen;
    EXPECT_TRUE(sameColour(capture.at(step.width - 5, step.height - 5), kBackground, 2));
  }
  expectListedOnce(scene);
  }
  shutdown();  // before the window goes
  settings_.window = &window_;
}

}  // namespace
}  // namespace kavrion::video::test
