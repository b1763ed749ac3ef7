#pragma once
// Geometry kept in system memory with a dirty range, so that a driver uploads
// only what changed and the buffers survive a lost device.
#include <cstdint>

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

constexpr uint32_t kCleanFirst = 0xFFFFFFFFu;

class VertexBuffer : public VideoObject {
 public:
  VertexBuffer(uint32_t vertexCount, bool dynamic);
  ~VertexBuffer() override;
  VertexBuffer(const VertexBuffer&) = delete;
  VertexBuffer& operator=(const VertexBuffer&) = delete;

  // Opens the write window at the start for count vertices (clamped to the
  // buffer) and marks [0, count) dirty.
  uint8_t* lock(uint32_t count);
  void unlock();
  // Widens the dirty range by [first, end).
  void markDirty(uint32_t first, uint32_t end);
  bool isDirty() const { return dirtyFirst <= dirtyEnd; }
  void markClean() { dirtyFirst = kCleanFirst, dirtyEnd = 0; }
  uint32_t byteSize() const { return format.vertexCount * format.stride; }

  VertexFormat format;
  uint32_t dirtyFirst = kCleanFirst;
  uint32_t dirtyEnd = 0;
  uint8_t* data;
  uint8_t* writePointer = nullptr;
  uint32_t writeBytes = 0;
};

}  // namespace kavrion::video
