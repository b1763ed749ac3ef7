#pragma once
// A fixed grid of 58 x 33 vertices over the first image of an atlas, drawn as two
// triangles per cell; its owner moves the vertices' positions, colours and
// texture coordinates freely (the level's fog of war). Needs a started video
// facade from construction to destruction. Main thread only.
#include <cstdint>

namespace kavrion::video {

class IndexBuffer;
class TextureAtlas;
class VertexBuffer;

class GridMesh {
 public:
  static constexpr uint32_t kColumns = 58;
  static constexpr uint32_t kRows = 33;
  static constexpr uint32_t kVertexCount = kColumns * kRows;
  static constexpr uint32_t kIndexCount = (kColumns - 1) * (kRows - 1) * 6;

  // Owns the atlas. Registers its texture and both buffers with the driver.
  explicit GridMesh(TextureAtlas* atlas);
  GridMesh(const GridMesh&) = delete;
  GridMesh& operator=(const GridMesh&) = delete;
  ~GridMesh();

  // Sets the rectangle and spreads it over the texture coordinates of every
  // vertex, one 1/58 and 1/33 step per column and row.
  void setTextureRect(float uLeft, float vTop, float uRight, float vBottom);
  // Vertex (column, row) is vertex column + 58 x row; outside the grid: nothing.
  void setVertexColour(uint32_t column, uint32_t row, uint32_t argb);
  void setVertexPosition(uint32_t column, uint32_t row, float x, float y, float z);
  void setVertexTexCoord(uint32_t column, uint32_t row, float u, float v);

  TextureAtlas* atlas;
  VertexBuffer* vertexBuffer;
  IndexBuffer* indexBuffer;
  float uLeft = 0.0f;
  float vTop = 0.0f;
  float uRight = 1.0f;
  float vBottom = 1.0f;
  uint32_t columns = kColumns;
  uint32_t rows = kRows;

 private:
  void reset();
  // Where a vertex field starts, or null outside the grid.
  uint8_t* field(uint32_t column, uint32_t row, uint32_t slot);
};

}  // namespace kavrion::video
