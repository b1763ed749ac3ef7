// The video facade over the recording driver: caches, defaults, reapply, factory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/video/IndexBuffer.h"
#include "kavrion/video/Matrix4.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/GridMesh.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "support/RecordingDriver.h"

namespace kavrion::video {
namespace {

using test::RecordingDriver;
using Lines = std::vector<std::string>;

// Each test calls start() itself, because the setup and settings must be chosen before the facade
// sends its first lines. driver_ goes to the facade and stays here only to read the log; take()
// returns the lines recorded since the last take() and empties them, so a test calls it first to
// drop the start-up traffic.
class FacadeTest : public ::testing::Test {
 protected:
  void start(RecordingDriver::Setup setup = {}, Settings settings = {}) {
    driver_ = new RecordingDriver(setup);
    ASSERT_TRUE(startDriverWith(driver_, settings));
  }
  void TearDown() override { shutdown(); }

  RecordingDriver* driver_ = nullptr;
};

// The whole log is compared, so the order of the start-up calls is part of the check. Two stages
// and two lights keep the list short while still showing that the counts come from the driver.
TEST_F(FacadeTest, StartSendsEveryDefaultInFull) {
  RecordingDriver::Setup setup;
  setup.textureStages = 2;
  setup.maxLights = 2;
  start(setup);
  Lines lines = driver_->take();
  // A setTextureStage line is the stage followed by its eight fields. Both stages first get the
  // disabled record, then stage 0 alone gets modulate (2) of diffuse (0) and texture (2).
  Lines expected = {"init", "setViewport 0 0 1 1", "applyDefaultStates",
                    "setTextureStage 0 0 2 1 0 2 1 1 1", "setTextureStage 1 0 2 1 0 2 1 1 1",
                    "setTextureStage 0 2 0 2 2 0 2 1 1"};
  // Indexed by render state number, so a new or moved state shifts this table as well as the
  // numbers written out in other tests. Entry 0 is the depth test, 1 here and 0 when colourBits is
  // 0.
  const uint32_t defaults[kRenderStateCount] = {1, 2, 1, 0, 1, 0, 2, 3, 1, 6, 1, 0,
                                                0, 0, 0, 1, 1, 0, 0, 1, 15, 0, 0, 0};
  for (uint32_t s = 0; s < kRenderStateCount; ++s) {
    expected.push_back("setRenderState " + std::to_string(s) + " " + std::to_string(defaults[s]));
  }
  // Each transform is first set to identity and then reset, in pairs, before the next one is
  // touched.
  for (uint32_t k = 0; k < kTransformCount; ++k) {
    expected.push_back("setTransform " + std::to_string(k) + " identity");
    expected.push_back("resetTransform " + std::to_string(k));
  }
  expected.insert(expected.end(), {"setTexture 0 null", "setTexture 1 null", "setLight 0 null",
                                   "setLight 1 null"});
  EXPECT_EQ(lines, expected);
}

TEST_F(FacadeTest, DepthTestDefaultFollowsColourBits) {
  Settings settings;
  settings.colourBits = 0;
  start({}, settings);
  EXPECT_EQ(getRenderState(kDepthTest), 0u);
  EXPECT_EQ(driver_->matching("setRenderState 0 ").front(), "setRenderState 0 0");
}

// A driver that reports not ready after init must see none of the viewport, state or transform
// calls; start-up as a whole still succeeds.
TEST_F(FacadeTest, NotReadyDriverGetsNoStates) {
  RecordingDriver::Setup setup;
  setup.ready = false;
  start(setup);
  EXPECT_EQ(driver_->take(), Lines{"init"});
}

TEST_F(FacadeTest, RepeatedStateIsSentOnce) {
  struct Case {
    RenderState state;
    // Every value must differ from the state's default, or the first call would find it cached and
    // send nothing. Alpha blending starts as 1, for example, so the case uses 0.
    uint32_t value;
  } cases[] = {{kAlphaBlending, 0}, {kSourceBlend, kBlendSourceAlpha}, {kFogColour, 0xFF00FF00},
               {kPointSize, 7}, {kCullModeState, kCullNone}};
  start();
  for (const Case& c : cases) {
    driver_->take();
    // The first call changes the cache and reaches the driver; the second finds the same value and
    // is dropped, leaving exactly one line.
    setRenderState(c.state, c.value);
    setRenderState(c.state, c.value);
    std::string line = "setRenderState " + std::to_string(c.state) + " " + std::to_string(c.value);
    EXPECT_EQ(driver_->take(), Lines{line});
    EXPECT_EQ(getRenderState(c.state), c.value);
  }
  setRenderState(kLighting, 1);  // already the default
  EXPECT_TRUE(driver_->take().empty());
}

// A stage's mask has one bit per field and says which cached fields count as known to the device.
// A request is dropped only if every field it names is in the mask and unchanged. The steps build
// on each other, so their order matters.
TEST_F(FacadeTest, StageRequestInsideTheCacheSendsNothing) {
  start();
  driver_->take();
  // Stage 0 holds modulate/diffuse/texture for fields 0-5 after the defaults.
  setStageOperation(0, kStageModulate, kArgumentDiffuse, kStageModulate, kArgumentDiffuse);
  setBaseStageOperation(kStageModulate);
  EXPECT_TRUE(driver_->take().empty());

  // Stage 1 has mask 0: even a request with the cached values is sent once.
  disableStage(1);
  EXPECT_EQ(driver_->take(), Lines{"setTextureStage 1 0 2 1 0 2 1 1 1"});
  disableStage(1);
  EXPECT_TRUE(driver_->take().empty());

  // Fields 6 and 7 are not in stage 0's mask yet: the full request is sent, whole record.
  setStageStates(0, kStageModulate, 0, 2, kStageModulate, 0, 2, 1, 1);
  EXPECT_EQ(driver_->take(), Lines{"setTextureStage 0 2 0 2 2 0 2 1 1"});
  // Stage 0 began with bits 0 to 5, which is 0x3F; sending fields 6 and 7 adds the last two bits.
  EXPECT_EQ(getStageState(0).mask, 0xFF);

  // A changed field inside the mask is sent with the rest of the cached record.
  setStageOperation(0, kStageSelectArgument1, kArgumentTexture, kStageModulate, kArgumentDiffuse);
  // Only fields 0 and 1 change, from 2 0 to 1 2; the other six numbers come from the cache.
  EXPECT_EQ(driver_->take(), Lines{"setTextureStage 0 1 2 2 2 0 2 1 1"});
  disableStage(0);
  // Disabling sets the two operations, fields 0 and 3, to 0 and leaves the arguments as cached, so
  // the line differs from the one for stage 1.
  EXPECT_EQ(driver_->take(), Lines{"setTextureStage 0 0 2 2 0 0 2 1 1"});
}

TEST_F(FacadeTest, BoundTextureIsSentAgainOnlyWhenItNeedsAnUpload) {
  start();
  auto* a = new SoftwareTexture(4, 4, kFormatA8R8G8B8);
  a->name = "a";
  auto* b = new SoftwareTexture(4, 4, kFormatA8R8G8B8);
  b->name = "b";
  driver_->take();
  setTextures(a, b);
  EXPECT_EQ(driver_->take(), (Lines{"setTexture 0 a", "setTexture 1 b"}));
  // The flags are cleared by hand, so that the next call depends on the binding cache alone.
  a->needsUpload = b->needsUpload = false;
  setTextures(a, b);
  EXPECT_TRUE(driver_->take().empty());
  b->needsUpload = true;
  setTextures(a, b);
  EXPECT_EQ(driver_->take(), Lines{"setTexture 1 b"});
  setTextures(nullptr, b);
  // Stage 0 is sent because its binding changed; b is unchanged but goes out again since its
  // needsUpload flag is still set.
  EXPECT_EQ(driver_->take(), (Lines{"setTexture 0 null", "setTexture 1 b"}));
  a->release();
  b->release();
}

TEST_F(FacadeTest, TransformsAndResetsUseTheIdentityMarks) {
  start();
  driver_->take();
  // Start-up left every transform marked as identity, so this reset has nothing to send.
  resetTransform(kTransformView);
  EXPECT_TRUE(driver_->take().empty());
  Matrix4 m = Matrix4::identity();
  m.m[12] = 5.0f;
  setTransform(kTransformView, m);
  // The recorded line has no "identity" after the number, which shows that the changed matrix
  // arrived as a general one.
  EXPECT_EQ(driver_->take(), Lines{"setTransform 1"});
  EXPECT_EQ(getTransform(kTransformView), m);
  resetTransform(kTransformView);
  resetTransform(kTransformView);
  EXPECT_EQ(driver_->take(), Lines{"resetTransform 1"});
  EXPECT_TRUE(Matrix4::isIdentity(getTransform(kTransformView)));
}

// The first call sends the resize and a viewport covering the new size. The repeated size is
// dropped, and the later setViewport matches the rectangle that the resize already cached.
TEST_F(FacadeTest, ScreenSizeResizesAndSetsTheViewportOnce) {
  start();
  driver_->take();
  setScreenSize(640, 480);
  setScreenSize(640, 480);
  EXPECT_EQ(driver_->take(), (Lines{"resize 640 480", "setViewport 0 0 640 480"}));
  setViewport(Rectangle{0, 0, 640, 480});
  EXPECT_TRUE(driver_->take().empty());
}

TEST_F(FacadeTest, DrawsOfNothingAreNotSent) {
  start();
  driver_->take();
  drawTriangles(0);
  // The triangle count decides: six vertices with no triangles are still nothing to draw.
  drawIndexedTriangles(6, 0);
  drawTriangles(2);
  drawIndexedTriangles(4, 2);
  EXPECT_EQ(driver_->take(), (Lines{"drawPrimitives 3 0 2", "drawIndexedPrimitives 3 0 4 0 2"}));
}

TEST_F(FacadeTest, ReapplySendsOnlyTheDifferences) {
  start();
  setRenderState(kAlphaBlending, 0);
  setRenderState(kDestinationBlend, kBlendInverseSourceAlpha);
  setRenderState(kLighting, 0);
  disableStage(1);
  driver_->take();
  reapplyStates();
  Lines lines = driver_->take();
  // Only the last five lines are compared; the log must hold at least that many for this iterator
  // to be valid.
  Lines tail(lines.begin() + static_cast<long>(lines.size()) - 5, lines.end());
  // States come back in number order, not call order: the destination blend was set second but
  // leads as state 5. Both stages follow with full records, which fills their masks to 0xFF.
  EXPECT_EQ(tail, (Lines{"setRenderState 5 5", "setRenderState 10 0", "setRenderState 16 0",
                         "setTextureStage 0 2 0 2 2 0 2 1 1",
                         "setTextureStage 1 0 2 1 0 2 1 1 1"}));
  EXPECT_EQ(getRenderState(kAlphaBlending), 0u);
  EXPECT_EQ(getStageState(1).mask, 0xFF);
  // The caches match the device again: reapplying the same states sends nothing new.
  setRenderState(kLighting, 0);
  disableStage(1);
  EXPECT_TRUE(driver_->take().empty());
}

// A driver whose registries are what the test puts in them; lists retain, as the
// restore lists expect.
class ListingDriver : public RecordingDriver {
 public:
  void listTextures(std::vector<Texture*>& out) override { copyTo(textures, out); }
  void listVertexBuffers(std::vector<VertexBuffer*>& out) override { copyTo(vertexBuffers, out); }
  void listIndexBuffers(std::vector<IndexBuffer*>& out) override { copyTo(indexBuffers, out); }

  // These lists hold plain pointers without a reference of their own; only the copies handed out
  // are retained.
  std::vector<Texture*> textures;
  std::vector<VertexBuffer*> vertexBuffers;
  std::vector<IndexBuffer*> indexBuffers;

 private:
  template <typename T>
  static void copyTo(const std::vector<T*>& from, std::vector<T*>& out) {
    // Items are appended and each gains one reference, which the receiver must release. The counts
    // of 1 at the end of the restore test depend on this.
    for (T* item : from) {
      item->retain();
      out.push_back(item);
    }
  }
};

// Two tries at a restore: the first collects and empties the registries; while
// the device stays lost one texture is registered again and the other resources'
// owners remove and release them. Only the registered texture comes back, once.
TEST_F(FacadeTest, PendingRestoreFollowsRemovalsAndListsEachResourceOnce) {
  // Kept as its own pointer because driver_ has the base type, which gives no access to the three
  // lists.
  auto* listing = new ListingDriver();
  driver_ = listing;
  ASSERT_TRUE(startDriverWith(listing, Settings()));
  auto* kept = new SoftwareTexture(4, 4, kFormatA8R8G8B8);
  auto* dropped = new SoftwareTexture(4, 4, kFormatA8R8G8B8);
  auto* buffer = new VertexBuffer(6, false);
  auto* mesh = new GridMesh(nullptr);
  listing->textures = {kept, dropped};
  listing->vertexBuffers = {buffer, mesh->vertexBuffer};
  listing->indexBuffers = {mesh->indexBuffer};
  collectResources();
  ASSERT_TRUE(hasPendingRestore());
  listing->textures = {kept};
  listing->vertexBuffers.clear();
  listing->indexBuffers.clear();
  // The first collection still holds these two, so removing them must take them off the pending
  // list and drop its references.
  removeTexture(dropped);
  removeVertexBuffer(buffer);
  // The mesh's buffers are pending too; deleting it must take them off the list, or the restore
  // would send more than the one texture.
  delete mesh;
  // kept is now collected a second time while already pending, and must not be listed twice.
  collectResources();
  driver_->take();
  restoreResources();
  EXPECT_EQ(driver_->take(), Lines{"addTexture object"});
  EXPECT_FALSE(hasPendingRestore());
  // One reference is the test's own from new; a higher count would mean that a collection's
  // reference was never released.
  EXPECT_EQ(kept->refCount(), 1);
  EXPECT_EQ(dropped->refCount(), 1);
  EXPECT_EQ(buffer->refCount(), 1);
  kept->release();
  dropped->release();
  buffer->release();
}

std::vector<std::string> g_logLines;
void recordLog(const char* line) { g_logLines.emplace_back(line); }

struct FactoryCase {
  const char* constructError;
  bool initResult;
  const char* initError;
};
FactoryCase g_cases[3];
// Slots 0 to 2 count the drivers made from g_cases, slot 3 the calls of makeNull.
int g_made[4];

// A candidate's maker receives only the settings, so the case number is a template argument and
// each N becomes a separate function.
template <int N>
IDriver* makeCase(const Settings&) {
  ++g_made[N];
  RecordingDriver::Setup setup;
  setup.constructError = g_cases[N].constructError;
  setup.initResult = g_cases[N].initResult;
  setup.initError = g_cases[N].initError;
  return new RecordingDriver(setup);
}
IDriver* makeNull(const Settings&) {
  ++g_made[3];
  return nullptr;
}

// The walk follows this order, not the slot numbers: slots 0, 1, 3 and then 2.
const DriverCandidate kTable[] = {
    {"d3d9ex", makeCase<0>}, {"d3d9", makeCase<1>}, {"opengl", makeNull}, {"stub", makeCase<2>}};

class FactoryTest : public ::testing::Test {
 protected:
  // g_cases is not reset here, so its values carry over from test to test and a test must fill the
  // entries it relies on.
  void SetUp() override {
    g_logLines.clear();
    std::fill(std::begin(g_made), std::end(g_made), 0);
    setLogHook(recordLog);
    setDriverCandidates(kTable, 4);
  }
  void TearDown() override {
    // The hook comes off before shutdown(), so nothing logged there reaches g_logLines.
    setLogHook(nullptr);
    setDriverCandidates(nullptr, 0);
    shutdown();
  }
};

TEST_F(FactoryTest, FirstCandidateThatStartsWinsAndFailuresAreLogged) {
  g_cases[0] = {"Invalid d3d9.dll.", true, nullptr};
  g_cases[1] = {nullptr, false, "Sorry, Can't create Direct3D device."};
  g_cases[2] = {nullptr, true, nullptr};
  IDriver* driver = createDriver(Settings());
  ASSERT_NE(driver, nullptr);
  // The sum covers all four candidates: a construct error, a failed init, a null driver and the
  // one that starts. The null driver adds no log line.
  EXPECT_EQ(g_made[0] + g_made[1] + g_made[3] + g_made[2], 4);
  EXPECT_EQ(g_logLines, (Lines{
      "kavrion::video::createDriver: video d3d9ex driver create error: Invalid d3d9.dll.",
      "kavrion::video::createDriver: video d3d9 driver create error: Sorry, Can't create "
      "Direct3D device."}));
  delete driver;
}

TEST_F(FactoryTest, FirstSuccessStopsTheWalkAndAFailureWithoutTextIsSilent) {
  g_cases[0] = {nullptr, false, nullptr};
  g_cases[1] = {nullptr, true, nullptr};
  // This case would start as well, so its counter staying 0 proves that the walk ended at slot 1.
  g_cases[2] = {nullptr, true, nullptr};
  IDriver* driver = createDriver(Settings());
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(g_made[0], 1);
  EXPECT_EQ(g_made[1], 1);
  EXPECT_EQ(g_made[3], 0);
  EXPECT_EQ(g_made[2], 0);
  EXPECT_TRUE(g_logLines.empty());
  delete driver;
}

std::vector<std::string> g_reports;
void recordReport(const char* text, const char* title) {
  g_reports.push_back(std::string(title) + "|" + text);
}

TEST_F(FactoryTest, NoCandidateGivesTheBuiltInErrorText) {
  // With every init failing without a text, initDriver has no driver message to pass on and must
  // use its own.
  for (FactoryCase& c : g_cases) c = {nullptr, false, nullptr};
  g_reports.clear();
  setErrorReporter(recordReport);
  EXPECT_FALSE(initDriver(Settings()));
  setErrorReporter(nullptr);
  EXPECT_EQ(g_reports, Lines{"Crash!|Can't create video driver."});
  EXPECT_EQ(getDriver(), nullptr);
  EXPECT_EQ(g_logLines.back(), "kavrion::video::initDriver: Can't create video driver.");
}

// A renderer that records which kind was made and whether its init succeeded.
struct FakeRenderer : IRender2D {
  explicit FakeRenderer(const char* kind, bool ok) : kind(kind), ok(ok) {}
  ~FakeRenderer() override { g_rendererEvents.push_back(std::string("destroy ") + kind); }
  bool init() override {
    g_rendererEvents.push_back(std::string("init ") + kind);
    return ok;
  }
  const char* kind;
  bool ok;
  // Static, because events are read after the renderers that wrote them have been destroyed.
  static std::vector<std::string> g_rendererEvents;
};
std::vector<std::string> FakeRenderer::g_rendererEvents;
bool g_shaderInitOk = true;
IRender2D* makeShader() { return new FakeRenderer("Render2D", g_shaderInitOk); }
IRender2D* makeFixed() { return new FakeRenderer("Render2DFFP", true); }

// Borrows the initResult flags of g_cases[0] and g_cases[1] as switches for the two shader
// versions; they do not affect this driver's own init result.
IDriver* makeShaderDriver(const Settings&) {
  RecordingDriver::Setup setup;
  setup.vertexShaderVersion = g_cases[0].initResult ? 0x200 : 0x104;
  setup.pixelShaderVersion = g_cases[1].initResult ? 0x300 : 0x104;
  return new RecordingDriver(setup);
}
const DriverCandidate kShaderTable[] = {{"d3d9ex", makeShaderDriver}};

TEST_F(FactoryTest, RendererIsChosenByBothShaderVersions) {
  struct Case {
    bool vertex2, pixel2, shaderInitOk;
    Lines events;
  } cases[] = {
      {true, true, true, {"init Render2D", "destroy Render2D"}},
      {true, false, true, {"init Render2DFFP", "destroy Render2DFFP"}},
      {false, true, true, {"init Render2DFFP", "destroy Render2DFFP"}},
      {true, true, false,
       {"init Render2D", "destroy Render2D", "init Render2DFFP", "destroy Render2DFFP"}},
  };
  // The four cases show that one low version is enough for the fixed-function renderer, and that a
  // shader renderer whose init fails is destroyed before the fixed one is initialised.
  setDriverCandidates(kShaderTable, 1);
  setRendererMakers(makeShader, makeFixed);
  for (const Case& c : cases) {
    FakeRenderer::g_rendererEvents.clear();
    g_cases[0].initResult = c.vertex2;
    g_cases[1].initResult = c.pixel2;
    g_shaderInitOk = c.shaderInitOk;
    EXPECT_TRUE(init(Settings()));
    EXPECT_NE(getRenderer(), nullptr);
    // Must come before the comparison, since the last "destroy" event is recorded here.
    shutdown();
    EXPECT_EQ(FakeRenderer::g_rendererEvents, c.events);
  }
  // The makers are global and TearDown does not restore them.
  resetRendererMakers();
}

TEST_F(FactoryTest, FailingFixedFunctionRendererFailsInitButKeepsTheDriver) {
  setDriverCandidates(kShaderTable, 1);
  // Without makers no renderer can be created, whichever shader versions the leftover g_cases
  // values select.
  setRendererMakers(nullptr, nullptr);
  EXPECT_FALSE(init(Settings()));
  EXPECT_NE(getDriver(), nullptr);
  EXPECT_EQ(getRenderer(), nullptr);
  resetRendererMakers();
}

}  // namespace
}  // namespace kavrion::video
