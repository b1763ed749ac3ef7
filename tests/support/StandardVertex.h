#pragma once
// The engine's standard vertex as the tests read it back from or write it into
// vertex buffers: position, colour, one texture coordinate pair.
#include <cstdint>

#include "kavrion/video/VertexBuffer.h"

namespace kavrion::video::test {

struct StandardVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(StandardVertex) == kStandardVertexStride, "the standard vertex");

}  // namespace kavrion::video::test
