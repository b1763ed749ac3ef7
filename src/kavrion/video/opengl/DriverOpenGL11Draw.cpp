// The OpenGL drivers' draws from the engine buffers' memory copies. Vertex
// colours are 0xAARRGGBB words but GL reads R, G, B, A bytes, so a draw with
// colours goes vertex by vertex; the others use client arrays. A draw that would
// read past its buffers draws nothing.
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/video/IndexBuffer.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/opengl/DriverOpenGL11.h"
#include "kavrion/video/opengl/GLTables.h"

namespace kavrion::video {

namespace {

constexpr uint32_t kSlotPosition = 0, kSlotNormal = 1, kSlotColour = 2, kSlotTexCoords = 5;
constexpr uint32_t kMaxTexCoordSets = 3;  // slots 5 to 7

// The vertices a primitive count needs: 5 strip triangles take 7, 5 list triangles take 15. The
// sum is done in 64 bits because three times a large 32-bit count would wrap to a small number and
// pass the range checks. An unknown type gives 0, which callers treat as nothing to draw.
uint64_t verticesFor(PrimitiveType type, uint32_t count) {
  uint64_t n = count;
  switch (type) {
    case kPointList: return n;
    case kLineList: return 2 * n;
    case kLineStrip: return n + 1;
    case kTriangleList: return 3 * n;
    case kTriangleStrip:
    case kTriangleFan: return n + 2;
    default: return 0;
  }
}

// Clamped to three because the offset arrays have slots for no more; a format that claims more
// uses its first three.
uint32_t setsOf(uint32_t flags) {
  uint32_t sets = (flags & kVertexTexCoordMask) >> kVertexTexCoordShift;
  return sets < kMaxTexCoordSets ? sets : kMaxTexCoordSets;
}

// The places of a caller's vertex components, packed in flag order.
void packedOffsets(uint32_t flags, uint32_t offsets[8]) {
  std::memset(offsets, 0, 8 * sizeof offsets[0]);
  // The position takes the first 12 bytes. With a normal and a diffuse colour, the normal is at
  // 12, the colour at 24 and the coordinate sets at 28, 36 and 44. An absent component keeps
  // offset 0, the position's, so readers must test the flags before using an offset.
  uint32_t at = 12;
  if (flags & kVertexNormal) offsets[kSlotNormal] = at, at += 12;
  if (flags & kVertexDiffuse) offsets[kSlotColour] = at, at += 4;
  if (flags & kVertexSpecular) offsets[3] = at, at += 4;
  if (flags & kVertexBlendWeights) offsets[4] = at, at += 16;
  for (uint32_t set = 0; set < kMaxTexCoordSets; ++set) offsets[kSlotTexCoords + set] = at + 8 * set;
}

const GLfloat* floats(const uint8_t* vertex, uint32_t offset) {
  return reinterpret_cast<const GLfloat*>(vertex + offset);
}

// end is one past the last element read, so reading exactly up to the size passes: start 10 plus 6
// vertices fits a buffer of 16. Returns true, after logging, when the draw must be dropped.
bool tooFar(const char* where, uint64_t end, uint64_t size) {
  if (end <= size) return false;
  kavrion::log("%s: the draw reads %llu elements of %llu", where, static_cast<unsigned long long>(end),
               static_cast<unsigned long long>(size));
  return true;
}

}  // namespace

uint32_t DriverOpenGL11::texCoordSets(uint32_t flags) const { return setsOf(flags); }

void DriverOpenGL11::sendTexCoords(const uint8_t* vertex, uint32_t flags, const uint32_t* offsets) {
  if (setsOf(flags) > 0) gl.glTexCoord2fv(floats(vertex, offsets[kSlotTexCoords]));
}

bool DriverOpenGL11::needsImmediate(uint32_t flags) const { return (flags & kVertexDiffuse) != 0; }

// Must run between glBegin and glEnd. glVertex3fv emits the vertex with the current normal, colour
// and coordinates, so the position has to go last; sent earlier, it would take the previous
// vertex's attributes.
void DriverOpenGL11::sendVertex(const uint8_t* vertex, uint32_t flags, const uint32_t* offsets) {
  if (flags & kVertexNormal) gl.glNormal3fv(floats(vertex, offsets[kSlotNormal]));
  if (flags & kVertexDiffuse) {
    uint32_t colour;
    std::memcpy(&colour, vertex + offsets[kSlotColour], sizeof colour);
    // Reorders the word into the bytes GL reads: 0xFF102030 is sent as 0x10, 0x20, 0x30, 0xFF.
    const GLubyte rgba[4] = {static_cast<GLubyte>(colour >> 16), static_cast<GLubyte>(colour >> 8),
                             static_cast<GLubyte>(colour), static_cast<GLubyte>(colour >> 24)};
    gl.glColor4ubv(rgba);
  }
  sendTexCoords(vertex, flags, offsets);
  gl.glVertex3fv(floats(vertex, offsets[kSlotPosition]));
}

void DriverOpenGL11::drawImmediate(const uint8_t* data, uint32_t flags, const uint32_t* offsets,
                                   uint32_t stride, uint32_t mode, uint32_t first, uint32_t n) {
  gl.glBegin(glPrimitiveType(mode));
  // The cast widens the product to size_t, so a large vertex number times the stride does not wrap
  // at 32 bits in a 64-bit build.
  for (uint32_t i = 0; i < n; ++i) sendVertex(data + static_cast<size_t>(first + i) * stride, flags, offsets);
  gl.glEnd();
}

void DriverOpenGL11::drawImmediateIndexed(const VertexBuffer& buffer, const uint16_t* indices,
                                          uint32_t mode, uint32_t minIndex, uint32_t n) {
  const VertexFormat& f = buffer.format;
  gl.glBegin(glPrimitiveType(mode));
  for (uint32_t k = 0; k < n; ++k) {
    // minIndex is added to each index as a base: index 5 with a minIndex of 100 reads vertex 105.
    sendVertex(buffer.data + static_cast<size_t>(indices[k] + minIndex) * f.stride, f.flags, f.offsets);
  }
  gl.glEnd();
}

void DriverOpenGL11::setClientArrays(const uint8_t* data, uint32_t flags, const uint32_t* offsets,
                                     uint32_t stride) {
  // GL only records these pointers and reads the memory in the draw call, so the data must stay
  // valid until then. They point at vertex 0; glDrawArrays applies the first vertex itself.
  gl.glEnableClientState(GL_VERTEX_ARRAY);
  gl.glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(stride), data + offsets[kSlotPosition]);
  if (flags & kVertexNormal) {
    gl.glEnableClientState(GL_NORMAL_ARRAY);
    gl.glNormalPointer(GL_FLOAT, static_cast<GLsizei>(stride), data + offsets[kSlotNormal]);
  }
  if (setsOf(flags) > 0) {
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(stride), data + offsets[kSlotTexCoords]);
  }
}

// Takes the same flags as setClientArrays. An array left enabled would make a later draw read
// through an old pointer.
void DriverOpenGL11::clearClientArrays(uint32_t flags) {
  gl.glDisableClientState(GL_VERTEX_ARRAY);
  if (flags & kVertexNormal) gl.glDisableClientState(GL_NORMAL_ARRAY);
  if (setsOf(flags) > 0) gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void DriverOpenGL11::drawArrays(const uint8_t* data, uint32_t flags, const uint32_t* offsets,
                                uint32_t stride, uint32_t mode, uint32_t first, uint32_t n) {
  setClientArrays(data, flags, offsets, stride);
  gl.glDrawArrays(glPrimitiveType(mode), static_cast<GLint>(first), static_cast<GLsizei>(n));
  clearClientArrays(flags);
}

void DriverOpenGL11::drawPrimitives(PrimitiveType type, uint32_t startVertex, uint32_t count) {
  if (!vertexBuffer_ || count == 0) return;
  const VertexFormat& f = vertexBuffer_->format;
  uint64_t n = verticesFor(type, count);
  // n is 64 bits wide, so the sum with startVertex cannot wrap past the check. The narrowing below
  // loses nothing, since n is by then at most the buffer's vertex count.
  if (n == 0 || tooFar("kavrion::video::DriverOpenGL11::drawPrimitives", startVertex + n, f.vertexCount)) {
    return;
  }
  uint32_t vertices = static_cast<uint32_t>(n);
  if (needsImmediate(f.flags)) {
    drawImmediate(vertexBuffer_->data, f.flags, f.offsets, f.stride, type, startVertex, vertices);
  } else {
    drawArrays(vertexBuffer_->data, f.flags, f.offsets, f.stride, type, startVertex, vertices);
  }
}

// The caller's vertex count is ignored; the range is measured from the indices themselves, so a
// wrong count cannot let a read past the vertex buffer through.
void DriverOpenGL11::drawIndexedPrimitives(PrimitiveType type, uint32_t minIndex, uint32_t,
                                           uint32_t startIndex, uint32_t count) {
  if (!vertexBuffer_ || !indexBuffer_ || count == 0) return;
  const char* where = "kavrion::video::DriverOpenGL11::drawIndexedPrimitives";
  uint64_t n = verticesFor(type, count);
  if (n == 0 || tooFar(where, startIndex + n, indexBuffer_->indexCount)) return;
  const uint16_t* indices = indexBuffer_->data + startIndex;
  // The starting values are the extremes of a 16-bit index, reversed, so the first index replaces
  // both or equals them. n is at least 1 here.
  uint32_t lowest = 0xFFFF, highest = 0;
  for (uint64_t k = 0; k < n; ++k) {
    lowest = indices[k] < lowest ? indices[k] : lowest;
    highest = indices[k] > highest ? indices[k] : highest;
  }
  // With a highest index of 23 and a minIndex of 100 the draw reads up to vertex 123, so the
  // buffer needs 124 vertices.
  if (tooFar(where, static_cast<uint64_t>(highest) + minIndex + 1, vertexBuffer_->format.vertexCount)) return;
  drawIndexedRange(type, minIndex, lowest, highest, indices, static_cast<uint32_t>(n));
}

// The lowest and highest index are there for overrides that draw by range; sending vertex by
// vertex needs neither.
void DriverOpenGL11::drawIndexedRange(PrimitiveType type, uint32_t minIndex, uint32_t, uint32_t,
                                      const uint16_t* indices, uint32_t n) {
  drawImmediateIndexed(*vertexBuffer_, indices, type, minIndex, n);
}

void DriverOpenGL11::drawUserPrimitives(uint32_t flags, PrimitiveType type, uint32_t count,
                                        const void* vertices, uint32_t stride) {
  if (!vertices || count == 0) return;
  uint64_t n = verticesFor(type, count);
  // The draw helpers take 32-bit counts, so a larger n is dropped, not truncated. The size of the
  // caller's memory is not known here: it must hold n vertices, each stride bytes apart.
  if (n == 0 || n > 0xFFFFFFFFu) return;
  uint32_t offsets[8];
  packedOffsets(flags, offsets);
  const auto* data = static_cast<const uint8_t*>(vertices);
  if (needsImmediate(flags)) {
    drawImmediate(data, flags, offsets, stride, type, 0, static_cast<uint32_t>(n));
  } else {
    drawArrays(data, flags, offsets, stride, type, 0, static_cast<uint32_t>(n));
  }
}

}  // namespace kavrion::video
