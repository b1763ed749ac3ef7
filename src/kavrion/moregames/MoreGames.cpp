/*
 * Reads a picture and its clickable areas from an XML file, shows them as a fading banner and
 * hands clicked web links to an opener. The free functions own the single banner: init must run
 * first to record whether the file exists, show creates the banner, and update advances it and
 * deletes it once closed. Within an update the fade and the centred position are set first, then
 * input is read against that position. Drawing uses the alpha and position left by the last
 * update, so update has to come before draw in a frame. Links pass isLinkSafe before any opener
 * sees them.
 */
#include "kavrion/moregames/MoreGames.h"

#include <pugixml.hpp>

#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Input.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/moregames/MoreGamesService.h"
#include "kavrion/os/Os.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/ViewConversion.h"
#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::moregames {
namespace {

constexpr const char* kFile = "pmg.xml";
using input::keyboard::kKeyEscapePressed;
constexpr uint32_t kPadButton6Pressed = 0x86;
constexpr uint32_t kLeftButtonReleased = 0;
constexpr float kFadeInPerSecond = 1.2f;
constexpr float kFadeOutFactor = 1.5f;  // of the fade-in step
constexpr float kHighlightRise = 1.2f;
constexpr float kHighlightFall = 2.4f;
constexpr float kHighlightStrength = 0.3f;

bool g_available = false;
// Owned here: created by show, deleted by update, init and shutdown. Pointers from getBanner end
// with it.
Banner* g_banner = nullptr;
LinkOpener g_opener = nullptr;

bool shellOpener(const char* link) { return os::shellExecute(link); }

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Cuts the fraction and clamps, which matters because the alpha runs below zero while closing:
// -12.5 gives 0 and 76.5 gives 76.
uint8_t alphaByte(float value) {
  int32_t v = static_cast<int32_t>(value);
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The prefix must be lower case, since only the text is folded. A text shorter than the prefix
// fails at its terminating zero, so nothing behind it is read.
bool startsWithIgnoringCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    char c = *text;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *prefix) return false;
  }
  return true;
}

// The renderer's view size, or the screen size when no view is set.
void viewSize(int32_t& width, int32_t& height) {
  width = height = 0;
  if (video::IRender2D* renderer = video::getRenderer()) {
    video::Rectangle view = renderer->getViewRect();
    // An empty or inverted view counts as not set.
    if (view.right > view.left && view.bottom > view.top) {
      width = view.width();
      height = view.height();
    }
  }
  if (width == 0 && height == 0) video::getScreenSize(width, height);
}

bool readDocument(filesystem::File* file, pugi::xml_document& document) {
  std::vector<char> bytes(file->getSize());
  if (!bytes.empty() && !file->read(bytes.data(), file->getSize())) return false;
  // load_buffer works on its own copy, so the document outlives the local bytes.
  return document.load_buffer(bytes.data(), bytes.size());
}

// "folder/banner.png" with the language "DE" gives "folder/banner_DE.png".
String localisedVariant(const String& name) {
  String out = name.directory();
  out += filesystem::getFileTitle(name.c_str());
  out += "_";
  out += os::getSystemLanguage();
  const char* extension = filesystem::getExtension(name.c_str());
  // A name without an extension gets no trailing dot.
  if (extension[0]) {
    out += ".";
    out += extension;
  }
  return out;
}

}  // namespace

Banner::Banner() {
  load();
  // Places the picture before the first draw. It also reads input, so an Escape press still in the
  // event list closes the banner at once.
  update(0.0f);
}

Banner::~Banner() { delete sprite_; }

bool Banner::load() {
  String path(kFile);
  filesystem::fixSlashes(path);
  filesystem::File* file = filesystem::open(path);
  if (!file) return false;
  pugi::xml_document document;
  bool parsed = readDocument(file, document);
  // Closed before the result is looked at, so a failed parse does not leave the file open.
  filesystem::close(file);
  if (!parsed) return false;
  pugi::xml_node root = document.child("PelmoraMoreGames");
  if (!root) return false;
  if (pugi::xml_node image = root.child("image")) {
    // The first attribute is taken whatever its name.
    String name(image.first_attribute().value());
    filesystem::fixSlashes(name);
    String variant = localisedVariant(name);
    if (filesystem::exists(variant)) name = variant;
    // When the atlas does not load, sprite_ stays null: the banner draws nothing, but Escape, the
    // pad button and the areas still work.
    if (video::TextureAtlas* atlas = video::TextureAtlas::load(name.c_str())) {
      sprite_ = new video::Sprite(atlas);
    }
  }
  if (pugi::xml_node links = root.child("links")) {
    // Counting first lets the vector reserve its memory once.
    size_t count = 0;
    for (pugi::xml_node url = links.child("URL"); url; url = url.next_sibling("URL")) ++count;
    areas_.reserve(count);
    for (pugi::xml_node url = links.child("URL"); url; url = url.next_sibling("URL")) {
      LinkArea area;
      // A missing attribute reads as 0, so an area without a width is one pixel column wide under
      // the inclusive bounds.
      area.left = url.attribute("x").as_int();
      area.top = url.attribute("y").as_int();
      area.right = area.left + url.attribute("width").as_int();
      area.bottom = area.top + url.attribute("height").as_int();
      area.link = url.child_value();
      areas_.push_back(area);
    }
  }
  return true;
}

void Banner::update(float dt) {
  float step = kFadeInPerSecond * dt;
  // Fading in takes 1 / 1.2, about 0.83 seconds; fading out runs at 1.8 per second, about 0.56.
  // Closing is not clamped, as isClosed accepts anything at or below zero.
  alpha_ = closing_ ? alpha_ - kFadeOutFactor * step : clamp01(alpha_ + step);
  if (sprite_) {
    sprite_->alpha = alphaByte(alpha_ * 255.0f);
    int32_t width = 0, height = 0;
    viewSize(width, height);
    const video::TextureAtlasImage* image = sprite_->currentImage();
    int32_t imageWidth = image ? image->width : 0;
    int32_t imageHeight = image ? image->height : 0;
    // A view 800 wide and a picture 640 wide give 80. Without a current image the size counts as
    // 0.
    sprite_->positionX = (width - imageWidth) / 2;
    sprite_->positionY = (height - imageHeight) / 2;
    sprite_->update(dt);
  }
  handleInput(dt);
}

void Banner::handleInput(float dt) {
  if (input::keyboard::hasEvent(kKeyEscapePressed) ||
      input::gamepad::hasEvent(kPadButton6Pressed)) {
    // Taken out of the lists so that code reading input later in the frame does not react to the
    // same press.
    input::keyboard::takeEvent(kKeyEscapePressed);
    input::gamepad::takeEvent(kPadButton6Pressed);
    closing_ = true;
  }
  Point cursor;
  if (const input::Pointer* pointer = input::getPointer()) cursor = {pointer->x, pointer->y};
  cursor = video::windowToView(cursor);
  // hitTest needs view coordinates, so this comes before the cursor is moved into picture pixels.
  // Taking the event also keeps the area loop below from using the same click.
  if (sprite_ && input::mouse::hasEvent(kLeftButtonReleased) && !sprite_->hitTest(cursor)) {
    input::mouse::takeEvent(kLeftButtonReleased);
    closing_ = true;
  }
  if (sprite_) {
    cursor.x -= sprite_->positionX;
    cursor.y -= sprite_->positionY;
  }
  // Set by the first area in file order that contains the cursor. Where areas overlap, the later
  // ones fade and cannot be clicked.
  bool held = false;
  for (LinkArea& area : areas_) {
    bool inside = cursor.x >= area.left && cursor.x <= area.right && cursor.y >= area.top &&
                  cursor.y <= area.bottom;
    if (held || !inside) {
      // Falls twice as fast as it rises: about 0.42 seconds from full against 0.83 to reach it.
      area.highlight -= kHighlightFall * dt;
      if (area.highlight < 0.0f) area.highlight = 0.0f;
      continue;
    }
    area.highlight += kHighlightRise * dt;
    if (area.highlight > 1.0f) area.highlight = 1.0f;
    held = true;
    if (input::mouse::hasEvent(kLeftButtonReleased)) {
      input::mouse::takeEvent(kLeftButtonReleased);
      closing_ = true;
      if (!area.link.isEmpty()) {
        // With closing_ set, a zero alpha makes isClosed true right away, so the banner disappears
        // in this update without fading. An area with no link leaves the alpha alone and fades out
        // normally.
        alpha_ = 0.0f;
        openLink(area.link.c_str());
      }
    }
  }
}

void Banner::draw(video::IRender2D& renderer) {
  if (!sprite_) return;
  // The cover behind the picture follows the fade and reaches at most 127 of 255.
  renderer.fillScreen(video::Color::fromBytes(alphaByte(alpha_ * 127.0f), 0, 0, 0), nullptr);
  renderer.drawSprite(*sprite_);
  // The highlight is the same picture added onto itself, clipped to one area. At full fade and
  // highlight its alpha is 0.3 * 255, cut to 76.
  sprite_->blendMode = video::kBlendModeAdditive;
  // Runs from last to first; testing before the decrement keeps the unsigned index from wrapping,
  // also for an empty list.
  for (size_t i = areas_.size(); i-- > 0;) {
    const LinkArea& area = areas_[i];
    sprite_->alpha = alphaByte(alpha_ * area.highlight * kHighlightStrength * 255.0f);
    video::Rectangle clip = {area.left, area.top, area.right, area.bottom};
    renderer.drawSprite(*sprite_, &clip);
  }
  // The blend mode is restored for the next draw, but the sprite's alpha keeps the last highlight
  // value until update sets it again.
  sprite_->blendMode = video::kBlendModeNormal;
}

bool isLinkSafe(const char* link) {
  if (!link) return false;
  const char* rest = nullptr;
  if (startsWithIgnoringCase(link, "https://")) {
    rest = link + 8;
  } else if (startsWithIgnoringCase(link, "http://")) {
    rest = link + 7;
  } else {
    return false;
  }
  if (!*rest || *rest == '/') return false;
  for (const char* p = link; *p; ++p) {
    // Unsigned, because bytes from 0x80 up could otherwise be negative and be taken for control
    // characters.
    auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool openLink(const char* link) {
  if (!isLinkSafe(link)) {
    log("%s: refused to open '%s': not an http or https link", "kavrion::moregames::openLink",
        link ? link : "");
    return false;
  }
  // The check above comes before the choice of opener, so a replaced opener gets accepted links
  // only.
  return (g_opener ? g_opener : shellOpener)(link);
}

void setLinkOpener(LinkOpener opener) { g_opener = opener; }

bool fileExists() { return filesystem::exists(kFile); }

void init() {
  // Remembered until the next init; a file that appears or vanishes later does not change what
  // isAvailable reports.
  g_available = fileExists();
  delete g_banner;
  g_banner = nullptr;
  service::clearState();
}

bool isAvailable() { return g_available; }

void show() {
  if (g_available && !g_banner) g_banner = new Banner();
}

bool isShown() { return g_banner != nullptr; }

void update(float dt) {
  if (!g_banner) return;
  g_banner->update(dt);
  // The banner only reports that it is closed; deleting it here, after its update has returned,
  // keeps it from being destroyed while its own code runs.
  if (g_banner->isClosed()) {
    delete g_banner;
    g_banner = nullptr;
  }
}

void draw() {
  if (video::IRender2D* renderer = video::getRenderer()) draw(*renderer);
}

void draw(video::IRender2D& renderer) {
  if (g_banner) g_banner->draw(renderer);
}

void drawIfShown() {
  if (isShown()) draw();
}

// Leaves the availability flag and the link opener as they were.
void shutdown() {
  delete g_banner;
  g_banner = nullptr;
  service::clearState();
}

Banner* getBanner() { return g_banner; }

}  // namespace kavrion::moregames
