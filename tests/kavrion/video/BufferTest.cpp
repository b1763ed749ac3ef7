// Vertex and index buffers: format, dirty ranges, write window; software textures.
#include <gtest/gtest.h>

#include "kavrion/video/IndexBuffer.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/VertexBuffer.h"

namespace kavrion::video {
namespace {

TEST(VertexBufferTest, NewBufferHasTheStandardFormatAndIsClean) {
  auto* buffer = new VertexBuffer(10, true);
  EXPECT_EQ(buffer->format.stride, 24u);
  EXPECT_EQ(buffer->format.flags, 0x25u);
  EXPECT_EQ(buffer->format.offsets[0], 0u);
  EXPECT_EQ(buffer->format.offsets[2], 12u);
  EXPECT_EQ(buffer->format.offsets[5], 16u);
  EXPECT_EQ(buffer->format.dynamic, 1);
  EXPECT_EQ(buffer->registryIndex, -1);
  EXPECT_FALSE(buffer->isDirty());
  EXPECT_EQ(buffer->release(), 0u);
}

TEST(VertexBufferTest, LockMarksFromZeroAndWidensTheEnd) {
  struct Case {
    uint32_t first, end;  // an earlier dirty range, or clean when first > end
    uint32_t count;
    uint32_t wantFirst, wantEnd;
  } cases[] = {{kCleanFirst, 0, 0, 0, 0},  // lock(0) on a clean buffer: [0, 0) is dirty
               {kCleanFirst, 0, 4, 0, 4},
               {2, 8, 4, 0, 8},
               {5, 6, 7, 0, 7},
               {kCleanFirst, 0, 99, 0, 10}};  // the window never passes the copy
  for (const Case& c : cases) {
    VertexBuffer buffer(10, false);
    buffer.dirtyFirst = c.first;
    buffer.dirtyEnd = c.end;
    uint8_t* p = buffer.lock(c.count);
    EXPECT_EQ(p, buffer.data);
    EXPECT_EQ(buffer.writeBytes, c.wantEnd > c.count ? c.count * 24 : c.wantEnd * 24);
    EXPECT_TRUE(buffer.isDirty());
    EXPECT_EQ(buffer.dirtyFirst, c.wantFirst);
    EXPECT_EQ(buffer.dirtyEnd, c.wantEnd);
    buffer.unlock();
    EXPECT_EQ(buffer.writePointer, nullptr);
    EXPECT_EQ(buffer.writeBytes, 0u);
  }
}

// A discarding lock leaves the device's copy undefined outside what it writes: an
// edit in the middle of a dynamic buffer (the fog's grid) must send all the content,
// or the rest of the grid draws from whatever the device handed out.
TEST(VertexBufferTest, AnUploadSendsTheDirtyRangeInPlaceAndTheWholeContentWhenDiscarding) {
  constexpr uint32_t kNone = kCleanFirst;
  struct Case {
    const char* what;
    uint32_t filled;              // lock(filled), uploaded (clean)
    uint32_t relock;              // then lock(relock), or kNone
    uint32_t editFirst, editEnd;  // then markDirty, or kNone
    bool discard;
    uint32_t wantFirst, wantEnd;
  } cases[] = {
      {"clean", 10, kNone, kNone, 0, true, 0, 0},
      {"an edit in the middle, in place", 10, kNone, 4, 6, false, 4, 6},
      {"an edit in the middle, discarding", 10, kNone, 4, 6, true, 0, 10},
      {"an edit at the start, discarding", 10, kNone, 0, 2, true, 0, 10},
      {"an edit past the content, discarding", 4, kNone, 6, 8, true, 0, 8},
      {"a shorter lock starts the content over", 10, 3, kNone, 0, true, 0, 3},
      {"an edit past the capacity", 0, kNone, 8, 99, false, 8, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VertexBuffer buffer(10, true);
    buffer.lock(c.filled);
    buffer.unlock();
    buffer.markClean();
    if (c.relock != kNone) buffer.lock(c.relock);
    if (c.editFirst != kNone) buffer.markDirty(c.editFirst, c.editEnd);
    const auto range = buffer.uploadRange(10, c.discard);
    EXPECT_EQ(range.first, c.wantFirst);
    EXPECT_EQ(range.end, c.wantEnd);
  }
}

TEST(IndexBufferTest, DirtyRangeWidensBothWays) {
  IndexBuffer buffer(12);
  EXPECT_FALSE(buffer.isDirty());
  buffer.markDirty(4, 6);
  buffer.markDirty(2, 5);
  EXPECT_EQ(buffer.dirtyFirst, 2u);
  EXPECT_EQ(buffer.dirtyEnd, 6u);
  buffer.markClean();
  EXPECT_FALSE(buffer.isDirty());
  EXPECT_EQ(buffer.lock(3), buffer.data);
  EXPECT_EQ(buffer.writeBytes, 6u);
  EXPECT_EQ(buffer.dynamic, 0);
}

TEST(SoftwareTextureTest, FillCopiesRowsWithTheLevelPitch) {
  SoftwareTexture texture(3, 2, kFormatA8R8G8B8);
  EXPECT_EQ(texture.mipLevels, 1);
  EXPECT_TRUE(texture.needsUpload);
  EXPECT_FLOAT_EQ(texture.halfTexelWidth, 0.5f / 3.0f);
  uint8_t* pixels = texture.markAllDirty();
  for (int i = 0; i < 24; ++i) pixels[i] = static_cast<uint8_t>(i + 1);
  for (int32_t pitch : {12, 16, 8}) {
    uint8_t out[64] = {};
    MipSurfaces surfaces;
    surfaces.add({out, pitch, 0});
    texture.fill(surfaces);
    int copied = pitch < 12 ? pitch : 12;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 16; ++x) {
        uint8_t want = x < copied ? static_cast<uint8_t>(y * 12 + x + 1) : 0;
        if (x >= pitch) continue;
        EXPECT_EQ(out[y * pitch + x], want) << pitch << " " << y << " " << x;
      }
    }
  }
  EXPECT_STREQ(texture.getName(), "SoftwareTexture - name undefined.");
}

TEST(SoftwareTextureTest, ZeroWidthKeepsZeroTexelSizes) {
  SoftwareTexture texture(0, 5, kFormatA8);
  EXPECT_EQ(texture.texelWidth, 0.0f);
  EXPECT_EQ(texture.halfTexelHeight, 0.0f);
  MipSurfaces none;
  texture.fill(none);  // no level: nothing to write
}

}  // namespace
}  // namespace kavrion::video
