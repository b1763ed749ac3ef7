// orvu::Comics and ComicsFrame: the comics file, the pictures' fades, captions,
// voices and music, and the band under the caption.
#include "orvu/frontend/Comics.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace orvu {
namespace {

using kavrion::String;
namespace keyboard = kavrion::input::keyboard;
namespace mouse = kavrion::input::mouse;
namespace gamepad = kavrion::input::gamepad;

// Plays a slide show read from an XML file: pictures with captions, voices and music, one at a
// time. load builds the frames and shows the first; start sets the music going; update then moves
// one shared fade value up to 1 and, after a skip input, down to 0, where showFrame brings on the
// next picture. The same fade drives the picture, the caption, the band and, on the first and last
// picture, the music's volume. draw only reads that state, apart from placing the caption and the
// band.
constexpr const char* kFunction = "orvu::Comics::load";
// The interface font of that size without the resource icons that "candarab40"
// carries at 'A' to 'G': a caption is prose.
constexpr const char* kCaptionFont = "candarab40_tooltip";
constexpr uint32_t kLeftButtonReleased = 0;  // mouse button 0 going up
constexpr uint32_t kPadButton0Released = 0;
constexpr uint32_t kPadButton7Released = 7;
constexpr float kBandAlpha = 224.0f;
constexpr uint8_t kBandRed = 50, kBandGreen = 34, kBandBlue = 22;

kavrion::video::TextureAtlas* loadPicture(const char* image) {
  // Looked up first, so that a missing picture logs nothing: the frame shows its caption.
  String file(image);
  // The extension serves the lookup alone; the atlas is loaded by the name without it.
  file.append(".tai");
  kavrion::filesystem::fixSlashes(file);
  if (!kavrion::filesystem::exists(file.c_str())) return nullptr;
  return kavrion::video::TextureAtlas::load(image);
}

// The opened flag tells the caller a missing file from one that fails later, in reading or
// parsing. The file is closed before parsing, whichever way the read went.
bool readDocument(const String& path, pugi::xml_document& document, bool& opened) {
  kavrion::filesystem::File* file = kavrion::filesystem::open(path);
  opened = file != nullptr;
  if (!file) return false;
  std::vector<char> bytes(file->getSize());
  // An empty file skips the read and goes to the parser with no bytes.
  bool read = bytes.empty() || file->read(bytes.data(), file->getSize());
  kavrion::filesystem::close(file);
  return read && document.load_buffer(bytes.data(), bytes.size());
}

// Takes the pointer by reference and nulls it, so a second call does nothing and a picture without
// a voice leaves no stale one behind. Playback is stopped first, as release gives up just this
// reference.
void drop(kavrion::sound::Instance2D*& instance) {
  if (!instance) return;
  instance->playing = 0;
  instance->release();
  instance = nullptr;
}

// Cuts toward zero, then clamps: half a fade gives 127 at scale 255 and 112 at the band's 224.
uint8_t alphaOf(float fraction, float scale) {
  return static_cast<uint8_t>(std::clamp(static_cast<int32_t>(fraction * scale), 0, 255));
}

}  // namespace

ComicsFrame::ComicsFrame(const char* image, bool hasCameraPosition, float cameraX)
    : sprite(loadPicture(image)), title(kavrion::filesystem::getFileTitle(image)) {
  camera.setLevelSize(kPictureWidth, kPictureHeight);
  camera.clamp = true;
  if (hasCameraPosition) {
    // A given x comes with a y of 0.5; without one both are 0 and cameraX is ignored.
    camera.setInitialPosition(cameraX, 0.5f);
  } else {
    camera.setInitialPosition(0.0f, 0.0f);
  }
}

Comics::Comics() {
  // Without the font caption stays null, and the code below tests it before each use.
  if (kavrion::video::BitmapFont* font = kavrion::video::getFont(kCaptionFont)) {
    caption = new kavrion::video::TextMesh(font);
    caption->setAlignment(kavrion::video::kAlignCentre);
    caption->setWordWrap(true);
  }
}

Comics::~Comics() {
  drop(music);
  drop(voice);
  for (ComicsFrame* frame : frames) delete frame;
  delete caption;
}

bool Comics::load(const char* fileName) {
  path = fileName ? fileName : "";
  kavrion::filesystem::fixSlashes(path);
  pugi::xml_document document;
  bool opened = false;
  if (!readDocument(path, document, opened)) {
    // A failed read is reported as a parse failure too, since opened is already true by then.
    kavrion::log(opened ? "%s: failed to parse file '%s'" : "%s: cannot open file '%s'", kFunction,
                 path.c_str());
    return false;
  }
  pugi::xml_node root = document.child("comics");
  if (!root) {
    kavrion::log("%s: no <comics> node in file '%s'", kFunction, path.c_str());
    return false;
  }
  pugi::xml_attribute nameAttribute = root.attribute("name");
  if (!nameAttribute) {
    kavrion::log("%s: no attribute 'name' in <comics> node in file '%s'", kFunction, path.c_str());
    return false;
  }
  name = nameAttribute.value();
  // Music is optional, but a <music> node without its file name fails the whole load.
  if (pugi::xml_node musicNode = root.child("music")) {
    pugi::xml_attribute file = musicNode.attribute("filename");
    if (!file) {
      kavrion::log("%s: no attribute 'filename' in <music> node in file '%s'", kFunction,
                   path.c_str());
      return false;
    }
    String musicPath(file.value());
    kavrion::filesystem::fixSlashes(musicPath);
    // Spawned here but not played before start, so a loaded comics stays silent.
    music = kavrion::sound::spawnInstance(musicPath.c_str(), kavrion::sound::kGroupMusic);
  }
  for (pugi::xml_node node : root.children("frame")) {
    pugi::xml_attribute image = node.attribute("image");
    if (!image) continue;
    pugi::xml_attribute position = node.attribute("camera_position");
    // Text that strtof cannot read gives 0, yet still counts as a position: the frame then starts
    // at (0, 0.5), not at (0, 0) as without the attribute.
    const float x = position ? std::strtof(position.value(), nullptr) : 0.0f;
    // NaN clamps to 0 like any other number outside the picture.
    frames.push_back(
        new ComicsFrame(image.value(), position, std::isnan(x) ? 0.0f : std::clamp(x, 0.0f, 1.0f)));
  }
  // Without frames this returns at once and load still succeeds; start then marks the comics
  // finished.
  showFrame(0);
  return true;
}

void Comics::start() {
  update(0.0f);
  // Nothing to show: the comics is over before it began, and the map follows.
  if (frames.empty()) finished = true;
  if (music) {
    music->volume = 1.0f;
    if (!music->playing) music->play(true, 0.0f);
  }
}

// Null when there are no frames, as current stays 0 then; update, draw and viewOrigin rely on this
// test.
ComicsFrame* Comics::currentFrame() const {
  return current >= 0 && static_cast<size_t>(current) < frames.size() ? frames[size_t(current)]
                                                                      : nullptr;
}

void Comics::showFrame(int32_t index) {
  // Must be cleared before the update at the end of this method: with fade still at 0 that update
  // would otherwise call showFrame again.
  fadingOut = false;
  if (frames.empty()) return;
  // The cast turns a negative index into a huge one, so it also counts as past the last. With 3
  // frames, index 3 sets finished and goes back to 2, keeping current valid.
  if (static_cast<size_t>(index) >= frames.size()) {
    finished = true;
    index = static_cast<int32_t>(frames.size()) - 1;
  }
  current = index;
  const ComicsFrame* frame = frames[size_t(index)];
  if (!finished) {
    kavrion::log("%s: picture %d of %u, '%s'", "orvu::Comics::showFrame", index + 1,
                 static_cast<uint32_t>(frames.size()), frame->title.c_str());
  }
  // The picture "comics/lvl00_1" has the title "lvl00_1", hence the caption "cmx_lvl00_1" and the
  // voice "sound/vo/cmx_lvl00_1.ogg".
  String key("cmx_");
  key.appendString(frame->title);
  if (caption) caption->setTextFromString(kavrion::localization::getString(key.c_str()));
  // The voice of the picture before is cut off here, even when the new one has none.
  drop(voice);
  String voicePath("sound/vo/cmx_");
  voicePath.appendString(frame->title);
  voicePath.append(".ogg");
  if (kavrion::filesystem::exists(voicePath.c_str()))
    voice = kavrion::sound::spawnInstance(voicePath.c_str(), kavrion::sound::kGroupEffects);
  update(0.0f);
}

uint8_t Comics::pictureAlpha() const { return alphaOf(fade, 255.0f); }

void Comics::update(float dt) {
  ComicsFrame* frame = currentFrame();
  if (!frame) return;
  const bool last = static_cast<size_t>(current) + 1 == frames.size();
  if (fadingOut) {
    // Runs down from wherever the fade stands: a skip at 0.4 leaves 0.4 seconds of fade-out.
    fade = std::max(0.0f, fade - dt);
    if (last && music) music->volume = std::clamp(fade, 0.0f, 1.0f);
  } else {
    // Remembered so that the voice starts just in the update that reaches 1, not again after it
    // has ended. A picture skipped during its fade-in never speaks.
    const bool wasIn = fade >= 1.0f;
    fade = std::min(1.0f, fade + dt);
    if (current == 0 && music) music->volume = std::clamp(fade, 0.0f, 1.0f);
    if (!wasIn && fade >= 1.0f && voice && !voice->playing) voice->play(false, 0.0f);
  }
  // A single picture stays opaque throughout, while its caption and band still fade.
  const uint8_t alpha = frames.size() == 1 ? 255 : pictureAlpha();
  frame->sprite.colour = kavrion::video::kWhite;
  frame->sprite.alpha = alpha;
  frame->sprite.update(dt);
  // The camera's own clamp keeps the view on the picture: position 0 shows its left
  // edge at the view's left, 1 its right edge at the view's right.
  frame->camera.clamp = true;
  frame->camera.setPosition(std::clamp(frame->camera.initialPosition.x, 0.0f, 1.0f),
                            frame->camera.initialPosition.y);
  if (caption) caption->setColor(kavrion::video::Color::fromBytes(pictureAlpha(), 255, 255, 255));
  // showFrame has already run an update on the new picture, inputs included, so this one returns
  // without looking at them again.
  if (fadingOut && fade <= 0.0f) {
    showFrame(current + 1);
    return;
  }
  // The skip inputs, each taken when present.
  bool skip = false;
  if (keyboard::hasEvent(keyboard::kKeyEnterReleased)) {
    keyboard::takeEvent(keyboard::kKeyEnterReleased);
    skip = true;
  }
  if (mouse::hasEvent(kLeftButtonReleased)) {
    mouse::takeEvent(kLeftButtonReleased);
    skip = true;
  }
  for (uint32_t pad : {kPadButton0Released, kPadButton7Released}) {
    if (gamepad::hasEvent(pad)) {
      gamepad::takeEvent(pad);
      skip = true;
    }
  }
  // Only sets the direction; fade keeps its value, and skipping again during the fade-out changes
  // nothing.
  if (skip) fadingOut = true;
}

kavrion::Point Comics::viewOrigin() const {
  const ComicsFrame* frame = currentFrame();
  return frame ? frame->camera.getViewOrigin() : kavrion::Point{};
}

void Comics::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  ComicsFrame* frame = currentFrame();
  if (!renderer || !frame) return;
  // A fading picture shows black under it, not the frames before it.
  renderer->fillScreen(kavrion::video::Color(0xFF000000u), nullptr);
  // Without its atlas the frame shows the band and caption on black.
  if (frame->sprite.currentImage()) renderer->drawSprite(frame->sprite);
  const kavrion::Point origin = viewOrigin();
  const kavrion::video::Rectangle view = renderer->getViewRect();
  int32_t textHeight = 0;
  if (caption) {
    // The box follows the view's size, so it is set on each draw, and layout must run before
    // bounds is read for the band.
    caption->setBox(view.width() - 2 * kMarginX, view.height() - 2 * kMarginY);
    caption->layout();
    textHeight = caption->bounds.height();
  }
  const int32_t left = 0, right = ComicsFrame::kPictureWidth;
  // Up to 141 pixels of text fit the normal band, from y 620 to 763. A text 41 high is centred
  // with its top at 620 + 51 = 671; one 200 high moves the band's top to 763 - 200 - 2 = 561.
  if (textHeight <= kBandHeight - 2 * kMarginY) {
    band_ = {left, kBandBottom - kBandHeight, right, kBandBottom};
    if (caption) {
      caption->setPosition(kMarginX + origin.x,
                           kBandBottom - kBandHeight + (kBandHeight - textHeight) / 2 + origin.y);
    }
  } else {
    // A long caption grows the band upward from its bottom line.
    band_ = {left, kBandBottom - textHeight - 2 * kMarginY, right, kBandBottom};
    if (caption) caption->setPosition(kMarginX + origin.x, band_.top + kMarginY);
  }
  // Drawn after the picture and before the text, so it darkens the one and not the other. It shows
  // even without a caption.
  renderer->drawRect(
      band_,
      kavrion::video::Color::fromBytes(alphaOf(fade, kBandAlpha), kBandRed, kBandGreen, kBandBlue),
      true);
  if (caption) renderer->drawText(*caption, 1.0f);
}

}  // namespace orvu
