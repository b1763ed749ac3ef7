// The grid mesh: its reset, texture coordinates, setters and driver registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kavrion/video/IndexBuffer.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/render2d/GridMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "support/AtlasTestSupport.h"
#include "support/StandardVertex.h"

namespace kavrion::video {
namespace {

using Lines = std::vector<std::string>;

using Vertex = test::StandardVertex;

// Vertices lie row by row, 58 to a row, so column 3 of row 2 is vertex 3 + 58 * 2 = 119. Nothing
// checks the range here: callers keep to columns 0 to 57 and rows 0 to 32.
Vertex vertexAt(const GridMesh& mesh, uint32_t column, uint32_t row) {
  Vertex vertex;
  // Copying the bytes out gives a value of its own, so a vertex read earlier does not change when
  // a setter writes the buffer later.
  std::memcpy(&vertex, mesh.vertexBuffer->data + (column + 58 * row) * sizeof(Vertex),
              sizeof vertex);
  return vertex;
}

class GridMeshTest : public test::AtlasFixture {
 protected:
  // An atlas over a 1024 x 512 texture whose image 0 is the given rectangle.
  TextureAtlas* atlasWith(const char* image) {
    // Both files are replaced before the load, so a second call in one test gives an atlas with
    // the new rectangle under the same name.
    files_.replace("fog.png", test::imageFile(1024, 512));
    files_.replace("fog.tai", std::string("<texture_atlas version=\"1\"><image ") + image +
                                  "/></texture_atlas>");
    TextureAtlas* atlas = TextureAtlas::load("fog");
    // ASSERT_NE would not compile in a function that returns a value.
    EXPECT_NE(atlas, nullptr);
    return atlas;
  }
};

TEST_F(GridMeshTest, ResetGivesWhiteZeroVerticesAndTwoTrianglesPerCell) {
  GridMesh mesh(atlasWith("x=\"0\" y=\"0\" width=\"1024\" height=\"512\""));
  EXPECT_EQ(mesh.columns, 58u);
  EXPECT_EQ(mesh.rows, 33u);
  // 58 * 33 vertices make 1914; the 57 * 32 cells between them take two triangles of three indices
  // each, 1824 * 6 = 10944.
  ASSERT_EQ(mesh.vertexBuffer->format.vertexCount, 1914u);
  ASSERT_EQ(mesh.indexBuffer->indexCount, 10944u);
  // First, middle and last row and column: a reset that stopped early or used a wrong row length
  // would show at one of them.
  for (uint32_t row : {0u, 17u, 32u}) {
    for (uint32_t column : {0u, 30u, 57u}) {
      Vertex vertex = vertexAt(mesh, column, row);
      EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
      EXPECT_EQ(vertex.x, 0.0f);
      EXPECT_EQ(vertex.z, 0.0f);
    }
  }
  const uint16_t* index = mesh.indexBuffer->data;
  // Cell 0 joins vertices 0 and 1 with 58 and 59 of the next row; both triangles share the
  // diagonal from 1 to 58.
  EXPECT_EQ(std::vector<uint16_t>(index, index + 12),
            (std::vector<uint16_t>{0, 1, 58, 1, 59, 58, 1, 2, 59, 2, 60, 59}));
  // Row 1 starts after the 57 cells of row 0; the last cell ends at vertex 1913.
  EXPECT_EQ(index[57 * 6], 58);
  // The last cell is column 56 of row 31, so its first vertex is 31 * 58 + 56 = 1854.
  EXPECT_EQ(std::vector<uint16_t>(index + 10938, index + 10944),
            (std::vector<uint16_t>{1854, 1855, 1912, 1855, 1913, 1912}));
}

TEST_F(GridMeshTest, TextureCoordinatesStepByTheVertexCounts) {
  GridMesh mesh(atlasWith("x=\"0\" y=\"0\" width=\"1024\" height=\"512\""));
  // The step is the width divided by 58 vertices, not by 57 cells, so the last column gets 57 / 58
  // and stays short of uRight.
  EXPECT_FLOAT_EQ(vertexAt(mesh, 57, 0).u, 0.98275864f);
  EXPECT_FLOAT_EQ(vertexAt(mesh, 0, 32).v, 32.0f / 33.0f);
  EXPECT_EQ(vertexAt(mesh, 0, 0).u, 0.0f);
  EXPECT_EQ(mesh.uRight, 1.0f);

  // The rectangle of image 0 (half the texture, from its middle).
  GridMesh part(atlasWith("x=\"512\" y=\"256\" width=\"512\" height=\"256\""));
  EXPECT_FLOAT_EQ(part.uLeft, 0.5f);
  EXPECT_FLOAT_EQ(vertexAt(part, 0, 0).u, 0.5f);
  // Column 29 is half of 58 steps, so u is 0.5 + 0.25 = 0.75.
  EXPECT_FLOAT_EQ(vertexAt(part, 29, 0).u, 0.5f + 0.5f / 58 * 29);
  EXPECT_FLOAT_EQ(vertexAt(part, 0, 33 - 1).v, 0.5f + 0.5f / 33 * 32);

  // These sizes make each step 0.01 both ways, so vertex (10, 10) lands on 0.1, with no reset in
  // between.
  part.setTextureRect(0.0f, 0.0f, 0.58f, 0.33f);
  EXPECT_FLOAT_EQ(vertexAt(part, 10, 10).u, 0.1f);
  EXPECT_FLOAT_EQ(vertexAt(part, 10, 10).v, 0.1f);
  EXPECT_FLOAT_EQ(part.vBottom, 0.33f);
}

TEST_F(GridMeshTest, SettersWriteOneVertexAndIgnoreOutsideTheGrid) {
  GridMesh mesh(atlasWith("x=\"0\" y=\"0\" width=\"1024\" height=\"512\""));
  // Clears the range left by construction, so the dirty range checked below comes from the three
  // setters alone.
  mesh.vertexBuffer->markClean();
  mesh.setVertexPosition(3, 2, 10.0f, 20.0f, 0.5f);
  mesh.setVertexColour(3, 2, 0x80112233u);
  mesh.setVertexTexCoord(3, 2, 0.25f, 0.75f);
  Vertex vertex = vertexAt(mesh, 3, 2);
  EXPECT_EQ((std::vector<float>{vertex.x, vertex.y, vertex.z, vertex.u, vertex.v}),
            (std::vector<float>{10.0f, 20.0f, 0.5f, 0.25f, 0.75f}));
  EXPECT_EQ(vertex.colour, 0x80112233u);
  EXPECT_EQ(mesh.vertexBuffer->dirtyFirst, 3u + 58 * 2);
  // The end is exclusive: vertex 119 alone gives the range 119 to 120.
  EXPECT_EQ(mesh.vertexBuffer->dirtyEnd, 4u + 58 * 2);
  EXPECT_EQ(vertexAt(mesh, 4, 2).colour, 0xFFFFFFFFu);

  std::vector<uint8_t> before(mesh.vertexBuffer->data,
                              mesh.vertexBuffer->data + mesh.vertexBuffer->byteSize());
  // Column 58 must be refused by itself: as a plain index it would be vertex 58, the first of row
  // 1.
  mesh.setVertexColour(58, 0, 0);
  mesh.setVertexPosition(0, 33, 1.0f, 1.0f, 1.0f);
  // A column this large would turn negative in a signed 32-bit comparison and slip under an upper
  // bound.
  mesh.setVertexTexCoord(4000000000u, 1, 1.0f, 1.0f);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), mesh.vertexBuffer->data));
}

// A static buffer would open the device's pool for static buffers, which under Wine
// takes 64 MB that stay until the device goes: the fog's grid keeps to dynamic ones.
TEST_F(GridMeshTest, BothBuffersAreDynamic) {
  GridMesh mesh(atlasWith("x=\"0\" y=\"0\" width=\"8\" height=\"8\""));
  EXPECT_EQ(mesh.vertexBuffer->format.dynamic, 1);
  EXPECT_EQ(mesh.indexBuffer->dynamic, 1);
}

TEST_F(GridMeshTest, RegistersWithTheDriverAndRemovesItsBuffers) {
  TextureAtlas* atlas = atlasWith("x=\"0\" y=\"0\" width=\"8\" height=\"8\"");
  // Drops the calls made while the atlas loaded, so the list below holds the mesh's own.
  driver_->take();
  // On the heap, so that the mesh can be destroyed in mid-test and its removals read from the
  // driver.
  auto* mesh = new GridMesh(atlas);
  EXPECT_EQ(driver_->take(),
            (Lines{"hasTexture object", "addTexture object", "hasVertexBuffer object",
                   "addVertexBuffer object", "hasIndexBuffer object", "addIndexBuffer object"}));
  delete mesh;
  Lines lines = driver_->take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "removeIndexBuffer object"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "removeVertexBuffer object"), 1);
}

}  // namespace
}  // namespace kavrion::video
