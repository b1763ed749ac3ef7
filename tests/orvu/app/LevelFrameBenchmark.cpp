// The level screen's whole frame (interface, level update, world update, draw and
// present, as orvu::GameApp runs it) on the busy level of make_busy_level.py, where
// a dozen workers walk to and work on obstacles and palms and drops fly, a dozen
// producing buildings work their rounds, ghosts strike the buildings, the totems'
// clear areas grow in the fog and the flood's water fades out, against the
// same quads recorded from one of those frames drawn straight on the Direct3D 9Ex
// device (the textures, blend and stage states and vertices the renderer handed
// the driver, one DrawPrimitiveUP each, states set only where they change), side by
// side in one run. Not a test: tools/bench runs it under Wine.
#include <d3d9.h>  // the direct baseline draws on the device itself

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/d3d9/D3D9Tables.h"
#include "kavrion/video/d3d9/DriverD3D9ExWin32.h"
#include "kavrion/windowsystem/WindowSystem.h"
#include "orvu/app/GameApp.h"
#include "orvu/app/GameContext.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelBakery.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelMarket.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "support/DirectDrawBench.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSeconds = 3.0;       // measured per side
constexpr int32_t kSettleFrames = 30;  // after the level shows, before the orders
constexpr int32_t kBusyFrames = 400;   // after the orders: workers under way, drops out
constexpr const char* kLevel = "levels/lvl98.xml";
constexpr int32_t kGrowingRadius = 5;  // make_busy_level.py's small totems

// One draw the renderer handed the driver, with the device state it ran under.
struct RecordedDraw {
  DWORD fvf;
  D3DPRIMITIVETYPE type;
  UINT count;
  UINT stride;
  std::vector<uint8_t> vertices;
  IDirect3DBaseTexture9* texture;  // held
  DWORD blend, source, destination, colourOp, alphaOp;
};

// The facade's first candidate with its draws recorded while asked to.
class RecordingD3D9Ex : public kavrion::video::DriverD3D9ExWin32 {
 public:
  void drawUserPrimitives(uint32_t flags, kavrion::video::PrimitiveType type, uint32_t count,
                          const void* vertices, uint32_t stride) override {
    if (recording) record(flags, type, count, vertices, stride);
    DriverD3D9ExWin32::drawUserPrimitives(flags, type, count, vertices, stride);
  }
  void drawPrimitives(kavrion::video::PrimitiveType type, uint32_t start, uint32_t count) override {
    if (recording) ++otherDraws;
    DriverD3D9ExWin32::drawPrimitives(type, start, count);
  }
  void drawIndexedPrimitives(kavrion::video::PrimitiveType type, uint32_t minIndex,
                             uint32_t vertexCount, uint32_t startIndex, uint32_t count) override {
    if (recording) ++otherDraws;
    DriverD3D9ExWin32::drawIndexedPrimitives(type, minIndex, vertexCount, startIndex, count);
  }
  bool recording = false;
  std::vector<RecordedDraw> draws;
  uint32_t otherDraws = 0;

 private:
  void record(uint32_t flags, kavrion::video::PrimitiveType type, uint32_t count,
              const void* vertices, uint32_t stride) {
    RecordedDraw draw{};
    draw.fvf = kavrion::video::d3d9::vertexFormat(flags);
    draw.type = kavrion::video::d3d9::primitiveType(type);
    draw.count = count;
    draw.stride = stride;
    const uint32_t vertexCount = draw.type == D3DPT_TRIANGLESTRIP  ? count + 2
                                 : draw.type == D3DPT_TRIANGLELIST ? count * 3
                                 : draw.type == D3DPT_LINELIST     ? count * 2
                                                                   : count + 1;
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    draw.vertices.assign(bytes, bytes + size_t{vertexCount} * stride);
    IDirect3DDevice9* device = getDevice();
    device->GetTexture(0, &draw.texture);
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &draw.blend);
    device->GetRenderState(D3DRS_SRCBLEND, &draw.source);
    device->GetRenderState(D3DRS_DESTBLEND, &draw.destination);
    device->GetTextureStageState(0, D3DTSS_COLOROP, &draw.colourOp);
    device->GetTextureStageState(0, D3DTSS_ALPHAOP, &draw.alphaOp);
    draws.push_back(std::move(draw));
  }
};

RecordingD3D9Ex* g_driver = nullptr;

kavrion::video::IDriver* makeRecordingDriver(const kavrion::video::Settings&) {
  g_driver = new RecordingD3D9Ex();
  return g_driver;
}

const kavrion::video::DriverCandidate kCandidates[] = {{"recording d3d9ex", makeRecordingDriver}};

// The recorded frame again, straight on the device.
void replay(IDirect3DDevice9* device, const std::vector<RecordedDraw>& draws) {
  device->BeginScene();
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  const RecordedDraw* last = nullptr;
  for (const RecordedDraw& d : draws) {
    if (!last || d.texture != last->texture) device->SetTexture(0, d.texture);
    if (!last || d.blend != last->blend) device->SetRenderState(D3DRS_ALPHABLENDENABLE, d.blend);
    if (!last || d.source != last->source) device->SetRenderState(D3DRS_SRCBLEND, d.source);
    if (!last || d.destination != last->destination) {
      device->SetRenderState(D3DRS_DESTBLEND, d.destination);
    }
    if (!last || d.colourOp != last->colourOp) {
      device->SetTextureStageState(0, D3DTSS_COLOROP, d.colourOp);
    }
    if (!last || d.alphaOp != last->alphaOp) {
      device->SetTextureStageState(0, D3DTSS_ALPHAOP, d.alphaOp);
    }
    if (!last || d.fvf != last->fvf) device->SetFVF(d.fvf);
    device->DrawPrimitiveUP(d.type, d.count, d.vertices.data(), d.stride);
    last = &d;
  }
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

template <typename Frame>
double millisecondsPerFrame(Frame frame) {
  frame();
  int32_t frames = 0;
  const Clock::time_point start = Clock::now();
  double elapsed = 0.0;
  while (frames < 5 || elapsed < kSeconds) {
    frame();
    ++frames;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  return 1000.0 * elapsed / frames;
}

class BenchApp : public orvu::GameApp {
 public:
  bool init() override {
    kavrion::video::setDriverCandidates(kCandidates, 1);
    if (!GameApp::init()) return false;
    folder_ = new kavrion::filesystem::StorageProvider(ORVU_BUSY_LEVEL_DIR);
    kavrion::filesystem::addProvider(folder_);
    scanLevelFiles();
    const orvu::GameContext& ctx = orvu::gameContext();
    for (uint32_t k = 0; k < ctx.levelFiles.count(); ++k) {
      if (std::strcmp(ctx.levelFiles[k].c_str(), kLevel) == 0) {
        return startLevel(static_cast<int32_t>(k));
      }
    }
    std::printf("no %s in %s\n", kLevel, ORVU_BUSY_LEVEL_DIR);
    return false;
  }

  bool frame() override {
    orvu::GameContext& ctx = orvu::gameContext();
    const bool shown = ctx.currentScreen == orvu::kScreenLevel && orvu::levelContext().level && ctx.fade &&
                       ctx.fade->alpha <= orvu::ScreenFade::kClear;
    if (!shown || ++frames_ < kSettleFrames) return GameApp::frame();
    if (frames_ == kSettleFrames) orderAll(*orvu::levelContext().level);
    if (frames_ < kSettleFrames + kBusyFrames) return GameApp::frame();
    measure(*orvu::levelContext().level);
    return false;
  }

  bool shutdown() override {
    const bool done = GameApp::shutdown();
    kavrion::filesystem::removeProvider(folder_);
    delete folder_;
    kavrion::video::setDriverCandidates(nullptr, 0);
    return done;
  }

  int32_t result = 1;

 private:
  // The bakeries' and markets' first orders before the obstacles take the workers.
  void orderAll(orvu::Level& level) {
    const uint32_t actions[] = {kavrion::game::strategy::kActionProduce1,
                                kavrion::game::strategy::kActionDefault};
    for (const uint32_t action : actions) {
      for (orvu::GameLevelObject* object : level.objects) {
        if (object->getShownActions() & action) {
          orders_ += level.orderAction(object, action) ? 1 : 0;
        }
      }
    }
  }

  // What runs out within a second or two is started again before each measured
  // frame: the water's fade (its navigation is rebuilt every fading frame) and the
  // small totems' growing clear areas (the fog recomputed as they grow); the wide
  // ones keep the field clear, so that the orders stand.
  static void keepChanging(orvu::Level& level) {
    if (orvu::LevelWaterLayer* water = level.waterLayer) {
      if (water->waterPresent) water->pumpOut(level);
      if (water->fade < 0.5f) water->fade = 1.0f;
    }
    for (orvu::GameLevelObject* object : level.objects) {
      if (object->fogFighterAttribute && object->antiFogRadius.x <= kGrowingRadius &&
          object->antiFogGrowthTimer < 0.0f) {
        object->setFogFighterActive(false);
      }
    }
  }

  static bool producing(const orvu::GameLevelObject* object) {
    return dynamic_cast<const orvu::LevelGrove*>(object) ||
           dynamic_cast<const orvu::LevelSelfWorkedConstruction*>(object) ||
           dynamic_cast<const orvu::LevelBakery*>(object) ||
           dynamic_cast<const orvu::LevelMarket*>(object);
  }

  void measure(orvu::Level& level) {
    if (!g_driver || kavrion::video::getDriver() != g_driver) {
      std::printf("the recording Direct3D 9Ex driver did not start\n");
      return;
    }
    // The game's own frame; the run loop's 1 ms sleep between frames is not in it.
    const double game = millisecondsPerFrame([&] {
      keepChanging(level);
      GameApp::frame();
    });
    keepChanging(level);
    g_driver->recording = true;
    GameApp::frame();
    g_driver->recording = false;
    IDirect3DDevice9* device = g_driver->getDevice();
    const double direct = millisecondsPerFrame([&] {
      replay(device, g_driver->draws);
      kavrion::windowsystem::pumpMessages();
    });
    std::printf("busy level: %u objects, %d orders, %u workers, %u drops in the air\n",
                static_cast<unsigned>(level.objects.size()), orders_,
                static_cast<unsigned>(level.workers.size()),
                static_cast<unsigned>(level.drops.size()));
    uint32_t producers = 0, fogFighters = 0, striking = 0;
    for (const orvu::GameLevelObject* object : level.objects) {
      producers += producing(object) ? 1 : 0;
      fogFighters +=
          object->fogFighterAttribute && object->antiFogRadius.x <= kGrowingRadius ? 1 : 0;
    }
    for (const orvu::LevelGhost* ghost : level.ghosts) {
      striking += ghost->state == orvu::kGhostAttacking ? 1 : 0;
    }
    std::printf(
        "%u producing buildings, %u ghosts (%u striking), %u growing fog fighters, "
        "water %s\n",
        producers, static_cast<unsigned>(level.ghosts.size()), striking, fogFighters,
        level.waterLayer && level.waterLayer->isShown() ? "fading" : "gone");
    std::printf("recorded frame: %u quads drawn from memory, %u other draws (not replayed)\n",
                static_cast<unsigned>(g_driver->draws.size()), g_driver->otherDraws);
    std::printf("%22s %12s %12s %8s\n", "", "game ms", "direct ms", "ratio");
    std::printf("%22s %12.2f %12.2f %8.2f\n", "level screen frame", game, direct,
                direct > 0.0 ? game / direct : 0.0);
    std::fflush(stdout);
    for (RecordedDraw& d : g_driver->draws) {
      if (d.texture) d.texture->Release();
    }
    g_driver->draws.clear();
    result = 0;
  }

  kavrion::filesystem::Provider* folder_ = nullptr;
  int32_t frames_ = 0;
  int32_t orders_ = 0;
};

}  // namespace

int main() { return kavrion::test::runGameBench<BenchApp>("orvu_level_frame_bench"); }
