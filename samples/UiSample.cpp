// Engine sample: the widget toolkit. Loads "interface/schemes/ui_sample.xml" from
// the packages into a window docked at the centre of a full-screen 1366 x 768 view
// (Direct3D 9Ex under Wine), logs each named widget's screen rectangle once the
// window has docked, then every frame updates the tree with the pointer and logs
// each event of the window's list with the sender's name and the value (sliders,
// scroll bar) or the checked flag (check boxes). The progress bar follows
// "sld_music", a badge counts the clicks on "mb_btn_ok" and a pie follows
// "sld_sounds". Escape ends it.
#include <cstring>

#include "SampleContent.h"
#include "SampleMain.h"
#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/game/GameApplication.h"
#include "kavrion/game/GameWindow.h"
#include "kavrion/input/Input.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/os/Clock.h"
#include "kavrion/os/Os.h"
#include "kavrion/ui/Badge.h"
#include "kavrion/ui/CheckBox.h"
#include "kavrion/ui/CustomSprite.h"
#include "kavrion/ui/Progress.h"
#include "kavrion/ui/Scheme.h"
#include "kavrion/ui/Scrollbar.h"
#include "kavrion/ui/Slider.h"
#include "kavrion/ui/Window.h"
#include "kavrion/video/IDriver.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "kavrion/video/render2d/TextureAtlasNames.h"
#include "kavrion/windowsystem/WindowSystem.h"

namespace {

using namespace kavrion;

const char* const kName = "kavrion_ui_sample";
const char* const kScheme = "interface/schemes/ui_sample.xml";
constexpr int32_t kViewWidth = 1366;
constexpr int32_t kViewHeight = 768;
constexpr uint32_t kEscapePressed = 0x801B;
constexpr uint32_t kBackground = 0xFF1C2633;

int32_t countClicks(uintptr_t clicks) { return *reinterpret_cast<const int32_t*>(clicks); }

// The frame of the atlas image named so; -1 when there is none.
int32_t frameNamed(const video::TextureAtlasNames* names, const char* name) {
  for (uint32_t i = 0; names && i < names->count; ++i) {
    if (std::strcmp(names->names[i], name) == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

class UiSample : public game::Application {
 public:
  UiSample() : Application({nullptr, nullptr, nullptr, kName, 5}) {}

  bool init() override {
    if (!Application::init()) return false;
    if (content_.mount() && loadTexts() && openWindow() && startVideo() && build()) {
      last_ = os::getTimeMs();
      log("%s: started", kName);
      return true;
    }
    shutdown();
    exitCode = 1;
    return false;
  }

  bool frame() override {
    if (!window_ || !window_->isAlive()) return false;
    uint32_t now = os::getTimeMs();
    float dt = static_cast<float>(now - last_) * 0.001f;
    last_ = now;
    const input::Pointer* pointer = input::getPointer();
    logPointer(pointer);
    logButtons(pointer);
    ui_->update(dt < 0.1f ? dt : 0.1f, pointer ? Point{pointer->x, pointer->y} : ui::kFarCursor);
    logEvents();
    if (pointer) logTooltip(Point{pointer->x, pointer->y});
    bool quit = input::keyboard::hasEvent(kEscapePressed);
    input::update(dt);
    draw();
    windowsystem::pumpMessages();
    return !quit;
  }

  bool shutdown() override {
    if (ui_) ui_->release();
    ui_ = nullptr;
    delete pie_;
    pie_ = nullptr;
    input::shutdown();
    video::releaseFonts();
    video::shutdown();
    localization::unload();
    delete window_;
    window_ = nullptr;
    content_.unmount();
    log("%s: stopped", kName);
    return Application::shutdown();
  }

 private:
  bool loadTexts() {
    filesystem::File* file = filesystem::open("localized/strings.csv");
    CsvTable table;
    table.setSeparator(';');
    bool read = table.loadFromFile(file) && localization::load(table, nullptr);
    filesystem::close(file);
    if (!read) log("%s: the texts do not load", kName);
    return read;
  }

  bool openWindow() {
    window_ = new game::Window(kViewWidth, kViewHeight);
    if (!game::createMainWindow(*window_, true)) return false;
    window_->setTitle("Kavrion UI sample");
    window_->show(windowsystem::kShowNormal);
    windowsystem::pumpMessages();
    input::Settings settings;
    settings.devices = input::kKeyboard | input::kMouse;
    settings.window = window_;
    return input::init(settings);
  }

  bool startVideo() {
    video::Settings settings;
    settings.depthBits = 16;
    settings.vsync = 1;
    settings.window = window_;
    if (!video::init(settings)) return false;
    video::getRenderer()->setViewSize(kViewWidth, kViewHeight);
    video::setFontFolder("localized/fonts");
    return true;
  }

  // The window from its scheme, then what code adds: the badge on the OK button
  // and the pie beside the lantern.
  bool build() {
    ui_ = new ui::Window();
    if (!ui::loadInTo(ui_, kScheme)) return false;
    music_ = find<ui::Slider>("sld_music");
    sounds_ = find<ui::Slider>("sld_sounds");
    cargo_ = find<ui::Progress>("prg_cargo");
    ok_ = ui_->findChild("mb_btn_ok");
    if (!music_ || !sounds_ || !cargo_ || !ok_) {
      log("%s: '%s' lacks a widget the sample drives", kName, kScheme);
      return false;
    }
    video::TextureAtlasNames* names = nullptr;
    video::TextureAtlas* atlas = video::TextureAtlas::load("interface/widgets", &names);
    int32_t disc = frameNamed(names, "badge_disc");
    int32_t pieDisc = frameNamed(names, "pie_disc");
    delete names;
    if (!atlas || disc < 0 || pieDisc < 0) {
      delete atlas;
      log("%s: the widget atlas does not load", kName);
      return false;
    }
    auto* badge = new ui::Badge(atlas->clone(), video::getFont("candarab32"));
    badge->enabledFrame = static_cast<uint32_t>(disc);
    badge->textScale = 0.6f;
    badge->counter = countClicks;
    badge->counterArgument = reinterpret_cast<uintptr_t>(&clicks_);
    badge->name = "bdg_clicks";
    badge->setPosition(Point{ok_->x + ok_->width - 24, ok_->y - 12});
    badge->updateState();
    badge->setParent(ui_);
    badge->release();
    pie_ = new video::Sprite(atlas);
    pie_->setFrame(static_cast<uint32_t>(pieDisc));
    auto* pie = new ui::CustomSprite();
    pie->sprite = pie_;
    pie->name = "csp_pie";
    pie->setPosition(Point{150, 364});
    pie->width = 64;
    pie->height = 64;
    pie->setSector(0.0f, sounds_->getValue());
    pie->setParent(ui_);
    pie->release();
    pieWidget_ = pie;
    return true;
  }

  template <typename Kind>
  Kind* find(const char* name) {
    return dynamic_cast<Kind*>(ui_->findChild(name));
  }

  void draw() {
    if (!video::beginScene()) return;
    video::getDriver()->clear(video::kClearTarget, &kBackground, 1.0f, 0);
    ui_->draw();
    video::endScene();
    if (!docked_) logRectangles(ui_);
    docked_ = true;
  }

  // The window docks in its first draw: from then on the rectangles are where the
  // pointer finds the widgets.
  void logRectangles(const ui::Widget* widget) {
    if (!widget->name.isEmpty()) {
      Point at = widget->getAbsolutePosition();
      log("%s: rect %s %d %d %d %d", kName, widget->name.c_str(), at.x, at.y, widget->width,
          widget->height);
    }
    for (const ui::Widget* child : widget->getChildren()) logRectangles(child);
    if (widget == ui_) log("%s: docked", kName);
  }

  // Where the tree sees the pointer, whenever it moved: a test presses only once
  // the sample has the pointer where it put it.
  void logPointer(const input::Pointer* pointer) {
    if (!pointer || (seenPointer_ && pointer->x == pointerX_ && pointer->y == pointerY_)) return;
    seenPointer_ = true;
    pointerX_ = pointer->x;
    pointerY_ = pointer->y;
    log("%s: pointer %d %d", kName, pointerX_, pointerY_);
  }

  // The left-button events the tree gets this frame, for reading a test's log.
  void logButtons(const input::Pointer* pointer) {
    for (uint32_t i = 0; pointer && i < input::mouse::getEventCount(); ++i) {
      uint32_t code = input::mouse::getEvent(i);
      if (code == input::mouse::kPressed || code == input::mouse::kReleased ||
          code == input::mouse::kDoubleClick) {
        log("%s: mouse %u at %d %d", kName, code, pointer->x, pointer->y);
      }
    }
  }

  // The tooltip under the pointer, whenever another widget's shows.
  void logTooltip(const Point& pointer) {
    Point local = ui_->toLocal(pointer);
    const ui::Widget* widget = ui_->findTooltipWidget(local);
    if (widget == tooltipWidget_) return;
    tooltipWidget_ = widget;
    if (widget) log("%s: tooltip %s: %s", kName, widget->name.c_str(), widget->tooltip.c_str());
  }

  void logEvents() {
    for (const ui::WidgetEvent& event : ui_->getEvents()) {
      const char* sender = event.sender ? event.sender->name.c_str() : "";
      if (auto* slider = dynamic_cast<const ui::Slider*>(event.sender)) {
        log("%s: event %d %s value=%.4f", kName, event.code, sender, slider->getValue());
      } else if (auto* bar = dynamic_cast<const ui::Scrollbar*>(event.sender)) {
        log("%s: event %d %s value=%.4f", kName, event.code, sender, bar->getValue());
      } else if (auto* box = dynamic_cast<const ui::CheckBox*>(event.sender)) {
        log("%s: event %d %s checked=%s", kName, event.code, sender,
            box->checked ? "true" : "false");
      } else {
        log("%s: event %d %s", kName, event.code, sender);
      }
      if (event.code == ui::kEventClick && event.sender == ok_) ++clicks_;
      if (event.code == ui::kEventValueChanged && event.sender == music_) {
        cargo_->value = music_->getValue();
      }
      if (event.code == ui::kEventValueChanged && event.sender == sounds_) {
        pieWidget_->setSector(0.0f, sounds_->getValue());
      }
    }
  }

  app::SampleContent content_;
  game::Window* window_ = nullptr;
  ui::Window* ui_ = nullptr;
  ui::Slider* music_ = nullptr;
  ui::Slider* sounds_ = nullptr;
  ui::Progress* cargo_ = nullptr;
  ui::Widget* ok_ = nullptr;
  ui::CustomSprite* pieWidget_ = nullptr;
  const ui::Widget* tooltipWidget_ = nullptr;
  video::Sprite* pie_ = nullptr;  // the pie widget draws it, the sample keeps it
  int32_t clicks_ = 0;
  bool docked_ = false;
  bool seenPointer_ = false;
  int32_t pointerX_ = 0;
  int32_t pointerY_ = 0;
  uint32_t last_ = 0;
};

}  // namespace

// mingw's start-up code calls main for window programs too.
int main() { return app::runSample<UiSample>(); }
