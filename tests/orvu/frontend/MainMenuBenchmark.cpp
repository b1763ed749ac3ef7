// Frames per second of the main menu over the game's packed content (its update
// and draw: the village scene, the clouds, the widget tree and the logo), against
// the menu's own quads drawn straight on the Direct3D 9Ex device in one batch: one
// quad for every visible widget at its place and size, the scene's background, its
// objects and workers, and the cloud band, from one texture. Not a test:
// tools/bench runs it under Wine.
#include <d3d9.h>  // the direct baseline draws on the device itself

#include <cstdio>
#include <vector>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/d3d9/DriverD3D9Base.h"
#include "kavrion/video/image/DDSImageReader.h"
#include "kavrion/video/image/ImageReaders.h"
#include "kavrion/video/image/PNGImageReader.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "orvu/data/GameData.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/MainMenu.h"
#include "orvu/level/Level.h"
#include "support/DirectDrawBench.h"

namespace {

using namespace kavrion;
using kavrion::test::kScreenVertexFormat;
using kavrion::test::measureFrameRate;
using kavrion::test::ScreenVertex;

constexpr int32_t kWidth = 1366;
constexpr int32_t kHeight = 768;
constexpr float kStep = 1.0f / 60.0f;
constexpr uint32_t kBackground = 0xFF000000;
constexpr float kObjectSide = 96.0f;  // a hut's or a palm's picture, roughly

struct Box {
  float left, top, right, bottom;
};

bool loadTexts() {
  filesystem::File* file = filesystem::open("localized/strings.csv");
  if (!file) return false;
  CsvTable table;
  const bool read = table.loadFromFile(file);
  filesystem::close(file);
  return read && localization::load(table, "EN");
}

// Every visible widget of the tree with a size, at its place on the view.
void widgetBoxes(const ui::Widget& widget, std::vector<Box>& out) {
  if (!widget.isVisible()) return;
  if (widget.width > 0 && widget.height > 0 && widget.getChildren().empty()) {
    const Point at = widget.getAbsolutePosition();
    out.push_back(
        {float(at.x), float(at.y), float(at.x + widget.width), float(at.y + widget.height)});
  }
  for (const ui::Widget* child : widget.getChildren()) widgetBoxes(*child, out);
}

std::vector<Box> menuBoxes(const orvu::MainMenu& menu) {
  std::vector<Box> boxes = {{0, 0, float(kWidth), float(kHeight)},  // the village's ground
                            {0, 0, float(kWidth), 256}};            // the clouds
  const orvu::Level* scene = menu.getScene();
  const size_t things = scene->objects.size() + scene->workers.size();
  for (size_t i = 0; i < 2 * things; ++i) {  // each with its shadow
    const float x = float((i * 211) % (kWidth - 96)), y = float((i * 137) % (kHeight - 96));
    boxes.push_back({x, y, x + kObjectSide, y + kObjectSide});
  }
  widgetBoxes(menu, boxes);
  return boxes;
}

double throughMenu(orvu::MainMenu& menu) {
  video::IRender2D* renderer = video::getRenderer();
  renderer->setViewSize(kWidth, kHeight);
  return measureFrameRate([&] {
    menu.update(kStep, ui::kFarCursor);
    if (!video::beginScene()) return;
    uint32_t colour = kBackground;
    video::getDriver()->clear(video::kClearTarget, &colour, 1.0f, 0);
    menu.draw();
    video::endScene();
  });
}

uint32_t plainTexel(int32_t x, int32_t y) { return 0xE0000000u | ((x ^ y) & 0xFF) * 0x010101u; }

// The same boxes written once into a buffer and drawn with one call a frame.
double direct(IDirect3DDevice9* device, const std::vector<Box>& boxes) {
  IDirect3DTexture9* texture = kavrion::test::directTexture(device, 256, plainTexel);
  IDirect3DVertexBuffer9* buffer = nullptr;
  const UINT bytes = static_cast<UINT>(boxes.size() * 6 * sizeof(ScreenVertex));
  if (!texture || FAILED(device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, kScreenVertexFormat,
                                                    D3DPOOL_DEFAULT, &buffer, nullptr))) {
    if (texture) texture->Release();
    return 0.0;
  }
  void* locked = nullptr;
  if (SUCCEEDED(buffer->Lock(0, bytes, &locked, 0))) {
    auto* v = static_cast<ScreenVertex*>(locked);
    for (const Box& b : boxes) {
      const float l = b.left - 0.5f, t = b.top - 0.5f, r = b.right - 0.5f, d = b.bottom - 0.5f;
      const uint32_t c = 0xFFFFFFFFu;
      v[0] = {l, d, 0, 1, c, 0, 1}, v[1] = {l, t, 0, 1, c, 0, 0}, v[2] = {r, d, 0, 1, c, 1, 1};
      v[3] = v[2], v[4] = v[1], v[5] = {r, t, 0, 1, c, 1, 0};
      v += 6;
    }
    buffer->Unlock();
  }
  const UINT triangles = static_cast<UINT>(2 * boxes.size());
  double fps = measureFrameRate(
      [&] { kavrion::test::drawDirectFrame(device, texture, buffer, triangles, kBackground); });
  kavrion::test::releaseDirect(device, buffer, texture);
  return fps;
}

}  // namespace

int main() {
  kavrion::test::BenchDisplay display;
  if (!display.open(kWidth, kHeight)) return 1;
  filesystem::PackageProvider data(ORVU_BUILD_DIR "/bin/data.hpkg");
  filesystem::PackageProvider texts(ORVU_BUILD_DIR "/bin/localization.hpkg");
  filesystem::addProvider(&data);
  filesystem::addProvider(&texts);
  video::addImageReader(new video::DDSImageReader());
  video::addImageReader(new video::PNGImageReader());
  if (!loadTexts()) std::printf("the texts did not load\n");
  // The fonts lie beside the localised texts, as the game finds them.
  String fonts = localization::getLocalizedPath("fonts/adlibbt64.fnt").directory();
  filesystem::fixSlashes(fonts);
  video::setFontFolder(fonts);
  orvu::GameData::load();
  if (!video::init(display.settings)) {
    std::printf("the video facade does not start: %s\n",
                video::getLastError() ? video::getLastError() : "");
    return 1;
  }
  double menuFps = 0.0, baseline = 0.0;
  size_t quads = 0;
  {
    orvu::MainMenu menu;
    menu.update(kStep, ui::kFarCursor);
    const std::vector<Box> boxes = menuBoxes(menu);
    quads = boxes.size();
    menuFps = throughMenu(menu);
    auto* d3d = dynamic_cast<video::DriverD3D9Base*>(video::getDriver());
    baseline = d3d ? direct(d3d->getDevice(), boxes) : 0.0;
  }
  std::printf("%8s %12s %12s %8s\n", "quads", "menu fps", "direct fps", "ratio");
  std::printf("%8zu %12.1f %12.1f %8.2f\n", quads, menuFps, baseline,
              baseline > 0.0 ? menuFps / baseline : 0.0);
  video::shutdown();
  orvu::GameData::free();
  filesystem::removeProvider(&texts);
  filesystem::removeProvider(&data);
  return 0;
}
