#pragma once
// A sprite: one image of its atlases at a time, placed by a position, a pivot, a
// scale and a rotation, playing the atlases' named animations. Owners update it
// once a frame with the frame time and read the events that update produced.
// Main thread only.
#include <cstdint>
#include <vector>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Matrix3.h"
#include "kavrion/video/Color.h"
#include "kavrion/video/render2d/Object2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::video {

enum SpriteEventKind : int32_t {
  kSpriteEventFinished = 0,
  kSpriteEventTag = 1,
};

struct SpriteEvent {
  int32_t kind;  // SpriteEventKind
  const TextureAtlas::Animation* animation;
  int32_t position;  // the tag value passed (tag events only)
};

enum SpriteFlags : int32_t {
  kSpriteMirrorX = 1,
  kSpriteMirrorY = 2,
};

class Sprite : public Object2D {
 public:
  // No atlases: shows nothing and plays nothing.
  Sprite();
  // Owns the atlas (null gives a sprite without atlases); shows global frame 0.
  explicit Sprite(TextureAtlas* atlas);
  // Owns the n atlases, whose order numbers the global frames.
  static Sprite* fromAtlases(TextureAtlas* const* atlases, uint32_t n);
  // Ownership moves with the sprite; the source is left without atlases.
  Sprite(Sprite&& other) noexcept;
  Sprite& operator=(Sprite&& other) noexcept;
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;
  ~Sprite() override;

  // Selects the image by global number and stops the animation; false and no
  // change past the last image.
  bool setFrame(uint32_t frame);
  uint32_t getFrame() const;
  // Selects an image without touching the animation; false when out of range.
  bool setAtlasFrame(uint32_t atlas, uint32_t image);
  // Starts the first animation of that name (case-sensitive) in atlas order; the
  // speed multiplies its frame rate. False (logged when atlases exist) and no
  // change when no atlas has it.
  bool playAnimation(const char* name, float speed, bool loop);
  void stopAnimation();
  // Advances the animation by dt seconds; returns the number of events written
  // to events (at most kMaxSpriteEvents; further ones are dropped).
  int32_t update(float dt);

  void setAlpha(float opacity);
  float getAlpha() const;

  // Frame space (the current image's logical rectangle) to view coordinates.
  Matrix3 getTransform() const;
  Point screenToLocal(const Point& view) const;
  // The point lies on the current image's stored pixels (edges included).
  bool hitTest(const Point& view) const;

  // The atlas and image shown; null when the sprite shows none.
  TextureAtlas* currentAtlas() const;
  const TextureAtlasImage* currentImage() const;
  const std::vector<TextureAtlas*>& getAtlases() const { return atlases_; }

  int32_t flags = 0;        // SpriteFlags
  Color colour = kWhite;    // tint; its alpha byte is the strength of the tint
  uint8_t alpha = 255;      // opacity
  int32_t pivotX = 0;       // frame-space point that lands on the position
  int32_t pivotY = 0;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float rotation = 0.0f;    // radians, clockwise on the screen
  int32_t positionX = 0;    // view position of the pivot
  int32_t positionY = 0;
  float textureOffsetU = 0.0f;  // scrolls the image's texture coordinates
  float textureOffsetV = 0.0f;

  uint32_t atlasIndex = 0;
  uint32_t frame = 0;
  const TextureAtlas::Animation* animation = nullptr;  // none when idle
  float time = 0.0f;      // seconds into the current pass
  float duration = 0.0f;  // seconds of one pass
  bool loop = false;
  SpriteEvent events[limits::kMaxSpriteEvents] = {};

 private:
  // Shows frame entry index of the running animation when it names an image of
  // the current atlas; otherwise the image stays.
  void showEntry(uint32_t index);
  int32_t appendTags(float dt, uint32_t n);
  void releaseAtlases();

  std::vector<TextureAtlas*> atlases_;
};

}  // namespace kavrion::video
