/*
 * Plays a sequence of logos, each on its own timeline that starts at -1 s and ends 1 s after its
 * duration. The constructor reads the XML list, creates a logo for each image that loads, and
 * starts the first. After that, each update moves only the current logo and then steps past it
 * once it is over, while drawing turns the logo's elapsed time into a fade level. The shower owns
 * the logos and deletes them in its destructor. After the last logo it is finished, and update and
 * draw do nothing.
 */
#include "kavrion/game/SplashShower.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::game {
namespace {

constexpr const char* kLogosFile = "logos/logos.xml";
constexpr video::Color kOpaqueBlack = video::Color(0xFF000000u);

// The inputs that skip a logo; all of them are consumed together.
using input::keyboard::kKeyEnterPressed;
using input::keyboard::kKeyEscapePressed;
constexpr uint32_t kLeftButtonPressed = 16;
constexpr uint32_t kPadButton0Pressed = 128;
constexpr uint32_t kPadButton7Pressed = 135;

// Only looks at the events; takeSkipInputs removes them once a skip is decided.
bool skipInputPresent() {
  return input::keyboard::hasEvent(kKeyEnterPressed) ||
         input::keyboard::hasEvent(kKeyEscapePressed) ||
         input::mouse::hasEvent(kLeftButtonPressed) ||
         input::gamepad::hasEvent(kPadButton0Pressed) ||
         input::gamepad::hasEvent(kPadButton7Pressed);
}

// Takes all five even if only one was present, so a second input in the same frame cannot skip the
// next logo too.
void takeSkipInputs() {
  input::keyboard::takeEvent(kKeyEnterPressed);
  input::keyboard::takeEvent(kKeyEscapePressed);
  input::mouse::takeEvent(kLeftButtonPressed);
  input::gamepad::takeEvent(kPadButton0Pressed);
  input::gamepad::takeEvent(kPadButton7Pressed);
}

// "1", "T", "t", "Y" or "y" first.
bool startsTrue(const char* text) {
  // A missing attribute reads as an empty string, whose first character is the terminator, so it
  // counts as false.
  char c = text[0];
  return c == '1' || c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

bool readDocument(filesystem::File* file, pugi::xml_document& document) {
  std::vector<char> bytes(file->getSize());
  if (!bytes.empty() && !file->read(bytes.data(), file->getSize())) return false;
  return document.load_buffer(bytes.data(), bytes.size());
}

}  // namespace

SplashLogo::SplashLogo(video::TextureAtlas* atlas, video::Color backColour, bool stretch,
                       float duration, bool skippable)
    : Sprite(atlas),
      backColour(backColour),
      stretch(stretch),
      duration(duration < 0.0f ? 0.0f : duration),
      skippable(skippable) {}

void SplashLogo::update(float dt) {
  elapsed += dt;
  // Tested after the time step, so inputs arriving once the fade-out has begun are left
  // unconsumed.
  if (skippable && elapsed < duration && skipInputPresent()) {
    takeSkipInputs();
    float from = elapsed;
    skip();
    log("%s: the logo skips from %.3f s to %.3f s of %.3f s", "kavrion::game::SplashLogo::update",
        static_cast<double>(from), static_cast<double>(elapsed), static_cast<double>(duration));
  }
}

void SplashLogo::skip() {
  if (elapsed < 0.0f) {
    // Mirrors the fade-in onto the fade-out. With a duration of 2, a logo at -0.25 is three
    // quarters bright and jumps to 2.25, which is also three quarters bright. At -1, still black,
    // it lands on 3 and is over.
    elapsed = duration - elapsed;
  } else if (elapsed < duration) {
    elapsed = duration;
  }
}

void SplashLogo::draw(video::IRender2D& renderer) {
  video::Color back = backColour;
  video::Color tint = video::kWhite;
  if (elapsed < 0.0f) {
    // The weight runs from 0 at -1 s to 1 at 0 s, and the image tint follows the same weight, so
    // back and image fade together.
    back = video::Color::lerp(kOpaqueBlack, backColour, elapsed + 1.0f);
    tint = video::Color::lerp(kOpaqueBlack, video::kWhite, elapsed + 1.0f);
  } else if (elapsed > duration) {
    back = video::Color::lerp(backColour, kOpaqueBlack, elapsed - duration);
    tint = video::Color::lerp(video::kWhite, kOpaqueBlack, elapsed - duration);
  }
  colour = tint;
  const video::TextureAtlasImage* image = currentImage();
  // Without a current image not even the back colour is drawn.
  if (!image) return;
  video::Rectangle view = renderer.getViewRect();
  int32_t viewWidth = view.width();
  int32_t viewHeight = view.height();
  int32_t width = image->width;
  int32_t height = image->height;
  if (stretch && width > 0 && height > 0) {
    float sx = static_cast<float>(viewWidth) / static_cast<float>(width);
    float sy = static_cast<float>(viewHeight) / static_cast<float>(height);
    // The smaller ratio keeps the whole image in view. A 512x256 image in a 1024x768 view has
    // ratios 2 and 3, so it is drawn at 1024x512 with 128 pixels of back colour above and below.
    float scale = sx < sy ? sx : sy;
    scaleX = scaleY = scale;
    width = static_cast<int32_t>(static_cast<float>(width) * scale);
    height = static_cast<int32_t>(static_cast<float>(height) * scale);
  }
  // An image of exactly the view's size hides the back colour, so the fill is skipped.
  if (width == viewWidth && height == viewHeight) {
    positionX = positionY = 0;
  } else {
    renderer.fillScreen(back, nullptr);
    // An image larger than the view gets a negative position and is cropped evenly on both sides.
    positionX = (viewWidth - width) / 2;
    positionY = (viewHeight - height) / 2;
  }
  renderer.drawSprite(*this);
}

SplashShower::SplashShower() {
  scanXML();
  if (logos_.empty()) {
    finished_ = true;
    return;
  }
  // A step of 0 leaves the time alone but still checks the inputs: one already waiting takes a
  // skippable first logo from -1 straight to its end, and advance then moves past it.
  logos_[0]->update(0.0f);
  advance();
}

SplashShower::~SplashShower() {
  for (SplashLogo* logo : logos_) delete logo;
}

void SplashShower::scanXML() {
  String path(kLogosFile);
  filesystem::fixSlashes(path);
  filesystem::File* file = filesystem::open(path);
  if (!file) return;
  pugi::xml_document document;
  bool parsed = readDocument(file, document);
  filesystem::close(file);
  if (!parsed) {
    log("%s: failed to parse file '%s'", "kavrion::game::SplashShower::scanXML", path.c_str());
    return;
  }
  // File names in the list are relative to the folder of the XML file.
  String folder = path.directory();
  for (pugi::xml_node image : document.child("logos").children("image")) {
    String name = folder + image.attribute("filename").value();
    filesystem::fixSlashes(name);
    video::TextureAtlas* atlas = video::TextureAtlas::load(name.c_str());
    // An image that cannot be loaded is left out, and the remaining ones still play.
    if (!atlas) continue;
    pugi::xml_attribute back = image.attribute("backcolor");
    video::Color backColour;
    if (back) {
      // The text is read as hexadecimal and made opaque: "FF8000" becomes 0xFFFF8000.
      backColour = video::Color(static_cast<uint32_t>(std::strtoul(back.value(), nullptr, 16)) |
                                0xFF000000u);
    }
    pugi::xml_attribute esc = image.attribute("esc");
    pugi::xml_attribute duration = image.attribute("duration");
    // Without attributes a logo is not stretched, stands for 1 s and can be skipped.
    logos_.push_back(new SplashLogo(atlas, backColour, startsTrue(image.attribute("stretch").value()),
                                    duration ? static_cast<float>(std::atof(duration.value())) : 1.0f,
                                    esc ? startsTrue(esc.value()) : true));
  }
}

void SplashShower::update(float dt) {
  if (finished_) return;
  // Time beyond a logo's end is not passed on. The next logo starts at -1, so even a very long
  // frame finishes at most one.
  logos_[current_]->update(dt);
  advance();
}

void SplashShower::advance() {
  while (!finished_ && logos_[current_]->isOver()) {
    if (current_ + 1 < logos_.size()) {
      ++current_;
    } else {
      // The index stays on the last logo, so it remains valid after the end.
      finished_ = true;
    }
  }
}

void SplashShower::drawCurrent() {
  if (video::IRender2D* renderer = video::getRenderer()) drawCurrent(*renderer);
}

void SplashShower::drawCurrent(video::IRender2D& renderer) {
  if (finished_ || logos_.empty()) return;
  logos_[current_]->draw(renderer);
}

}  // namespace kavrion::game
