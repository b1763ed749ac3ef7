// Index buffers: the system-memory copy of 16-bit indices.
#include "kavrion/video/IndexBuffer.h"

namespace kavrion::video {

IndexBuffer::IndexBuffer(uint32_t indexCount) : BufferMemory(indexCount), indexCount(indexCount) {}

IndexBuffer::~IndexBuffer() = default;

}  // namespace kavrion::video
