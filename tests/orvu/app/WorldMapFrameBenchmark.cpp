// The world map screen's whole frame (the map's update with its window, the
// achievements and the tooltip, its drawing and the present, as orvu::GameApp runs
// it) for a player half-way along the chart, against the same quads taken from one
// of those frames and drawn through the video facade's raw path: each run of quads
// under the same textures, states and transforms as one triangle list, the text
// glyphs from their own vertex buffers, side by side in one run. Not a test:
// tools/bench runs it under Wine.
#include <cstdio>
#include <cstring>
#include <vector>

#include "kavrion/video/Matrix4.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/d3d9/DriverD3D9ExWin32.h"
#include "orvu/app/GameApp.h"
#include "orvu/app/GameContext.h"
#include "orvu/data/AchievementsSystem.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/ScreenState.h"
#include "orvu/frontend/WorldMap.h"
#include "support/DirectDrawBench.h"

namespace {

namespace video = kavrion::video;

constexpr int32_t kSettleFrames = 120;  // after the map shows: the avatar and glows settle
constexpr uint32_t kStages = 2;          // the map's quads use at most a mask stage
constexpr video::TransformKind kTransforms[] = {video::kTransformWorld, video::kTransformView,
                                                video::kTransformProjection,
                                                video::kTransformTexture0};
constexpr size_t kTransformCount = sizeof kTransforms / sizeof kTransforms[0];

// The player: main levels up to here completed (every third within the gold time),
// the next one open with the flag on it, the alternatives of the completed ones open.
constexpr int32_t kCompletedLevels = 20;
constexpr int32_t kGold = 5, kCompleted = 2, kOpen = 1;
constexpr int32_t kTotalScore = 70000;  // rows 1 and 2 done, row 3 under way

// What the facade had set when the renderer handed the driver a draw.
struct DrawState {
  video::Texture* textures[kStages];
  uint32_t renderStates[video::kRenderStateCount];
  video::TextureStageState stages[kStages];
  kavrion::Matrix4 transforms[kTransformCount];
  uint32_t vertexFlags;
  uint32_t stride;
};

bool sameState(const DrawState& a, const DrawState& b) {
  if (a.vertexFlags != b.vertexFlags || a.stride != b.stride) return false;
  for (uint32_t s = 0; s < kStages; ++s) {
    if (a.textures[s] != b.textures[s]) return false;
    for (uint32_t f = 0; f < video::kStageFieldCount; ++f) {
      if (a.stages[s].field(f) != b.stages[s].field(f)) return false;
    }
  }
  for (size_t t = 0; t < kTransformCount; ++t) {
    if (a.transforms[t] != b.transforms[t]) return false;
  }
  return std::memcmp(a.renderStates, b.renderStates, sizeof a.renderStates) == 0;
}

DrawState currentState(uint32_t vertexFlags, uint32_t stride) {
  DrawState state{};
  for (uint32_t s = 0; s < kStages; ++s) {
    state.textures[s] = video::getBoundTexture(s);
    state.stages[s] = video::getStageState(s);
  }
  for (uint32_t r = 0; r < video::kRenderStateCount; ++r) {
    state.renderStates[r] = video::getRenderState(static_cast<video::RenderState>(r));
  }
  for (size_t t = 0; t < kTransformCount; ++t) {
    state.transforms[t] = video::getTransform(kTransforms[t]);
  }
  state.vertexFlags = vertexFlags;
  state.stride = stride;
  return state;
}

// One draw of the baseline: a run of triangles from memory, or a vertex buffer's.
struct Batch {
  DrawState state;
  std::vector<uint8_t> vertices;
  uint32_t triangles = 0;
  uint32_t quads = 0;                       // the renderer's draws it joins
  video::VertexBuffer* buffer = nullptr;    // glyphs: drawn as they were
};

// The triangles of a strip or a list as a list, each strip triangle in its own
// winding.
void appendTriangles(Batch& batch, video::PrimitiveType type, uint32_t count,
                     const uint8_t* vertices, uint32_t stride) {
  auto put = [&](uint32_t i) {
    batch.vertices.insert(batch.vertices.end(), vertices + size_t{i} * stride,
                          vertices + size_t{i + 1} * stride);
  };
  for (uint32_t t = 0; t < count; ++t) {
    if (type == video::kTriangleList) {
      put(3 * t), put(3 * t + 1), put(3 * t + 2);
    } else if (t % 2 == 0) {
      put(t), put(t + 1), put(t + 2);
    } else {
      put(t + 1), put(t), put(t + 2);
    }
  }
  batch.triangles += count;
}

// The facade's first candidate with the frame's draws gathered into batches while
// asked to.
class RecordingD3D9Ex : public video::DriverD3D9ExWin32 {
 public:
  void setVertexBuffer(video::VertexBuffer* buffer) override {
    boundBuffer_ = buffer;
    DriverD3D9ExWin32::setVertexBuffer(buffer);
  }
  void drawUserPrimitives(uint32_t flags, video::PrimitiveType type, uint32_t count,
                          const void* vertices, uint32_t stride) override {
    if (recording) record(flags, type, count, vertices, stride);
    DriverD3D9ExWin32::drawUserPrimitives(flags, type, count, vertices, stride);
  }
  void drawPrimitives(video::PrimitiveType type, uint32_t start, uint32_t count) override {
    if (recording) {
      if (type == video::kTriangleList && start == 0 && boundBuffer_) {
        Batch batch;
        batch.state = currentState(0, 0);
        batch.buffer = boundBuffer_;
        batch.triangles = count;
        batch.quads = 1;
        batches.push_back(batch);
      } else {
        ++otherDraws;
      }
    }
    DriverD3D9ExWin32::drawPrimitives(type, start, count);
  }
  void drawIndexedPrimitives(video::PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                             uint32_t startIndex, uint32_t count) override {
    if (recording) ++otherDraws;
    DriverD3D9ExWin32::drawIndexedPrimitives(type, minIndex, vertexCount, startIndex, count);
  }

  bool recording = false;
  std::vector<Batch> batches;
  uint32_t draws = 0;       // from memory
  uint32_t otherDraws = 0;  // neither: not in the baseline

 private:
  void record(uint32_t flags, video::PrimitiveType type, uint32_t count, const void* vertices,
              uint32_t stride) {
    if (type != video::kTriangleStrip && type != video::kTriangleList) {
      ++otherDraws;
      return;
    }
    ++draws;
    const DrawState state = currentState(flags, stride);
    if (batches.empty() || batches.back().buffer || !sameState(batches.back().state, state)) {
      batches.emplace_back();
      batches.back().state = state;
    }
    appendTriangles(batches.back(), type, count, static_cast<const uint8_t*>(vertices), stride);
    ++batches.back().quads;
  }

  video::VertexBuffer* boundBuffer_ = nullptr;
};

RecordingD3D9Ex* g_driver = nullptr;

video::IDriver* makeRecordingDriver(const video::Settings&) {
  g_driver = new RecordingD3D9Ex();
  return g_driver;
}

const video::DriverCandidate kCandidates[] = {{"recording d3d9ex", makeRecordingDriver}};

void applyState(const DrawState& state) {
  video::setTextures(state.textures[0], state.textures[1]);
  for (uint32_t r = 0; r < video::kRenderStateCount; ++r) {
    video::setRenderState(static_cast<video::RenderState>(r), state.renderStates[r]);
  }
  for (uint32_t s = 0; s < kStages; ++s) {
    const video::TextureStageState& st = state.stages[s];
    video::setStageStates(s, st.colourOperation, st.colourArgument1, st.colourArgument2,
                          st.alphaOperation, st.alphaArgument1, st.alphaArgument2,
                          st.colourArgument0, st.alphaArgument0);
  }
  for (size_t t = 0; t < kTransformCount; ++t) video::setTransform(kTransforms[t], state.transforms[t]);
}

// The recorded frame again, one facade draw per batch.
void replay(const std::vector<Batch>& batches) {
  if (!video::beginScene()) return;
  const uint32_t black = 0xFF000000u;
  video::getDriver()->clear(video::kClearTarget, &black, 1.0f, 0);
  for (const Batch& batch : batches) {
    applyState(batch.state);
    if (batch.buffer) {
      video::setVertexBuffer(batch.buffer);
      video::drawTriangles(batch.triangles);
    } else {
      video::drawUserPrimitives(batch.state.vertexFlags, video::kTriangleList, batch.triangles,
                                batch.vertices.data(), batch.state.stride);
    }
  }
  video::endScene();
}

void putInt(uint8_t* block, int32_t offset, int32_t value) {
  std::memcpy(block + offset, &value, sizeof value);  // little-endian, as the file
}

// The current user as the player above, its achievements loaded from the block so
// that the rows its grades and score reach count as done (no pop-up, no dialog).
bool preparePlayer() {
  orvu::ProfileStore& users = orvu::profileStore();
  if (users.userCount() == 0) {
    std::printf("no user\n");
    return false;
  }
  orvu::UserProfile& user = users.currentUser();
  user.setName("bench");
  for (int32_t i = 0; i < kCompletedLevels; ++i) {
    user.grade[i] = i % 3 == 0 ? kGold : kCompleted;
    user.grade[i + orvu::MapLevelPoint::kMainCount] = i % 2 == 0 ? kCompleted : kOpen;
  }
  user.grade[kCompletedLevels] = kOpen;
  user.currentLevel = kCompletedLevels;
  uint8_t* block = user.achievementBlock;
  const int32_t rowsDone[][2] = {{0, 1}, {1, 30000}, {2, 30000}, {3, 10000}, {10, 10}, {11, 10}};
  for (const auto& row : rowsDone) putInt(block, 4 * row[0], row[1]);
  putInt(block, 4 * orvu::AchievementsSystem::kRowCount, kTotalScore);
  user.changed = 1;
  return users.selectUser(users.currentUserIndex());
}

class BenchApp : public orvu::GameApp {
 public:
  bool init() override {
    video::setDriverCandidates(kCandidates, 1);
    if (!GameApp::init()) return false;
    if (!preparePlayer()) return false;
    showWorldMap();
    return true;
  }

  bool frame() override {
    const orvu::GameContext& ctx = orvu::gameContext();
    const bool shown = ctx.currentScreen == orvu::kScreenWorldMap && ctx.fade &&
                       ctx.fade->alpha <= orvu::ScreenFade::kClear;
    if (!shown || ++frames_ < kSettleFrames) return GameApp::frame();
    measure();
    return false;
  }

  bool shutdown() override {
    const bool done = GameApp::shutdown();
    video::setDriverCandidates(nullptr, 0);
    return done;
  }

  int32_t result = 1;

 private:
  void measure() {
    if (!g_driver || video::getDriver() != g_driver) {
      std::printf("the recording Direct3D 9Ex driver did not start\n");
      return;
    }
    const double game = 1000.0 / kavrion::test::measureFrameRate([&] { GameApp::frame(); });
    g_driver->recording = true;
    GameApp::frame();
    g_driver->recording = false;
    const double direct = 1000.0 / kavrion::test::measureFrameRate([&] { replay(g_driver->batches); });
    const orvu::WorldMap* map = orvu::frontendContext().worldMap;
    int32_t points = 0;
    for (int32_t i = 0; map && i < orvu::MapLevelPoint::kCount; ++i) {
      points += map->points[i].status != orvu::kPointHidden;
    }
    uint32_t fromBuffers = 0;
    for (const Batch& batch : g_driver->batches) fromBuffers += batch.buffer ? 1 : 0;
    std::printf("world map: %d of %d points shown, the flag on %d\n", points,
                orvu::MapLevelPoint::kCount, map ? map->flag.current : -1);
    std::printf("recorded frame: %u draws from memory in %u batches, %u glyph buffers, "
                "%u other draws (not replayed)\n",
                g_driver->draws, static_cast<unsigned>(g_driver->batches.size()) - fromBuffers,
                fromBuffers, g_driver->otherDraws);
    std::printf("%22s %12s %12s %8s\n", "", "game ms", "direct ms", "ratio");
    std::printf("%22s %12.2f %12.2f %8.2f\n", "world map frame", game, direct,
                direct > 0.0 ? game / direct : 0.0);
    std::fflush(stdout);
    g_driver->batches.clear();
    result = 0;
  }

  int32_t frames_ = 0;
};

}  // namespace

int main() { return kavrion::test::runGameBench<BenchApp>("orvu_worldmap_frame_bench"); }
