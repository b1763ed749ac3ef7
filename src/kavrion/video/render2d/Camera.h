#pragma once
// The orthographic camera each 2D renderer embeds. y grows downwards on screen:
// the renderers put eye and target at the centre of the screen, at depths near
// and far.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/video/Matrix4.h"

namespace kavrion::video {

class Camera {
 public:
  Camera();

  void reset();
  // Projection from near, far, width and height; then the world matrix from eye and
  // target, and the derived matrices.
  void update();
  // World rows: right, up, forward, eye position; the fourth column is kept.
  void lookAt(const Vector4& eye, const Vector4& target, const Vector4& up);
  // view = inverse of world (world itself when singular), viewProjection and its
  // transpose.
  void updateMatrices();

  // The depth range ("near" and "far" are macros in the Windows headers).
  float zNear;
  float zFar;
  Matrix4 world;
  Matrix4 view;
  Matrix4 projection;
  Matrix4 viewProjection;
  Matrix4 viewProjectionTransposed;
  Vector4 eye;
  Vector4 target;
  uint32_t width;
  uint32_t height;
};

}  // namespace kavrion::video
