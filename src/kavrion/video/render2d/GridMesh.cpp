// The grid mesh: its buffers, their reset and the per-vertex setters.
#include "kavrion/video/render2d/GridMesh.h"

#include <cstring>

#include "kavrion/video/IDriver.h"
#include "kavrion/video/IndexBuffer.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::video {

namespace {

// Fills a lattice of vertices and the index list that joins them into two triangles per cell, then
// lets single vertices be changed. The constructor writes both buffers in full through reset and
// spreads the atlas's first image over the texture coordinates; later setter calls touch one
// vertex at a time. They go through field, which checks the position, marks the vertex dirty and
// returns the address to write. The index list is written during construction and stays the same
// afterwards.
constexpr uint32_t kPositionSlot = 0;
constexpr uint32_t kColourSlot = 2;
constexpr uint32_t kTexCoordSlot = 5;

}  // namespace

GridMesh::GridMesh(TextureAtlas* atlas)
    : atlas(atlas),
      vertexBuffer(new VertexBuffer(kVertexCount, true)),
      indexBuffer(new IndexBuffer(kIndexCount)) {
  // Dynamic like every other buffer of the engine, although it is written once: the
  // first static buffer would make the device open a memory pool for static buffers
  // (64 MB under Wine) that stays until the device goes.
  indexBuffer->dynamic = 1;
  // Has to come before setTextureRect: reset zeroes the whole vertex buffer and would wipe out the
  // texture coordinates.
  reset();
  if (atlas && atlas->imageCount > 0) {
    const TextureAtlasImage& image = atlas->images[0];
    setTextureRect(image.uLeft, image.vTop, image.uRight, image.vBottom);
  }
  if (atlas && atlas->texture && !hasTexture(atlas->texture)) addTexture(atlas->texture);
  if (!hasVertexBuffer(vertexBuffer)) addVertexBuffer(vertexBuffer);
  if (!hasIndexBuffer(indexBuffer)) addIndexBuffer(indexBuffer);
}

GridMesh::~GridMesh() {
  delete atlas;
  // Without a driver there is nothing to unregister from. With one, both buffers leave it before
  // this object gives up its references.
  if (getDriver()) {
    removeIndexBuffer(indexBuffer);
    removeVertexBuffer(vertexBuffer);
  }
  indexBuffer->release();
  vertexBuffer->release();
}

void GridMesh::reset() {
  std::memset(vertexBuffer->data, 0, vertexBuffer->byteSize());
  const uint32_t white = 0xFFFFFFFFu;
  // The running number splits into column and row: 60 gives column 2, row 1. It stays below
  // kVertexCount, so field cannot return null here.
  for (uint32_t i = 0; i < kVertexCount; ++i) {
    std::memcpy(field(i % kColumns, i / kColumns, kColourSlot), &white, sizeof white);
  }
  vertexBuffer->markDirty(0, kVertexCount);
  uint16_t* index = indexBuffer->data;
  for (uint32_t row = 0; row + 1 < kRows; ++row) {
    for (uint32_t column = 0; column + 1 < kColumns; ++column) {
      // b is the cell's top-left vertex. The first cell yields the triangles 0, 1, 58 and 1, 59,
      // 58, which share the diagonal from 1 to 58. The highest vertex number is 1913, so 16 bits
      // are enough.
      auto b = static_cast<uint16_t>(column + kColumns * row);
      const uint16_t cell[6] = {b,
                                static_cast<uint16_t>(b + 1),
                                static_cast<uint16_t>(b + kColumns),
                                static_cast<uint16_t>(b + 1),
                                static_cast<uint16_t>(b + kColumns + 1),
                                static_cast<uint16_t>(b + kColumns)};
      std::memcpy(index, cell, sizeof cell);
      index += 6;
    }
  }
  // The loops stop one column and one row early, since the last ones start no cell: 57 x 32 cells
  // x 6 indices give 10944, exactly kIndexCount.
  indexBuffer->markDirty(0, kIndexCount);
}

uint8_t* GridMesh::field(uint32_t column, uint32_t row, uint32_t slot) {
  // The unsigned arguments turn a negative position into a huge one, so this one test rejects both
  // sides.
  if (column >= kColumns || row >= kRows) return nullptr;
  uint32_t vertex = column + kColumns * row;
  // The vertex is marked before the caller has written to it, so the returned address is meant for
  // an immediate write. Column 3, row 2 is vertex 119 and marks the range 119 to 120, end
  // excluded.
  vertexBuffer->markDirty(vertex, vertex + 1);
  return vertexBuffer->data + vertex * vertexBuffer->format.stride +
         vertexBuffer->format.offsets[slot];
}

void GridMesh::setTextureRect(float left, float top, float right, float bottom) {
  uLeft = left;
  vTop = top;
  uRight = right;
  vBottom = bottom;
  // The steps divide by the vertex counts: the last column and row stop one step
  // short of the right and bottom edges.
  float uStep = (right - left) / static_cast<float>(kColumns);
  // For a rectangle from 0 to 1 the last row gets 32/33, about 0.97.
  float vStep = (bottom - top) / static_cast<float>(kRows);
  for (uint32_t row = 0; row < kRows; ++row) {
    for (uint32_t column = 0; column < kColumns; ++column) {
      setVertexTexCoord(column, row, left + uStep * static_cast<float>(column),
                        top + vStep * static_cast<float>(row));
    }
  }
}

void GridMesh::setVertexColour(uint32_t column, uint32_t row, uint32_t argb) {
  if (uint8_t* p = field(column, row, kColourSlot)) std::memcpy(p, &argb, sizeof argb);
}

void GridMesh::setVertexPosition(uint32_t column, uint32_t row, float x, float y, float z) {
  const float position[3] = {x, y, z};
  if (uint8_t* p = field(column, row, kPositionSlot)) std::memcpy(p, position, sizeof position);
}

void GridMesh::setVertexTexCoord(uint32_t column, uint32_t row, float u, float v) {
  const float coordinates[2] = {u, v};
  if (uint8_t* p = field(column, row, kTexCoordSlot)) {
    std::memcpy(p, coordinates, sizeof coordinates);
  }
}

}  // namespace kavrion::video
