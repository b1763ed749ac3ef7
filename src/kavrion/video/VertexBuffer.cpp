// Vertex buffers: the system-memory copy in the standard vertex format.
#include "kavrion/video/VertexBuffer.h"

namespace kavrion::video {

VertexBuffer::VertexBuffer(uint32_t vertexCount, bool dynamic)
    : BufferMemory(static_cast<size_t>(vertexCount) * kStandardVertexStride),
      format{vertexCount, kStandardVertexStride, kStandardVertexFlags,
             static_cast<uint8_t>(dynamic ? 1 : 0), {0, 0, 12, 0, 0, 16, 0, 0}} {}

VertexBuffer::~VertexBuffer() = default;

}  // namespace kavrion::video
