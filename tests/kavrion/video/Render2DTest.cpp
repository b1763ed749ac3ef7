// The 2D renderer on the recording driver: for every primitive and blend mode the
// vertices it sends and the states, stages and textures in force when it draws.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kavrion/core/MathUtils.h"
#include "kavrion/video/IndexBuffer.h"
#include "kavrion/video/Matrix4.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/GridMesh.h"
#include "kavrion/video/render2d/Quad.h"
#include "kavrion/video/render2d/Render2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "support/RecordingDriver.h"
#include "support/Render2DTestAtlas.h"

namespace kavrion::video {
namespace {

using test::makeAtlas;
using test::solidTexture;
using test::stripDescription;

// One draw call with the device state the facade had sent when it was made.
struct Draw {
  std::string call;  // "user", "list" or "indexed"
  // The three kinds of call share these fields, so their meaning depends on call. A "list" draw
  // keeps its start vertex in flags and 0 in stride. An "indexed" draw keeps its vertex count in
  // flags and the sum of minimum and start index in stride. Vertex flags and a real stride are
  // there for "user" draws alone.
  uint32_t flags, type, count, stride;
  // Filled for "user" draws alone, since the other two calls name a range of bound buffers and
  // pass no data. For those vertices() returns an empty vector.
  std::vector<uint8_t> bytes;
  uint32_t states[kRenderStateCount];
  TextureStageState stages[kMaxTextureStages];
  Texture* textures[kMaxTextureStages];
  Matrix4 world;

  // Reads the raw bytes back as the vertex type the caller names. Nothing checks that V fits the
  // recorded stride, so a test should compare flags or stride as well. The size test keeps memcpy
  // away from the null pointers an empty vector may give.
  template <typename V>
  std::vector<V> vertices() const {
    std::vector<V> out(bytes.size() / sizeof(V));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(V));
    return out;
  }
  uint32_t state(RenderState s) const { return states[s]; }
};

// Turns a count of primitives into the count of vertices they read. A strip shares vertices, so 2
// triangles take 2 + 2 = 4, while a list of 2 takes 3 * 2 = 6. Other types count one vertex per
// primitive.
uint32_t vertexCount(uint32_t type, uint32_t count) {
  switch (type) {
    case kLineList: return 2 * count;
    case kLineStrip: return count + 1;
    case kTriangleList: return 3 * count;
    case kTriangleStrip: return count + 2;
    default: return count;
  }
}

// Stands between the facade and the recording base class. Draw calls are stored as Draw records
// and not passed to the base, while transform calls go to the base as well, so that matching()
// still finds their lines.
class CapturingDriver : public test::RecordingDriver {
 public:
  // The offset has to be in the caps before the facade starts the driver, hence the constructor.
  // The tests use -0.5 for a Direct3D 9 style device and 0 for one without an offset.
  explicit CapturingDriver(float texelOffset) { capsRecord().texelOffsetX = capsRecord().texelOffsetY = texelOffset; }

  // The vertices belong to the caller and may be gone once the call returns, so they are copied
  // here. Two strip triangles of 24-byte vertices make (2 + 2) * 24 = 96 bytes.
  void drawUserPrimitives(uint32_t flags, PrimitiveType type, uint32_t count, const void* data,
                          uint32_t stride) override {
    Draw& d = record("user", flags, type, count, stride);
    const auto* bytes = static_cast<const uint8_t*>(data);
    d.bytes.assign(bytes, bytes + vertexCount(type, count) * stride);
  }
  void drawPrimitives(PrimitiveType type, uint32_t start, uint32_t count) override {
    record("list", start, type, count, 0);
  }
  void drawIndexedPrimitives(PrimitiveType type, uint32_t minIndex, uint32_t vertices,
                             uint32_t startIndex, uint32_t count) override {
    record("indexed", vertices, type, count, minIndex + startIndex);
  }
  // The base call keeps the text record and held keeps the matrix itself. The range check protects
  // held, which has kTransformCount slots.
  void setTransform(TransformKind kind, const Matrix4& matrix) override {
    RecordingDriver::setTransform(kind, matrix);
    if (kind < kTransformCount) held[kind] = matrix;
  }
  // A reset counts as the device holding identity, so held can be compared in the same way whether
  // a slot was set or reset.
  void resetTransform(TransformKind kind) override {
    RecordingDriver::resetTransform(kind);
    if (kind < kTransformCount) held[kind] = Matrix4::identity();
  }

  std::vector<Draw> draws;
  Matrix4 held[kTransformCount] = {};  // what the device was last given per slot

 private:
  // Takes the snapshot at the moment of the draw. It can't be left to the test, because a renderer
  // may change states again straight after drawing, as sprites do with the destination factor. The
  // returned reference holds until the next draw grows the vector.
  Draw& record(const char* call, uint32_t flags, uint32_t type, uint32_t count, uint32_t stride) {
    // The four empty braces stand for bytes, states, stages and textures, in the order Draw
    // declares them. A field added to Draw before world needs its own entry here.
    Draw d{call, flags, type, count, stride, {}, {}, {}, {}, getTransform(kTransformWorld)};
    for (uint32_t s = 0; s < kRenderStateCount; ++s) d.states[s] = getRenderState(RenderState(s));
    for (uint32_t s = 0; s < kMaxTextureStages; ++s) {
      d.stages[s] = getStageState(s);
      d.textures[s] = getBoundTexture(s);
    }
    draws.push_back(d);
    return draws.back();
  }
};

// Where a logical point lands on the target, in pixels.
Vector2 toPixel(float x, float y) {
  // Points are row vectors here: view comes before projection, and the translation sits in row 3.
  // There is no division by w, which is enough for the flat projection of a 2D view.
  Matrix4 m = Matrix4::multiply(getTransform(kTransformView), getTransform(kTransformProjection));
  float cx = x * m.at(0, 0) + y * m.at(1, 0) + m.at(3, 0);
  float cy = x * m.at(0, 1) + y * m.at(1, 1) + m.at(3, 1);
  int32_t w = 0, h = 0;
  getScreenSize(w, h);
  Vector2 p;
  // Maps -1..1 onto 0..w, and turns y over because clip space grows upwards and pixels downwards.
  // For x = 683 in a 1366 wide view on a 2048 wide target, cx is 0 and the pixel is 0.5 * 2048 =
  // 1024.
  p.x = (cx + 1.0f) * 0.5f * static_cast<float>(w);
  p.y = (1.0f - cy) * 0.5f * static_cast<float>(h);
  return p;
}

// Each test starts on a fresh driver and renderer. Tests that need another texel offset or target
// size call stop() and then start() themselves, and TearDown stops whatever is running last.
class Render2DTest : public ::testing::Test {
 protected:
  void SetUp() override { start(0.0f, 1366, 768); }
  void TearDown() override { stop(); }

  // An ASSERT here leaves start() alone and not its caller. If the driver doesn't start, renderer_
  // stays null, which is why stop() checks it. The view takes the size of the target, so one
  // logical unit is one pixel until a test sets another view.
  void start(float texelOffset, int32_t width, int32_t height) {
    driver_ = new CapturingDriver(texelOffset);
    ASSERT_TRUE(startDriverWith(driver_, Settings()));
    setScreenSize(width, height);
    renderer_ = new Render2DFFP();
    ASSERT_TRUE(renderer_->init());
    renderer_->setViewSize(width, height);
  }
  // The sprite and the renderer go while the facade is still up, and shutdown() comes last. Both
  // pointers are cleared so that a test may call stop() and TearDown may call it again.
  void stop() {
    delete sprite_;
    sprite_ = nullptr;
    if (renderer_) renderer_->release();
    renderer_ = nullptr;
    shutdown();
  }
  // Hands over the draws since the last call and also empties the driver's text record, so that
  // each check sees its own calls alone.
  std::vector<Draw> take() {
    std::vector<Draw> out;
    out.swap(driver_->draws);
    driver_->take();
    return out;
  }
  // A sprite over one 32 x 16 image of a texture of that size.
  Sprite& sprite(const std::string& description = "") {
    // The fixture keeps one sprite at a time. A second call, or stop(), ends the life of the one
    // returned before, so a test must not hold on to the old reference.
    delete sprite_;
    sprite_ = new Sprite(makeAtlas(solidTexture(32, 16, 0xFFFFFFFF), description));
    return *sprite_;
  }
  // Expects exactly one draw, but doesn't end the test when there are more or none: it then
  // returns the first one, or an empty Draw.
  Draw drawOne() {
    std::vector<Draw> draws = take();
    EXPECT_EQ(draws.size(), 1u);
    return draws.empty() ? Draw{} : draws[0];
  }

  CapturingDriver* driver_ = nullptr;
  Render2DFFP* renderer_ = nullptr;
  Sprite* sprite_ = nullptr;
};

// Compares exactly, without a tolerance, because the renderer puts these corners on whole units.
// The size is asserted first, as the loop indexes both vectors.
void expectXY(const std::vector<TexturedVertex>& v, const std::vector<std::vector<float>>& xy) {
  ASSERT_EQ(v.size(), xy.size());
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(v[i].x, xy[i][0]) << "vertex " << i;
    EXPECT_EQ(v[i].y, xy[i][1]) << "vertex " << i;
    EXPECT_EQ(v[i].z, 0.0f);
  }
}

// Allows one unit of error for sector border points, where flooring can move a point that was
// computed slightly inside its edge.
void expectNearXY(const std::vector<TexturedVertex>& v,
                  const std::vector<std::vector<float>>& xy) {
  ASSERT_EQ(v.size(), xy.size());
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(v[i].x, xy[i][0], 1.0) << "vertex " << i;
    EXPECT_NEAR(v[i].y, xy[i][1], 1.0) << "vertex " << i;
  }
}

void expectUV(const std::vector<TexturedVertex>& v, const std::vector<std::vector<float>>& uv) {
  ASSERT_EQ(v.size(), uv.size());
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(v[i].u, uv[i][0], 1e-6) << "vertex " << i;
    EXPECT_NEAR(v[i].v, uv[i][1], 1e-6) << "vertex " << i;
  }
}

TEST_F(Render2DTest, ViewMapsLogicalUnitsOntoTheTarget) {
  struct Case {
    float texelOffset;
    int32_t width, height;
    float x, y, pixelX, pixelY;
  } cases[] = {{-0.5f, 1366, 768, 0, 0, -0.5f, -0.5f},    {-0.5f, 1366, 768, 100, 50, 99.5f, 49.5f},
               {-0.5f, 2732, 1536, 0, 0, -1.0f, -1.0f},   {-0.5f, 2732, 1536, 1, 1, 1.0f, 1.0f},
               {0.0f, 2048, 1152, 683, 384, 1024.0f, 576.0f}, {0.0f, 1366, 768, 683, 384, 683, 384}};
  // The offset is applied in logical units before scaling. On a target twice as wide as the view,
  // x = 0 lands at (0 - 0.5) * 2 = -1 and x = 1 at (1 - 0.5) * 2 = 1. At equal sizes the shift
  // stays half a pixel.
  for (const Case& c : cases) {
    stop();
    start(c.texelOffset, c.width, c.height);
    renderer_->setViewSize(1366, 768);
    // The view matrices are sent when something is drawn and not by setViewSize, so a draw has to
    // come before toPixel reads them.
    renderer_->drawRect(Rectangle{0, 0, 1, 1}, 0xFFFFFFFF, true);
    Vector2 p = toPixel(c.x, c.y);
    EXPECT_NEAR(p.x, c.pixelX, 1e-3) << c.width << ": " << c.x << "," << c.y;
    EXPECT_NEAR(p.y, c.pixelY, 1e-3) << c.width << ": " << c.x << "," << c.y;
  }
}

TEST_F(Render2DTest, ViewIsSentAgainOnlyWhenTheViewOrTargetSizeChanges) {
  // Draws once and counts the lines for two transform slots. A result of 2 means that both
  // matrices were sent, and 0 that the draw found them up to date.
  auto viewLines = [this] {
    renderer_->drawRect(Rectangle{0, 0, 4, 4}, 0xFFFFFFFF, true);
    return driver_->matching("setTransform 1").size() + driver_->matching("setTransform 2").size();
  };
  driver_->take();
  EXPECT_EQ(viewLines(), 2u);  // the view size set after construction
  driver_->take();
  EXPECT_EQ(viewLines(), 0u);
  driver_->take();
  // Setting the size that is already in force must not cause another send.
  renderer_->setViewSize(1366, 768);
  EXPECT_EQ(viewLines(), 0u);
  driver_->take();
  renderer_->setViewSize(1024, 768);
  EXPECT_EQ(viewLines(), 2u);
  // The camera follows the target and not the view: the view is now 1024 wide, yet the camera
  // stays at 1366. After the change to an 800 x 600 target its width is 800 and its eye sits at
  // half of that, 400.
  EXPECT_EQ(renderer_->getCamera().width, 1366u);
  driver_->take();
  setScreenSize(800, 600);
  EXPECT_EQ(viewLines(), 2u);
  EXPECT_EQ(renderer_->getCamera().width, 800u);
  EXPECT_EQ(renderer_->getCamera().eye.x, 400.0f);
  driver_->take();
  EXPECT_EQ(viewLines(), 0u);
}

// A restored device gets the cached states again; the view must come back with
// them, since the renderer sends it only when a size changes.
TEST_F(Render2DTest, ViewSurvivesTheStatesSentAgainAfterARestore) {
  renderer_->setViewSize(1024, 768);
  renderer_->drawRect(Rectangle{0, 0, 4, 4}, 0xFFFFFFFF, true);
  Matrix4 view = getTransform(kTransformView);
  Matrix4 projection = getTransform(kTransformProjection);
  // Without this check the test could pass for nothing: an identity view would look the same as
  // one that was lost.
  ASSERT_FALSE(Matrix4::isIdentity(view));
  reapplyStates();
  renderer_->drawRect(Rectangle{0, 0, 4, 4}, 0xFFFFFFFF, true);
  // held shows what reached the device and getTransform what the facade remembers. Both are
  // compared, since a restore could leave one right and the other wrong.
  EXPECT_EQ(driver_->held[kTransformView], view);
  EXPECT_EQ(driver_->held[kTransformProjection], projection);
  EXPECT_EQ(getTransform(kTransformView), view);
  EXPECT_TRUE(Matrix4::isIdentity(driver_->held[kTransformWorld]));
}

TEST_F(Render2DTest, ViewRectIsTheViewportUntilAViewSizeIsSet) {
  // The driver and renderer are set up by hand because start() also sets a view size, and this
  // test needs the state before that.
  stop();
  driver_ = new CapturingDriver(0.0f);
  ASSERT_TRUE(startDriverWith(driver_, Settings()));
  setScreenSize(640, 480);
  renderer_ = new Render2DFFP();
  EXPECT_TRUE(renderer_->isViewValid());
  EXPECT_EQ(renderer_->getViewRect(), (Rectangle{0, 0, 640, 480}));
  renderer_->setViewSize(1024, 768);
  EXPECT_EQ(renderer_->getViewRect(), (Rectangle{0, 0, 1024, 768}));
  // Setting a size makes the view invalid, and no draw follows here that could send the new one.
  EXPECT_FALSE(renderer_->isViewValid());
}

TEST_F(Render2DTest, RectanglesAndLinesAreFlatWithTheOffsetTakenOff) {
  // The offset is subtracted from every point, so a rectangle at (10, 20) starts at (0, 0). The
  // line shows that fractions survive: 15.5 - 10 = 5.5.
  renderer_->setOffset(10, 20);
  renderer_->drawRect(Rectangle{10, 20, 110, 70}, 0xFF112233, true);
  renderer_->drawRect(Rectangle{10, 20, 110, 70}, 0x80112233, false);
  renderer_->drawLine(15.5f, 25.0f, 30.0f, 40.0f, 0x40FFFFFF);
  renderer_->drawRect(Rectangle{0, 0, 5, 5}, 0x00FFFFFF, true);
  renderer_->drawLine(0, 0, 5, 5, 0x00FFFFFF);
  std::vector<Draw> draws = take();
  // Five calls give three draws, since a colour with zero alpha draws nothing, for the rectangle
  // and the line alike.
  ASSERT_EQ(draws.size(), 3u);
  // Blending is off for the opaque fill and on for the two translucent colours. The outline is a
  // line strip of 4 segments whose fifth vertex repeats the first to close it.
  struct Expect {
    uint32_t type, count, blending;
    std::vector<std::vector<float>> xy;
  } expected[] = {{kTriangleStrip, 2, 0, {{0, 0}, {100, 0}, {0, 50}, {100, 50}}},
                  {kLineStrip, 4, 1, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}},
                  {kLineList, 1, 1, {{5.5f, 5}, {20, 20}}}};
  for (size_t i = 0; i < draws.size(); ++i) {
    const Draw& d = draws[i];
    EXPECT_EQ(d.flags, kFlatVertexFlags);
    EXPECT_EQ(d.stride, 16u);
    EXPECT_EQ(d.type, expected[i].type);
    EXPECT_EQ(d.count, expected[i].count);
    EXPECT_EQ(d.state(kAlphaBlending), expected[i].blending);
    EXPECT_EQ(d.state(kCullModeState), kCullNone);
    EXPECT_EQ(d.state(kDepthTest), 0u);
    EXPECT_EQ(d.state(kSourceBlend), kBlendSourceAlpha);
    EXPECT_EQ(d.state(kDestinationBlend), kBlendInverseSourceAlpha);
    for (Texture* t : d.textures) EXPECT_EQ(t, nullptr);
    EXPECT_TRUE(Matrix4::isIdentity(d.world));
    std::vector<FlatVertex> v = d.vertices<FlatVertex>();
    ASSERT_EQ(v.size(), expected[i].xy.size());
    for (size_t k = 0; k < v.size(); ++k) {
      EXPECT_EQ(v[k].x, expected[i].xy[k][0]);
      EXPECT_EQ(v[k].y, expected[i].xy[k][1]);
      EXPECT_EQ(v[k].colour, i == 0 ? 0xFF112233u : (i == 1 ? 0x80112233u : 0x40FFFFFFu));
    }
  }
  EXPECT_EQ(draws[1].state(kAlphaTest), 1u);
  EXPECT_EQ(draws[1].state(kAlphaCompare), kCompareGreater);
  EXPECT_EQ(draws[1].state(kAlphaReference), 1u);
}

// States a block leaves to the previous draw must not carry a sprite's
// subtraction, nor the facade's default lighting, into the next draw.
TEST_F(Render2DTest, BlocksDoNotInheritLightingOrASubtractiveEquation) {
  Quad quad(makeAtlas(solidTexture(8, 8, 0xFFFFFFFF)));
  // Room for 10 particles of 6 vertices each. The buffer, the atlas and the quad are made once and
  // outlive the restarts in the loop below, so the lambdas can keep using them.
  auto* vertices = new VertexBuffer(6 * 10, true);
  TextureAtlas* spark = makeAtlas(solidTexture(4, 4, 0xFFFFFFFF, "spark"));
  auto rect = [this] { renderer_->drawRect(Rectangle{0, 0, 4, 4}, 0x80FFFFFF, true); };
  auto line = [this] { renderer_->drawLine(0, 0, 4, 4, 0xFFFFFFFF); };
  auto quadDraw = [this, &quad] { renderer_->drawQuad(quad); };
  auto particles = [this, vertices, spark] {
    renderer_->drawParticleBuffer({vertices, spark, 3, 10, false});
  };
  struct Case {
    const char* name;
    bool subtractiveFirst;
    std::function<void()> draw;
    RenderState state;
    uint32_t value;
  } cases[] = {
      {"rect after a subtractive sprite", true, rect, kBlendOperationState, kBlendOpAdd},
      {"line after a subtractive sprite", true, line, kBlendOperationState, kBlendOpAdd},
      {"quad after a subtractive sprite", true, quadDraw, kBlendOperationState, kBlendOpAdd},
      {"particles after a subtractive sprite", true, particles, kBlendOperationState, kBlendOpAdd},
      {"rect as the first draw", false, rect, kLighting, 0},
      {"line as the first draw", false, line, kLighting, 0},
  };
  for (const Case& c : cases) {
    // A restart for each case puts the facade's default states back. Otherwise "as the first draw"
    // would not hold, and one case could hide what the next inherits.
    stop();
    start(0.0f, 1366, 768);
    if (c.subtractiveFirst) {
      Sprite& s = sprite();
      s.blendMode = kBlendModeSubtractive;
      renderer_->drawSprite(s);
    }
    // Drops the draw of the subtractive sprite, so that drawOne() sees the case's own draw alone.
    take();
    c.draw();
    EXPECT_EQ(drawOne().state(c.state), c.value) << c.name;
  }
  delete spark;
  vertices->release();
}

TEST_F(Render2DTest, FillScreenCoversTheViewWithOrWithoutTexture) {
  SoftwareTexture* texture = solidTexture(2, 2, 0xFFFFFFFF);
  addTexture(texture);
  // The offset is set to show that fillScreen ignores it: the quad still begins at (0, 0). It
  // spans the 1024 x 768 view and not the 1366 wide target.
  renderer_->setOffset(50, 50);
  renderer_->setViewSize(1024, 768);
  renderer_->fillScreen(0x80000000, nullptr);
  renderer_->fillScreen(0xFFFFFFFF, texture);
  renderer_->fillScreen(0x00FFFFFF, texture);
  std::vector<Draw> draws = take();
  ASSERT_EQ(draws.size(), 2u);
  for (const Draw& d : draws) {
    EXPECT_EQ(d.flags, kTexturedVertexFlags);
    EXPECT_EQ(d.type, kTriangleStrip);
    std::vector<TexturedVertex> v = d.vertices<TexturedVertex>();
    expectXY(v, {{0, 0}, {1024, 0}, {0, 768}, {1024, 768}});
    expectUV(v, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    EXPECT_EQ(d.state(kAlphaBlending), 1u);
    EXPECT_EQ(d.state(kCullModeState), kCullCounterClockwise);
    EXPECT_EQ(d.state(kLighting), 0u);
    EXPECT_EQ(d.stages[1].colourOperation, kStageDisable);
    EXPECT_EQ(d.textures[1], nullptr);
  }
  // With no texture the stage takes its first argument alone instead of multiplying, so the fill
  // colour comes through unchanged.
  EXPECT_EQ(draws[0].stages[0].colourOperation, kStageSelectArgument1);
  EXPECT_EQ(draws[0].stages[0].alphaOperation, kStageSelectArgument1);
  EXPECT_EQ(draws[0].textures[0], nullptr);
  EXPECT_EQ(draws[0].vertices<TexturedVertex>()[0].colour, 0x80000000u);
  EXPECT_EQ(draws[1].stages[0].colourOperation, kStageModulate);
  EXPECT_EQ(draws[1].textures[0], texture);
  // The texture leaves the facade's list before the test gives up its own reference.
  removeTexture(texture);
  texture->release();
}

// The blend mode's equation, stage setup and vertex colour at alpha 128 and 255.
TEST_F(Render2DTest, SpriteBlendModes) {
  // Modes 1 and 4 have no source alpha in their source factor, so the strength goes into the
  // colour: white at alpha 128 becomes 0x80808080. Mode 16 turns blending off at alpha 255, but at
  // 254 blends by vertex alpha alone. Mode 32 takes its colour from the vertex and uses the
  // texture for alpha. Mode 7 is expected to draw as mode 0 does.
  struct Case {
    int32_t mode;
    uint8_t alpha;
    uint32_t blending, source, destination, operation;
    uint32_t colourOperation, alphaOperation;
    uint32_t colour;
  } cases[] = {
      {0, 128, 1, kBlendSourceAlpha, kBlendInverseSourceAlpha, kBlendOpAdd, kStageModulate,
       kStageModulate, 0x80FFFFFF},
      {1, 128, 1, kBlendDestinationColour, kBlendInverseSourceAlpha, kBlendOpAdd, kStageModulate,
       kStageModulate, 0x80808080},
      {2, 128, 1, kBlendSourceAlpha, kBlendOne, kBlendOpAdd, kStageModulate, kStageModulate,
       0x80FFFFFF},
      {3, 128, 1, kBlendSourceAlpha, kBlendOne, kBlendOpReverseSubtract, kStageModulate,
       kStageModulate, 0x80FFFFFF},
      {4, 128, 1, kBlendInverseDestinationColour, kBlendOne, kBlendOpAdd, kStageModulate,
       kStageModulate, 0x80808080},
      {16, 255, 0, kBlendSourceAlpha, kBlendInverseSourceAlpha, kBlendOpAdd, kStageModulate,
       kStageDisable, 0xFFFFFFFF},
      {16, 254, 1, kBlendSourceAlpha, kBlendInverseSourceAlpha, kBlendOpAdd, kStageModulate,
       kStageSelectArgument1, 0xFEFFFFFF},
      {32, 255, 1, kBlendSourceAlpha, kBlendInverseSourceAlpha, kBlendOpAdd,
       kStageSelectArgument1, kStageModulate, 0xFFFFFFFF},
      {7, 255, 1, kBlendSourceAlpha, kBlendInverseSourceAlpha, kBlendOpAdd, kStageModulate,
       kStageModulate, 0xFFFFFFFF},
  };
  Sprite& s = sprite();
  for (const Case& c : cases) {
    s.blendMode = c.mode;
    s.alpha = c.alpha;
    renderer_->drawSprite(s);
    Draw d = drawOne();
    std::string at = "mode " + std::to_string(c.mode) + " alpha " + std::to_string(c.alpha);
    EXPECT_EQ(d.state(kAlphaBlending), c.blending) << at;
    EXPECT_EQ(d.state(kSourceBlend), c.source) << at;
    EXPECT_EQ(d.state(kDestinationBlend), c.destination) << at;
    EXPECT_EQ(d.state(kBlendOperationState), c.operation) << at;
    EXPECT_EQ(d.stages[0].colourOperation, c.colourOperation) << at;
    EXPECT_EQ(d.stages[0].colourArgument1, kArgumentDiffuse) << at;
    EXPECT_EQ(d.stages[0].colourArgument2, kArgumentTexture) << at;
    EXPECT_EQ(d.stages[0].alphaOperation, c.alphaOperation) << at;
    EXPECT_EQ(d.stages[1].colourOperation, kStageDisable) << at;
    EXPECT_EQ(d.state(kCullModeState), kCullCounterClockwise) << at;
    EXPECT_EQ(d.state(kLighting), 0u) << at;
    EXPECT_EQ(d.state(kDepthTest), 0u) << at;
    if (c.blending) {
      EXPECT_EQ(d.state(kAlphaTest), 1u) << at;
    }
    EXPECT_EQ(d.textures[0], s.currentAtlas()->texture) << at;
    EXPECT_EQ(d.vertices<TexturedVertex>()[0].colour, c.colour) << at;
    // The draw itself used c.destination, but afterwards the factor is back at inverse source
    // alpha, so the next draw doesn't inherit an additive one.
    EXPECT_EQ(getRenderState(kDestinationBlend), kBlendInverseSourceAlpha) << at;
  }
}

TEST_F(Render2DTest, SpriteTintStrengthIsTheColoursAlpha) {
  // The colour's alpha says how far white moves towards the tint: 0x00 leaves white, 0xFF gives
  // full red, and 0x80 leaves green and blue at 0x80. The vertex alpha stays 0xFF, as it comes
  // from the sprite's own alpha.
  struct Case {
    uint32_t colour, vertex;
  } cases[] = {{0x00FF0000, 0xFFFFFFFF}, {0xFFFF0000, 0xFFFF0000}, {0x80FF0000, 0xFFFF8080}};
  Sprite& s = sprite();
  for (const Case& c : cases) {
    s.colour = c.colour;
    renderer_->drawSprite(s);
    EXPECT_EQ(drawOne().vertices<TexturedVertex>()[0].colour, c.vertex) << std::hex << c.colour;
  }
}

TEST_F(Render2DTest, SpriteQuadFollowsTransformOffsetAndFlags) {
  // A 40 x 30 image whose stored 20 x 10 pixels lie at (5, 8), at u 0.25..0.5, v 0..0.5.
  Sprite& s = sprite(
      "<texture_atlas version='1' width='80' height='20'><image x='20' y='0' width='40' "
      "height='30' frame_width='20' frame_height='10' offset_x='5' offset_y='8'/></texture_atlas>");
  s.positionX = 100, s.positionY = 200;
  s.pivotX = 10, s.pivotY = 5;
  // Left is 100 - 10 + 5 = 95 and top 200 - 5 + 8 = 203. Flag 1 mirrors the image in its 40 wide
  // frame, so the offset becomes 40 - 5 - 20 = 15 and left 105. Flag 2 swaps v without moving the
  // quad. Scale 1.5 gives 100 - 15 + 7.5 = 92.5, floored to 92. The skew moves the top edge alone:
  // 95 + 4.5, floored to 99.
  struct Case {
    int32_t flags;
    float scale, skew, offsetU;
    std::vector<std::vector<float>> xy, uv;
  } cases[] = {
      {0, 1, 0, 0, {{95, 203}, {115, 203}, {95, 213}, {115, 213}},
       {{0.25f, 0}, {0.5f, 0}, {0.25f, 0.5f}, {0.5f, 0.5f}}},
      {1, 1, 0, 0, {{105, 203}, {125, 203}, {105, 213}, {125, 213}},
       {{0.5f, 0}, {0.25f, 0}, {0.5f, 0.5f}, {0.25f, 0.5f}}},
      {2, 1, 0, 0.125f, {{95, 203}, {115, 203}, {95, 213}, {115, 213}},
       {{0.375f, 0.5f}, {0.625f, 0.5f}, {0.375f, 0}, {0.625f, 0}}},
      {0, 1.5f, 0, 0, {{92, 204}, {122, 204}, {92, 219}, {122, 219}},
       {{0.25f, 0}, {0.5f, 0}, {0.25f, 0.5f}, {0.5f, 0.5f}}},
      {0, 1, 4.5f, 0, {{99, 203}, {119, 203}, {95, 213}, {115, 213}},
       {{0.25f, 0}, {0.5f, 0}, {0.25f, 0.5f}, {0.5f, 0.5f}}},
  };
  renderer_->setOffset(0, 0);
  for (const Case& c : cases) {
    s.flags = c.flags;
    s.scaleX = s.scaleY = c.scale;
    s.textureOffsetU = c.offsetU;
    if (c.skew != 0.0f) {
      renderer_->drawSpriteSkewed(s, c.skew);
    } else {
      renderer_->drawSprite(s);
    }
    Draw d = drawOne();
    EXPECT_EQ(d.type, kTriangleStrip);
    EXPECT_EQ(d.count, 2u);
    EXPECT_EQ(d.flags, kTexturedVertexFlags);
    EXPECT_EQ(d.stride, 24u);
    std::vector<TexturedVertex> v = d.vertices<TexturedVertex>();
    SCOPED_TRACE("flags " + std::to_string(c.flags) + " scale " + std::to_string(c.scale));
    expectXY(v, c.xy);
    // Texture coordinates are fractions of the 80 x 20 size the atlas text declares, not of the 32
    // x 16 texture behind it: 20 / 80 = 0.25 and 10 / 20 = 0.5.
    expectUV(v, c.uv);
  }
  s.flags = 0, s.scaleX = s.scaleY = 1, s.textureOffsetU = 0;
  renderer_->setOffset(-7, 3);
  renderer_->drawSprite(s);
  // The offset is subtracted, so -7 moves the sprite right, 95 + 7 = 102, and 3 moves it up, 203 -
  // 3 = 200.
  expectXY(drawOne().vertices<TexturedVertex>(), {{102, 200}, {122, 200}, {102, 210}, {122, 210}});
}

TEST_F(Render2DTest, SpritesOutsideTheViewOrInvisibleAreNotDrawn) {
  Sprite& s = sprite();  // 32 x 16
  // The cases sit on both sides of each limit. At x = -32 the 32 wide sprite ends exactly at the
  // view's edge and is skipped, while at -31 one column is still visible.
  struct Case {
    int32_t x, y;
    bool drawn;
  } cases[] = {{-32, 0, false}, {-31, 0, true}, {1366, 0, false}, {1365, 0, true},
               {0, -16, false}, {0, 768, false}, {0, 767, true}};
  for (const Case& c : cases) {
    s.positionX = c.x, s.positionY = c.y;
    renderer_->drawSprite(s);
    EXPECT_EQ(take().size(), c.drawn ? 1u : 0u) << c.x << "," << c.y;
  }
  s.positionX = s.positionY = 0;
  s.alpha = 0;
  renderer_->drawSprite(s);
  renderer_->drawSpriteSector(s, 0, 1);
  EXPECT_TRUE(take().empty());
  // A sprite without an atlas has nothing to draw, and all three calls must accept it quietly.
  Sprite none;
  renderer_->drawSprite(none);
  renderer_->drawSpriteSkewed(none, 3);
  renderer_->drawSpriteSector(none, 0, 1);
  EXPECT_TRUE(take().empty());
}

TEST_F(Render2DTest, ClipCutsTheQuadAndItsTextureRectangle) {
  // 64 x 32 image 0 of a 128 x 64 texture: u 0..0.5, v 0..0.5, one texel 1/128 x 1/64.
  Sprite& s = sprite(
      "<texture_atlas version='1' width='128' height='64'><image x='0' y='0' width='64' "
      "height='32'/></texture_atlas>");
  s.positionX = 100, s.positionY = 100;
  // The clip is relative to the image, not to the screen, and is limited to the image. For {8, 4,
  // 100, 28} the right edge stops at 64, giving x 108..164, u from 8 / 128 = 0.0625 and v up to 28
  // / 64 = 0.4375. A clip beside the image or one with left past right draws nothing.
  struct Case {
    Rectangle clip;
    bool drawn;
    std::vector<std::vector<float>> xy, uv;
  } cases[] = {
      {{0, 0, 32, 32}, true, {{100, 100}, {132, 100}, {100, 132}, {132, 132}},
       {{0, 0}, {0.25f, 0}, {0, 0.5f}, {0.25f, 0.5f}}},
      {{8, 4, 100, 28}, true, {{108, 104}, {164, 104}, {108, 128}, {164, 128}},
       {{0.0625f, 0.0625f}, {0.5f, 0.0625f}, {0.0625f, 0.4375f}, {0.5f, 0.4375f}}},
      {{65, 0, 80, 32}, false, {}, {}},
      {{0, 33, 64, 40}, false, {}, {}},
      {{-10, -10, -1, 40}, false, {}, {}},
      {{10, 0, 5, 32}, false, {}, {}},
  };
  for (const Case& c : cases) {
    renderer_->drawSprite(s, &c.clip);
    std::vector<Draw> draws = take();
    ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u) << c.clip.left << "," << c.clip.top;
    if (!c.drawn) continue;
    expectXY(draws[0].vertices<TexturedVertex>(), c.xy);
    expectUV(draws[0].vertices<TexturedVertex>(), c.uv);
  }
  // A mirrored image keeps the part the clip names in frame space.
  s.flags = kSpriteMirrorX;
  Rectangle left = {0, 0, 32, 32};
  renderer_->drawSprite(s, &left);
  expectUV(drawOne().vertices<TexturedVertex>(), {{0.5f, 0}, {0.25f, 0}, {0.5f, 0.5f}, {0.25f, 0.5f}});
}

TEST_F(Render2DTest, SectorSweepsClockwiseFromTheTop) {
  Sprite& s = sprite(
      "<texture_atlas version='1' width='64' height='64'><image x='0' y='0' width='64' "
      "height='32'/></texture_atlas>");
  s.positionX = 10, s.positionY = 20;
  // A quarter turn takes two triangles because the border bends at the top-right corner; a single
  // triangle would cut that corner off.
  renderer_->drawSpriteSector(s, 0.0f, math::kPi / 2);
  Draw quarter = drawOne();
  EXPECT_EQ(quarter.type, kTriangleList);
  EXPECT_EQ(quarter.count, 2u);
  std::vector<TexturedVertex> v = quarter.vertices<TexturedVertex>();
  // Centre (42, 36); top centre, top-right corner, right centre. Border points
  // are floored, so a point computed a hair inside an edge lands one pixel in.
  EXPECT_EQ(v[0].x, 42.0f);
  EXPECT_EQ(v[0].y, 36.0f);
  expectNearXY(v, {{42, 36}, {42, 20}, {74, 20}, {42, 36}, {74, 20}, {74, 36}});
  expectUV(v, {{0.5f, 0.25f}, {0.5f, 0}, {1, 0}, {0.5f, 0.25f}, {1, 0}, {1, 0.25f}});
  EXPECT_EQ(quarter.state(kCullModeState), kCullCounterClockwise);

  // The sweep is split at each eighth of a turn, with corners counted at odd multiples of pi / 4
  // whatever the image's shape. So 0.5..1.0 crosses 0.785 and needs 2 triangles, though the true
  // corner angle of a 64 x 32 image is about 1.107. Angles are limited to 0..2 pi: -1..7 is one
  // full turn of 8, and 7..8 is empty.
  struct Case {
    float start, end;
    uint32_t triangles;
  } cases[] = {{0, 2 * math::kPi, 8}, {-1, 7, 8}, {0.1f, 0.2f, 1}, {0.5f, 1.0f, 2},
               {1, 1, 0}, {2, 1, 0}, {7, 8, 0}};
  for (const Case& c : cases) {
    renderer_->drawSpriteSector(s, c.start, c.end);
    std::vector<Draw> draws = take();
    ASSERT_EQ(draws.size(), c.triangles ? 1u : 0u) << c.start << ".." << c.end;
    if (c.triangles) {
      EXPECT_EQ(draws[0].count, c.triangles) << c.start << ".." << c.end;
    }
  }
  // The whole turn ends where it began, at the top centre.
  renderer_->drawSpriteSector(s, 0, 7);
  std::vector<TexturedVertex> full = drawOne().vertices<TexturedVertex>();
  // Eight triangles of 3 vertices. Index 11 closes the fourth triangle at half a turn, and 13 is
  // the same border point opening the fifth, so the two must agree or a gap would show.
  ASSERT_EQ(full.size(), 24u);
  EXPECT_NEAR(full[23].x, 42.0f, 1.0);
  EXPECT_EQ(full[23].y, 20.0f);
  EXPECT_NEAR(full[11].x, 42.0f, 1.0);  // half a turn: the bottom centre
  EXPECT_NEAR(full[11].y, 52.0f, 1.0);
  EXPECT_EQ(full[11].x, full[13].x);
}

TEST_F(Render2DTest, QuadCornersWithAndWithoutMask) {
  Quad quad(makeAtlas(solidTexture(8, 8, 0xFFFFFFFF)));
  quad.corners[1].colour = 0x80FF8040;
  renderer_->setOffset(3, 4);
  // Quads treat modes 3 and 4 as normal blending, unlike sprites, which have their own equations
  // for them. Mode 1 scales each colour channel by the corner's own alpha, and mode 16 keeps
  // blending on but ignores the texture's alpha.
  struct Case {
    int32_t mode;
    uint32_t source, destination, alphaOperation, colour1;
  } cases[] = {{0, kBlendSourceAlpha, kBlendInverseSourceAlpha, kStageModulate, 0x80FF8040},
               {1, kBlendDestinationColour, kBlendInverseSourceAlpha, kStageModulate, 0x80804120},
               {2, kBlendSourceAlpha, kBlendOne, kStageModulate, 0x80FF8040},
               {3, kBlendSourceAlpha, kBlendInverseSourceAlpha, kStageModulate, 0x80FF8040},
               {4, kBlendSourceAlpha, kBlendInverseSourceAlpha, kStageModulate, 0x80FF8040},
               {16, kBlendSourceAlpha, kBlendInverseSourceAlpha, kStageSelectArgument1, 0x80FF8040}};
  for (const Case& c : cases) {
    quad.blendMode = c.mode;
    renderer_->drawQuad(quad);
    Draw d = drawOne();
    std::string at = "mode " + std::to_string(c.mode);
    EXPECT_EQ(d.flags, kTexturedVertexFlags) << at;
    EXPECT_EQ(d.type, kTriangleStrip) << at;
    EXPECT_EQ(d.state(kAlphaBlending), 1u) << at;
    EXPECT_EQ(d.state(kSourceBlend), c.source) << at;
    EXPECT_EQ(d.state(kDestinationBlend), c.destination) << at;
    EXPECT_EQ(d.stages[0].alphaOperation, c.alphaOperation) << at;
    EXPECT_EQ(d.stages[1].colourOperation, kStageDisable) << at;
    std::vector<TexturedVertex> v = d.vertices<TexturedVertex>();
    expectXY(v, {{-3, -4}, {5, -4}, {-3, 4}, {5, 4}});
    EXPECT_EQ(v[1].colour, c.colour1) << at;
  }
  quad.blendMode = 0;
  // A mask atlas changes the vertex layout to 32 bytes with a second pair of texture coordinates,
  // and adds a stage that multiplies the colour by the mask.
  quad.setMaskAtlas(makeAtlas(solidTexture(4, 4, 0xFFFFFFFF, "mask")));
  // The mask coordinates differ from the corner's own u of 1, so a mix-up of the two pairs would
  // show.
  quad.corners[3].maskU = 0.75f, quad.corners[3].maskV = 0.5f;
  renderer_->drawQuad(quad);
  Draw masked = drawOne();
  EXPECT_EQ(masked.flags, kMaskedVertexFlags);
  EXPECT_EQ(masked.stride, 32u);
  EXPECT_EQ(masked.textures[0], quad.atlas->texture);
  EXPECT_EQ(masked.textures[1], quad.maskAtlas->texture);
  EXPECT_EQ(masked.stages[1].colourOperation, kStageModulate);
  EXPECT_EQ(masked.stages[1].colourArgument1, kArgumentCurrent);
  EXPECT_EQ(masked.stages[1].colourArgument2, kArgumentTexture);
  EXPECT_EQ(masked.stages[1].alphaOperation, kStageSelectArgument1);
  EXPECT_EQ(masked.stages[2].colourOperation, kStageDisable);
  std::vector<MaskedVertex> mv = masked.vertices<MaskedVertex>();
  ASSERT_EQ(mv.size(), 4u);
  EXPECT_EQ(mv[3].maskU, 0.75f);
  EXPECT_EQ(mv[3].maskV, 0.5f);
  EXPECT_EQ(mv[3].u, 1.0f);
}

TEST_F(Render2DTest, TextBlockDrawsTheFractionOfItsGlyphs) {
  auto* vertices = new VertexBuffer(6 * 9, true);
  SoftwareTexture* font = solidTexture(4, 4, 0xFFFFFFFF, "font");
  TextDraw text = {vertices, font, 40, 50, 9, 0xFFFFFFFF};
  renderer_->setOffset(10, 10);
  // The fraction is cut down to whole glyphs of 2 triangles each: 9 * 0.5 = 4.5 gives 4 glyphs and
  // 8 triangles, and 9 * 0.1 = 0.9 gives none and no draw. Values above 1 draw the whole block,
  // and negative ones nothing.
  struct Case {
    float fraction;
    uint32_t triangles;
  } cases[] = {{1.0f, 18}, {2.0f, 18}, {0.5f, 8}, {0.99f, 16}, {0.1f, 0}, {-1.0f, 0}};
  for (const Case& c : cases) {
    renderer_->drawTextBlock(text, c.fraction);
    std::vector<Draw> draws = take();
    ASSERT_EQ(draws.size(), c.triangles ? 1u : 0u) << c.fraction;
    if (!c.triangles) continue;
    const Draw& d = draws[0];
    EXPECT_EQ(d.call, "list");
    EXPECT_EQ(d.type, kTriangleList);
    EXPECT_EQ(d.count, c.triangles);
    // The glyph vertices stay as they are in the buffer; the world matrix places the block, at 40
    // - 10 = 30 and 50 - 10 = 40.
    EXPECT_EQ(d.world.at(3, 0), 30.0f);
    EXPECT_EQ(d.world.at(3, 1), 40.0f);
    EXPECT_EQ(d.textures[0], font);
    EXPECT_EQ(d.stages[0].colourOperation, kStageModulate);
    EXPECT_EQ(d.stages[0].alphaOperation, kStageModulate);
    EXPECT_EQ(d.state(kBlendOperationState), kBlendOpAdd);
    EXPECT_EQ(d.state(kAlphaBlending), 1u);
  }
  text.colour = 0x00FFFFFF;
  renderer_->drawTextBlock(text, 1.0f);
  text.colour = 0xFFFFFFFF, text.glyphCount = 0;
  renderer_->drawTextBlock(text, 1.0f);
  EXPECT_TRUE(take().empty());
  vertices->release();
  font->release();
}

TEST_F(Render2DTest, AdditiveParticlesLeaveTheDestinationFactorAtOne) {
  auto* vertices = new VertexBuffer(6 * 10, true);
  TextureAtlas* atlas = makeAtlas(solidTexture(4, 4, 0xFFFFFFFF, "spark"));
  renderer_->setOffset(5, 6);
  // Twelve particles are asked for with a limit of 10, so 10 are drawn, as 20 triangles. Without
  // the limit the draw would run past the 60 vertices of the buffer.
  renderer_->drawParticleBuffer({vertices, atlas, 12, 10, true});
  Draw d = drawOne();
  EXPECT_EQ(d.count, 20u);
  EXPECT_EQ(d.state(kDestinationBlend), kBlendOne);
  EXPECT_EQ(d.state(kAlphaTest), 0u);
  EXPECT_EQ(d.state(kCullModeState), kCullNone);
  EXPECT_EQ(d.world.at(3, 0), -5.0f);
  EXPECT_EQ(d.textures[0], atlas->texture);
  // Unlike sprites, additive particles don't put the destination factor back. A draw that follows
  // has to set the factor it needs, as the plain particles below do.
  EXPECT_EQ(getRenderState(kDestinationBlend), kBlendOne);
  renderer_->drawParticleBuffer({vertices, atlas, 3, 10, false});
  EXPECT_EQ(drawOne().count, 6u);
  EXPECT_EQ(getRenderState(kDestinationBlend), kBlendInverseSourceAlpha);
  renderer_->drawParticleBuffer({vertices, atlas, 0, 10, false});
  EXPECT_TRUE(take().empty());
  delete atlas;
  vertices->release();
}

TEST_F(Render2DTest, GridMeshDrawsAllItsCells) {
  GridMesh mesh(makeAtlas(solidTexture(4, 4, 0xFFFFFFFF, "fog")));
  renderer_->setOffset(1, 2);
  renderer_->drawGridMesh(mesh);
  Draw d = drawOne();
  EXPECT_EQ(d.call, "indexed");
  // For indexed draws record() keeps the vertex count in flags, so this compares vertices, not
  // vertex flags.
  EXPECT_EQ(d.flags, GridMesh::kVertexCount);
  EXPECT_EQ(d.count, GridMesh::kIndexCount / 3);
  EXPECT_EQ(d.world.at(3, 1), -2.0f);
  EXPECT_EQ(d.textures[0], mesh.atlas->texture);
}

TEST_F(Render2DTest, DrawsFollowTheCallOrder) {
  Sprite& s = sprite();
  renderer_->fillScreen(0xFF000000, nullptr);
  renderer_->drawSprite(s);
  renderer_->drawRect(Rectangle{0, 0, 2, 2}, 0xFFFFFFFF, false);
  renderer_->drawSpriteSector(s, 0, 1);
  // Four calls must give four draws in the same order. Gathering draws by texture or type would
  // break the layering, since later draws cover earlier ones and depth testing is off.
  std::vector<Draw> draws = take();
  ASSERT_EQ(draws.size(), 4u);
  const uint32_t types[4] = {kTriangleStrip, kTriangleStrip, kLineStrip, kTriangleList};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(draws[i].type, types[i]);
}

// The maker receives nothing but the settings, so the version for the next driver travels through
// this global. It has to be set before init().
uint32_t g_shaderVersion = 0;
IDriver* makeVersionedDriver(const Settings&) {
  test::RecordingDriver::Setup setup;
  setup.vertexShaderVersion = setup.pixelShaderVersion = g_shaderVersion;
  return new test::RecordingDriver(setup);
}
const DriverCandidate kVersionedDriver[] = {{"recording", makeVersionedDriver}};

TEST(Render2DMakers, FacadeMakesTheKindTheShaderVersionsAskFor) {
  setDriverCandidates(kVersionedDriver, 1);
  resetRendererMakers();
  // The versions hold the major number in the high byte: 0x300 is 3.0 and 0x104 is 1.4. From 0x200
  // up the facade makes a Render2D, below that a plain Render2DFFP. The first check holds for
  // both, as Render2D is also a Render2DFFP.
  for (uint32_t version : {0x300u, 0x200u, 0x104u}) {
    g_shaderVersion = version;
    ASSERT_TRUE(init(Settings()));
    IRender2D* renderer = getRenderer();
    EXPECT_NE(dynamic_cast<Render2DFFP*>(renderer), nullptr) << std::hex << version;
    EXPECT_EQ(dynamic_cast<Render2D*>(renderer) != nullptr, version >= 0x200) << std::hex << version;
    shutdown();
  }
  // The candidates are global to the process, so they are put back for the tests that run after
  // this one.
  setDriverCandidates(nullptr, 0);
}

}  // namespace
}  // namespace kavrion::video
