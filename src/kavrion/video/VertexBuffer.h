#pragma once
// Geometry kept in system memory with a dirty range, so that a driver uploads
// only what changed and the buffers survive a lost device.
#include <cstdint>

#include "kavrion/video/BufferMemory.h"
#include "kavrion/video/VideoObject.h"

namespace kavrion::video {

enum VertexFlags : uint32_t {
  kVertexPosition = 1u << 0,  // 3 floats
  kVertexNormal = 1u << 1,
  kVertexDiffuse = 1u << 2,   // uint32 0xAARRGGBB
  kVertexSpecular = 1u << 3,
  kVertexBlendWeights = 1u << 4,
  kVertexTexCoordShift = 5,   // bits 5-7: number of 2-float texture-coordinate sets
  kVertexTexCoordMask = 7u << 5,
};

// Position, colour, one texture-coordinate set: the vertex every buffer holds.
constexpr uint32_t kStandardVertexFlags = 0x25;
constexpr uint32_t kStandardVertexStride = 24;

struct VertexFormat {
  uint32_t vertexCount;
  uint32_t stride;
  uint32_t flags;
  uint8_t dynamic;
  uint32_t offsets[8];  // slot 0 position, 2 colour, 5 first texture coordinates
};

class VertexBuffer : public VideoObject, public BufferMemory<uint8_t> {
 public:
  VertexBuffer(uint32_t vertexCount, bool dynamic);
  ~VertexBuffer() override;

  // Opens the write window at the start for count vertices (clamped to the
  // buffer) and marks [0, count) dirty.
  uint8_t* lock(uint32_t count) { return openWindow(count, format.vertexCount, format.stride); }
  uint32_t byteSize() const { return format.vertexCount * format.stride; }

  VertexFormat format;
};

}  // namespace kavrion::video
