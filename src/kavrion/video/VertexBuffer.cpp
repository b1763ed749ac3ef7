// Vertex buffers: the system-memory copy and its dirty range.
#include "kavrion/video/VertexBuffer.h"

#include <algorithm>

namespace kavrion::video {

VertexBuffer::VertexBuffer(uint32_t vertexCount, bool dynamic)
    : format{vertexCount, kStandardVertexStride, kStandardVertexFlags,
             static_cast<uint8_t>(dynamic ? 1 : 0), {0, 0, 12, 0, 0, 16, 0, 0}},
      data(new uint8_t[static_cast<size_t>(vertexCount) * kStandardVertexStride]) {}

VertexBuffer::~VertexBuffer() { delete[] data; }

uint8_t* VertexBuffer::lock(uint32_t count) {
  count = std::min(count, format.vertexCount);
  writePointer = data;
  writeBytes = count * format.stride;
  markDirty(0, count);
  return writePointer;
}

void VertexBuffer::unlock() {
  writePointer = nullptr;
  writeBytes = 0;
}

void VertexBuffer::markDirty(uint32_t first, uint32_t end) {
  dirtyFirst = std::min(dirtyFirst, first);
  dirtyEnd = std::max(dirtyEnd, end);
}

}  // namespace kavrion::video
