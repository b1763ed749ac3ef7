// The orthographic camera of the 2D renderers.
#include "kavrion/video/render2d/Camera.h"

#include <cmath>

namespace kavrion::video {

namespace {

constexpr float kEpsilon = 1.1920929e-7f;

Vector4 minus(const Vector4& a, const Vector4& b) {
  Vector4 r;
  r.x = a.x - b.x;
  r.y = a.y - b.y;
  r.z = a.z - b.z;
  // The difference of two points is a direction, so w is 0.
  r.w = 0.0f;
  return r;
}

// A vector too short to have a direction becomes (0, 0, 1).
Vector4 normalized(const Vector4& v) {
  float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  Vector4 r;
  if (length <= kEpsilon) {
    r.z = 1.0f;
    return r;
  }
  r.x = v.x / length;
  r.y = v.y / length;
  r.z = v.z / length;
  r.w = v.w;
  return r;
}

void setRow(Matrix4& m, int row, const Vector4& v) {
  m.at(row, 0) = v.x;
  m.at(row, 1) = v.y;
  m.at(row, 2) = v.z;
}

}  // namespace

// The 1 has to be stored after reset, which zeroes the projection, because update does not write
// that entry. A width and height of 1 keep update's divisions defined until a renderer sets the
// real size.
Camera::Camera() {
  reset();
  width = height = 1;
  projection.m[15] = 1.0f;
}

// Leaves near and far equal, so a depth range must be set before update divides by their
// difference. The target is placed one forward row from the eye, which gives a view direction of
// (0, 0, 1).
void Camera::reset() {
  zNear = zFar = 0.0f;
  world = view = Matrix4::identity();
  projection = viewProjection = viewProjectionTransposed = Matrix4::zero();
  eye = Vector4();
  eye.x = world.at(3, 0);
  eye.y = world.at(3, 1);
  eye.z = world.at(3, 2);
  target = eye;
  target.x += world.at(2, 0);
  target.y += world.at(2, 1);
  target.z += world.at(2, 2);
}

// Scales the screen to -1..1 around the eye: at width 800, x 400 right of the centre gives 400 * 2
// / 800 = 1. The negative y scale makes y grow downwards, and depth becomes (z - near) / (far -
// near), 0 at near and 1 at far.
void Camera::update() {
  projection.m[0] = 2.0f / static_cast<float>(width);
  projection.m[5] = -2.0f / static_cast<float>(height);
  projection.m[10] = 1.0f / (zFar - zNear);
  projection.m[14] = zNear / (zNear - zFar);
  Vector4 up;
  up.y = 1.0f;
  lookAt(eye, target, up);
  updateMatrices();
}

// The second cross product makes the up row perpendicular to forward even when the given up is
// not. If up is parallel to forward, right has no length and normalized replaces it with (0, 0,
// 1).
void Camera::lookAt(const Vector4& eyePoint, const Vector4& targetPoint, const Vector4& up) {
  Vector4 forward = minus(targetPoint, eyePoint);
  Vector4 right = Vector4::cross(up, forward);
  Vector4 newUp = Vector4::cross(forward, right);
  setRow(world, 0, normalized(right));
  setRow(world, 1, normalized(newUp));
  setRow(world, 2, normalized(forward));
  setRow(world, 3, eyePoint);
}

// Reads both world and projection, so it must follow any change to either. The inversion and the
// transposition work in place, hence the copies made first.
void Camera::updateMatrices() {
  view = world;
  Matrix4::invert(view);
  viewProjection = Matrix4::multiply(view, projection);
  viewProjectionTransposed = viewProjection;
  Matrix4::transpose(viewProjectionTransposed);
}

}  // namespace kavrion::video
