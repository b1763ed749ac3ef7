// kavrion::video::Sprite: frames, animations with tags and events, placement.
#include "kavrion/video/render2d/Sprite.h"

#include <cmath>

#include "kavrion/core/Log.h"
#include "kavrion/video/Texture.h"

namespace kavrion::video {

namespace {

// Well inside the int64_t range, so the cast below is defined and appendTags can still add its
// pass limit to a clamped value.
constexpr double kPositionLimit = 4611686018427387904.0;  // 2^62

// Truncation toward zero that stays defined for any float.
int64_t truncated(double value) {
  // Only NaN differs from itself; it becomes 0.
  if (!(value == value)) return 0;
  if (value > kPositionLimit) value = kPositionLimit;
  if (value < -kPositionLimit) value = -kPositionLimit;
  return static_cast<int64_t>(value);
}

// Saturates instead of wrapping: 3e9 gives 2147483647.
int32_t truncatedToInt(float value) {
  int64_t t = truncated(value);
  if (t > 2147483647) return 2147483647;
  if (t < -2147483647 - 1) return -2147483647 - 1;
  return static_cast<int32_t>(t);
}

bool isImageOf(const TextureAtlas* atlas, int32_t image) {
  return atlas && image >= 0 && static_cast<uint32_t>(image) < atlas->imageCount;
}

const char* textureName(const TextureAtlas* atlas) {
  const char* name = atlas && atlas->texture ? atlas->texture->getName() : nullptr;
  return name ? name : "";
}

}  // namespace

Sprite::Sprite() = default;

// If the atlas holds no images, setFrame fails and the default indices stay, for which
// currentImage returns null.
Sprite::Sprite(TextureAtlas* atlas) {
  if (atlas) atlases_.push_back(atlas);
  setFrame(0);
}

// Null entries are skipped and take no part in the global numbering. An atlas must not appear
// twice, because releaseAtlases deletes every entry. The caller owns the returned sprite.
Sprite* Sprite::fromAtlases(TextureAtlas* const* atlases, uint32_t n) {
  auto* sprite = new Sprite();
  sprite->atlases_.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    if (atlases[i]) sprite->atlases_.push_back(atlases[i]);
  }
  sprite->setFrame(0);
  return sprite;
}

// The member initialisers have already left an empty sprite, so the assignment finds nothing to
// release.
Sprite::Sprite(Sprite&& other) noexcept { *this = std::move(other); }

Sprite& Sprite::operator=(Sprite&& other) noexcept {
  if (this == &other) return *this;
  // Has to come before the copies: it clears animation, which would otherwise wipe the pointer
  // just taken over. It also empties the list, so the swap below leaves the source without
  // atlases.
  releaseAtlases();
  Object2D::operator=(other);
  flags = other.flags, colour = other.colour, alpha = other.alpha;
  pivotX = other.pivotX, pivotY = other.pivotY, scaleX = other.scaleX, scaleY = other.scaleY;
  rotation = other.rotation, positionX = other.positionX, positionY = other.positionY;
  textureOffsetU = other.textureOffsetU, textureOffsetV = other.textureOffsetV;
  atlasIndex = other.atlasIndex, frame = other.frame, animation = other.animation;
  time = other.time, duration = other.duration, loop = other.loop;
  for (uint32_t i = 0; i < limits::kMaxSpriteEvents; ++i) events[i] = other.events[i];
  atlases_.swap(other.atlases_);
  other.animation = nullptr;
  return *this;
}

Sprite::~Sprite() { releaseAtlases(); }

void Sprite::releaseAtlases() {
  for (TextureAtlas* atlas : atlases_) delete atlas;
  atlases_.clear();
  // The pointer was found in one of the atlases just deleted.
  animation = nullptr;
}

// Walks the atlases and subtracts each image count. With atlases of 4 and 6 images, global 7
// becomes image 3 of atlas 1, and getFrame adds the 4 back.
bool Sprite::setFrame(uint32_t global) {
  for (uint32_t i = 0; i < atlases_.size(); ++i) {
    if (global < atlases_[i]->imageCount) {
      animation = nullptr;
      atlasIndex = i;
      frame = global;
      return true;
    }
    global -= atlases_[i]->imageCount;
  }
  return false;
}

uint32_t Sprite::getFrame() const {
  uint32_t before = 0;
  for (uint32_t i = 0; i < atlasIndex && i < atlases_.size(); ++i) before += atlases_[i]->imageCount;
  return before + frame;
}

// A running animation goes on, so the next update may replace the image chosen here.
bool Sprite::setAtlasFrame(uint32_t atlas, uint32_t image) {
  if (atlas >= atlases_.size() || image >= atlases_[atlas]->imageCount) return false;
  atlasIndex = atlas;
  frame = image;
  return true;
}

bool Sprite::playAnimation(const char* name, float speed, bool repeat) {
  if (atlases_.empty()) return false;
  for (uint32_t i = 0; i < atlases_.size(); ++i) {
    const TextureAtlas::Animation* found = atlases_[i]->findAnimation(name);
    if (!found) continue;
    atlasIndex = i;
    animation = found;
    // Shows the first entry at once instead of waiting for the next update. An entry that names no
    // image leaves frame as it is.
    if (found->framesCount > 0 && isImageOf(atlases_[i], found->frames()[0])) {
      frame = static_cast<uint32_t>(found->frames()[0]);
    }
    time = 0.0f;
    // 12 frames at 24 per second and speed 2 last 0.25 seconds. A zero rate or speed gives a value
    // that is not finite, which update catches.
    duration = (static_cast<float>(found->framesCount) / found->fps) / speed;
    loop = repeat;
    return true;
  }
  log("%s: animation '%s' not found in sprite '%s'", "kavrion::video::Sprite::playAnimation",
      name ? name : "", textureName(atlases_[0]));
  return false;
}

void Sprite::stopAnimation() { animation = nullptr; }

void Sprite::showEntry(uint32_t index) {
  if (!animation || index >= animation->framesCount) return;
  int32_t image = animation->frames()[index];
  if (atlasIndex < atlases_.size() && isImageOf(atlases_[atlasIndex], image)) {
    frame = static_cast<uint32_t>(image);
  }
}

// Uses the duration set by playAnimation and overwrites events from index 0, so callers must read
// them before the next update.
int32_t Sprite::update(float dt) {
  if (!animation) return 0;
  uint32_t n = animation->framesCount;
  // A pass of no length (no frames, a frame rate or speed of 0 or less) would
  // never advance or never end: show the first entry and stop.
  if (n == 0 || !(duration > 0.0f) || !std::isfinite(duration)) {
    showEntry(0);
    animation = nullptr;
    return 0;
  }
  time = time + dt;
  if (time >= duration && !loop) {
    // The finishing update reports this event alone, without tags. The event takes the animation
    // pointer before it is cleared below.
    events[0] = {kSpriteEventFinished, animation, 0};
    showEntry(n - 1);
    animation = nullptr;
    return 1;
  }
  // Runs before the wrap, because it derives the previous position from time - dt and needs a time
  // that may lie past the duration.
  int32_t count = appendTags(dt, n);
  // fmod equals repeated subtraction of the duration, without a loop per pass.
  if (time >= duration) time = std::fmod(time, duration);
  // With 10 entries over 0.5 seconds, time 0.23 gives 4.6 and so entry 4. The clamps cover a
  // negative dt and rounding up to n.
  int64_t position = truncated(time * static_cast<float>(n) / duration);
  if (position < 0) position = 0;
  if (position > static_cast<int64_t>(n) - 1) position = n - 1;
  showEntry(static_cast<uint32_t>(position));
  return count;
}

// Tags of the positions the animation moved past in this update, in position
// and then tag order. Within kMaxSpriteEvents passes every tag that can fire has
// fired that often, so the walk stops there even for a huge dt.
int32_t Sprite::appendTags(float dt, uint32_t n) {
  if (animation->tagsCount == 0) return 0;
  int64_t from = truncated((time - dt) * static_cast<float>(n) / duration);
  int64_t to = truncated(time * static_cast<float>(n) / duration);
  int64_t last = from + static_cast<int64_t>(n) * limits::kMaxSpriteEvents;
  if (to > last) to = last;
  int32_t count = 0;
  const int32_t* tags = animation->tags();
  // The range is half open, so the entry now showing fires only once it is left. With 4 entries
  // over 1 second, dt 0.5 and time 1.25, it runs from 3 to 5 and visits entries 3 and 0.
  for (int64_t p = from; p < to; ++p) {
    // The second modulo brings a negative position back into 0 to n - 1.
    int64_t entry = ((p % n) + n) % n;
    for (uint32_t t = 0; t < animation->tagsCount; ++t) {
      if (tags[t] != entry) continue;
      if (count == static_cast<int32_t>(limits::kMaxSpriteEvents)) return count;
      events[count++] = {kSpriteEventTag, animation, tags[t]};
    }
  }
  return count;
}

// Truncates and clamps: 0.5 is stored as 127, which getAlpha returns as about 0.498. NaN becomes
// 0.
void Sprite::setAlpha(float opacity) {
  float scaled = opacity * 255.0f;
  int64_t a = truncated(scaled);
  alpha = static_cast<uint8_t>(a < 0 ? 0 : (a > 255 ? 255 : a));
}

float Sprite::getAlpha() const { return alpha / 255.0f; }

Matrix3 Sprite::getTransform() const {
  Matrix3 m;
  Vector2 scale, translation;
  scale.x = scaleX, scale.y = scaleY;
  translation.x = static_cast<float>(positionX), translation.y = static_cast<float>(positionY);
  m.setTransform(scale, rotation, translation);
  // Moves the translation so that the pivot lands on the position. With pivot (10, 0), scale 2, no
  // rotation and position (100, 50), the x translation becomes 80, and the pivot maps to 20 + 80 =
  // 100. The mirror flags are not applied here.
  if (pivotX != 0 || pivotY != 0) {
    float px = static_cast<float>(pivotX), py = static_cast<float>(pivotY);
    m.m[2][0] -= px * m.m[0][0] + py * m.m[1][0];
    m.m[2][1] -= px * m.m[0][1] + py * m.m[1][1];
  }
  return m;
}

Point Sprite::screenToLocal(const Point& view) const {
  Matrix3 inverse = getTransform();
  inverse.invert();  // a singular transform stays as it is
  Vector2 p;
  p.x = static_cast<float>(view.x), p.y = static_cast<float>(view.y);
  Vector2 local = inverse.transform(p);
  Point out;
  // Truncation is toward zero, so local -0.5 and 0.5 both become 0.
  out.x = truncatedToInt(local.x);
  out.y = truncatedToInt(local.y);
  return out;
}

bool Sprite::hitTest(const Point& view) const {
  const TextureAtlasImage* image = currentImage();
  if (!image) return false;
  Point q = screenToLocal(view);
  // The stored pixels start at the image's offset inside its logical rectangle. The 64-bit
  // subtraction cannot overflow at the saturated ends of screenToLocal.
  int64_t x = static_cast<int64_t>(q.x) - image->offsetX;
  int64_t y = static_cast<int64_t>(q.y) - image->offsetY;
  return x >= 0 && x <= image->x2 - image->x1 && y >= 0 && y <= image->y2 - image->y1;
}

TextureAtlas* Sprite::currentAtlas() const {
  return atlasIndex < atlases_.size() ? atlases_[atlasIndex] : nullptr;
}

// The indices are public fields, so they are checked on each call instead of being relied on.
const TextureAtlasImage* Sprite::currentImage() const {
  TextureAtlas* atlas = currentAtlas();
  if (!atlas || !atlas->images || frame >= atlas->imageCount) return nullptr;
  return &atlas->images[frame];
}

}  // namespace kavrion::video
