// Index buffers: the system-memory copy and its dirty range.
#include "kavrion/video/IndexBuffer.h"

#include <algorithm>

namespace kavrion::video {

IndexBuffer::IndexBuffer(uint32_t indexCount)
    : indexCount(indexCount), data(new uint16_t[indexCount]) {}

IndexBuffer::~IndexBuffer() { delete[] data; }

uint16_t* IndexBuffer::lock(uint32_t count) {
  count = std::min(count, indexCount);
  writePointer = data;
  writeBytes = count * 2;
  markDirty(0, count);
  return writePointer;
}

void IndexBuffer::unlock() {
  writePointer = nullptr;
  writeBytes = 0;
}

void IndexBuffer::markDirty(uint32_t first, uint32_t end) {
  dirtyFirst = std::min(dirtyFirst, first);
  dirtyEnd = std::max(dirtyEnd, end);
}

}  // namespace kavrion::video
