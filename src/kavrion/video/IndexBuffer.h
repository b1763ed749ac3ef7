#pragma once
// 16-bit indices kept in system memory with a dirty range, like VertexBuffer.
#include <cstdint>

#include "kavrion/video/BufferMemory.h"
#include "kavrion/video/VideoObject.h"

namespace kavrion::video {

class IndexBuffer : public VideoObject, public BufferMemory<uint16_t> {
 public:
  explicit IndexBuffer(uint32_t indexCount);
  ~IndexBuffer() override;

  // Opens the write window at the start for count indices (clamped to the
  // buffer) and marks [0, count) dirty.
  uint16_t* lock(uint32_t count) { return openWindow(count, indexCount, sizeof(uint16_t)); }

  uint32_t indexCount;
  uint8_t dynamic = 0;
};

}  // namespace kavrion::video
