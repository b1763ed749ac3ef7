// LevelCamera: the relative camera position and the view origin it gives.
#include "kavrion/game/strategy/LevelCamera.h"

#include "kavrion/video/ViewConversion.h"

namespace kavrion::game::strategy {
namespace {

Point g_nearMargin;
Point g_farMargin;

float unit(float v) {
  if (!(v > 0.0f)) return 0.0f;  // NaN too
  return v < 1.0f ? v : 1.0f;
}

// The pixel of a relative position, truncated; NaN cannot come here (positions are
// clamped), but a huge level might leave the int32 range.
int32_t pixelOf(int32_t size, float fraction) {
  float v = static_cast<float>(size) * fraction;
  if (v >= 2147483520.0f) return INT32_MAX;
  if (v <= -2147483520.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int32_t clampAxis(int32_t v, int32_t nearMargin, int32_t limit) {
  if (v < -nearMargin) return -nearMargin;
  if (v > limit) return limit;
  return v;
}

}  // namespace

void LevelCamera::setInitialPosition(float x, float y) {
  initialPosition = Vector2{unit(x), unit(y)};
  position = initialPosition;
  target = initialPosition;
}

void LevelCamera::setPosition(float x, float y) { position = Vector2{unit(x), unit(y)}; }

Point LevelCamera::getViewOrigin() const {
  int32_t w = 0, h = 0;
  video::getViewSize(w, h);
  Point origin{pixelOf(levelWidth, position.x) - w / 2, pixelOf(levelHeight, position.y) - h / 2};
  if (!clamp) return origin;
  origin.x = clampAxis(origin.x, g_nearMargin.x, levelWidth + g_farMargin.x - w);
  origin.y = clampAxis(origin.y, g_nearMargin.y, levelHeight + g_farMargin.y - h);
  return origin;
}

void LevelCamera::setLevelSize(int32_t width, int32_t height) {
  levelWidth = width;
  levelHeight = height;
}

void LevelCamera::setMargins(const Point& nearMargin, const Point& farMargin) {
  g_nearMargin = nearMargin;
  g_farMargin = farMargin;
}

Point LevelCamera::getNearMargin() { return g_nearMargin; }

Point LevelCamera::getFarMargin() { return g_farMargin; }

}  // namespace kavrion::game::strategy
