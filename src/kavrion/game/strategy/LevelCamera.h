#pragma once
// The camera of a level larger than the screen, kept as a relative position
// (0..1 of the level size per axis) and turned into the level pixel at the
// screen's top-left corner; everything drawn on the level is offset by it. The
// margins, shared by all cameras, say how far a clamped view may go past the
// level's edges (the game's data loader sets them to 0).
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace kavrion::game::strategy {

struct LevelCamera {
  // Each coordinate clamped to [0, 1]; sets the initial, the current and the
  // target position.
  void setInitialPosition(float x, float y);
  // Each coordinate clamped to [0, 1]; the current position only.
  void setPosition(float x, float y);
  // The level pixel at the screen's top-left corner for the renderer's logical
  // view size (the back buffer's size while that is 0 x 0), clamped to the level
  // and the margins when clamp is set.
  Point getViewOrigin() const;
  void setLevelSize(int32_t width, int32_t height);

  static void setMargins(const Point& nearMargin, const Point& farMargin);
  static Point getNearMargin();  // how far left of and above the level
  static Point getFarMargin();   // how far right of and below it

  Vector2 position;         // current centre, fraction of the level size
  Vector2 target;           // where the level moves the camera to
  Vector2 initialPosition;  // where the level starts
  int32_t levelWidth = 1;   // pixels; the owning level writes these
  int32_t levelHeight = 1;
  bool clamp = true;
};

}  // namespace kavrion::game::strategy
