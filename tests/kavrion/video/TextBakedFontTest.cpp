// Text layout in a font baked by tools/font-bake for the game's content, read
// from the build's staging folder through a folder provider and the PNG reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/image/PNGImageReader.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "support/ContentFolderFixture.h"
#include "support/StandardVertex.h"

namespace kavrion::video {
namespace {

using GlyphVertex = test::StandardVertex;

class TextBakedFontTest : public test::ContentFolderFixture {
 protected:
  TextBakedFontTest()
      : ContentFolderFixture(ORVU_BUILD_DIR "/content-generated/localization/localized") {}

  void SetUp() override {
    ContentFolderFixture::SetUp();
    if (HasFatalFailure()) return;
    setFontFolder("fonts");
  }
};

TEST_F(TextBakedFontTest, MarkedUpTextWrapsWithinTheBox) {
  BitmapFont* font = getFont("candarab32");
  ASSERT_NE(font, nullptr);
  const char* words = "Orvu builds a village by the lake";
  for (const char* c = words; *c; ++c) {
    if (*c != ' ') {
      EXPECT_NE(font->glyph(static_cast<uint8_t>(*c)).image, Glyph::kNoImage) << *c;
    }
  }
  TextMesh mesh(font);
  const int32_t box = 200;
  mesh.setBox(box, 400);
  mesh.setWordWrap(true);
  mesh.setAlignment(kAlignCentre);
  mesh.setText("^960Orvu^C builds a ^I^151village^C by the lake");
  mesh.layout();
  ASSERT_EQ(mesh.glyphCount, 33u);  // every character, blanks included

  std::vector<float> widths;
  for (uint32_t p = 0; mesh.text[p] != 0;) {
    float width = 0.0f;
    p = mesh.nextLine(p, width);
    widths.push_back(width);
    EXPECT_LE(width, static_cast<float>(box));
  }
  EXPECT_GE(widths.size(), 2u);

  // Glyph n of the text "Orvu builds a village by the lake".
  const auto* v = reinterpret_cast<const GlyphVertex*>(mesh.vertexBuffer->data);
  float slant = 0.5f * font->glyph(' ').advance;
  for (uint32_t n = 0; n < mesh.glyphCount; ++n) {
    const GlyphVertex* q = v + 6 * n;
    bool orange = n < 4, green = n >= 14 && n < 21;
    EXPECT_EQ(q[0].colour, orange ? 0xFFFFAB03u : green ? 0xFF1F8F1Fu : 0xFFFFFFFFu) << n;
    float lean = q[0].x - q[2].x;  // the top corners shifted by the slant, both floored
    if (green) {
      EXPECT_NEAR(lean, slant, 1.0f) << n;
    } else {
      EXPECT_EQ(lean, 0.0f) << n;
    }
    EXPECT_GE(q[2].x, 0.0f) << n;
    EXPECT_LE(q[4].x, static_cast<float>(box)) << n;
    EXPECT_EQ(static_cast<int32_t>(q[0].y) % mesh.linePitch, 0) << n;
    for (int k = 0; k < 6; ++k) {
      EXPECT_GE(q[k].u, 0.0f);
      EXPECT_LE(q[k].u, 1.0f);
      EXPECT_LE(q[k].v, 1.0f);
    }
  }
  EXPECT_EQ(mesh.bounds.top, 0);
  EXPECT_EQ(mesh.bounds.bottom,
            static_cast<int32_t>((widths.size() - 1) * mesh.linePitch + font->glyphHeight));
}

}  // namespace
}  // namespace kavrion::video
