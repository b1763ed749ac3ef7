#pragma once
// 16-bit indices kept in system memory with a dirty range, like VertexBuffer.
#include <cstdint>

#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/VideoObject.h"

namespace kavrion::video {

class IndexBuffer : public VideoObject {
 public:
  explicit IndexBuffer(uint32_t indexCount);
  ~IndexBuffer() override;
  IndexBuffer(const IndexBuffer&) = delete;
  IndexBuffer& operator=(const IndexBuffer&) = delete;

  // Opens the write window at the start for count indices (clamped to the
  // buffer) and marks [0, count) dirty.
  uint16_t* lock(uint32_t count);
  void unlock();
  void markDirty(uint32_t first, uint32_t end);
  bool isDirty() const { return dirtyFirst <= dirtyEnd; }
  void markClean() { dirtyFirst = kCleanFirst, dirtyEnd = 0; }

  uint32_t indexCount;
  uint8_t dynamic = 0;
  uint32_t dirtyFirst = kCleanFirst;
  uint32_t dirtyEnd = 0;
  uint16_t* data;
  uint16_t* writePointer = nullptr;
  uint32_t writeBytes = 0;
};

}  // namespace kavrion::video
