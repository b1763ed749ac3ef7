#pragma once
// Bitmap fonts: an atlas whose images are the glyphs, plus a glyph table over
// every UTF-16 code unit (held in pages, only those with glyphs). A font "fonts/x" is the atlas "fonts/x" (image and
// ".tai") and either "fonts/x.fnt" (metrics records) or "fonts/x.sym" (the
// characters in image order). Fonts are shared through the font cache
// (FontCache.h), which owns them. Main thread only.
#include <cstdint>

#include "kavrion/core/FixedString.h"

namespace kavrion::video {

class TextureAtlas;

struct Glyph {
  static constexpr uint16_t kNoImage = 0xFFFF;

  uint16_t image;  // atlas image number; kNoImage when the font lacks the code
  float xOffset;   // pixels
  float advance;   // pixels
};

// A glyph as the loaders read it, before the font is built.
struct GlyphRecord {
  uint16_t code;  // UTF-16 code unit
  uint16_t image;
  float xOffset;
  float advance;
};

// The two header values of a version-2 ".fnt" file, in pixels.
struct FontHeaderMetrics {
  float firstMetric;
  float lineHeight;
};

class BitmapFont {
 public:
  static constexpr uint32_t kNameSize = 32;
  static constexpr uint32_t kCodeUnits = 65536;
  static constexpr uint32_t kPageUnits = 256;
  static constexpr uint32_t kPages = kCodeUnits / kPageUnits;
  static constexpr uint16_t kBlank = 32;

  // Takes ownership of atlas. Every record's image must be an image of the atlas
  // and count must be at least 1 (loadFont ensures both). header may be null.
  BitmapFont(TextureAtlas* atlas, const GlyphRecord* records, uint32_t count,
             const FontHeaderMetrics* header);
  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;
  ~BitmapFont();

  // Deletes the atlas; the font keeps its metrics.
  void releaseAtlas();

  const Glyph& glyph(uint16_t code) const {
    const Glyph* page = pages[code / kPageUnits];
    return page ? page[code % kPageUnits] : missing;
  }

  // The font file's name without folder and extension; the cache key.
  FixedString<kNameSize> name;
  float glyphHeight = 0.0f;  // logical height of the first record's image
  float firstMetric = 0.0f;
  float lineHeight = 0.0f;       // the default distance between lines
  float fallbackAdvance = 0.0f;  // 0.75 x the mean logical width of the glyphs
  // A code the font lacks has no image, x offset 0 and the fallback advance.
  Glyph missing = {Glyph::kNoImage, 0.0f, 0.0f};
  // The glyph table in pages of kPageUnits codes: a page without any of the
  // font's codes is null and reads as missing, so a font holds the few pages of
  // its scripts instead of a whole table of 65536 codes.
  Glyph* pages[kPages] = {};
  TextureAtlas* atlas;

 private:
  void setGlyph(uint16_t code, const Glyph& value);
};

// A new font from "path" (extension replaced by "fnt", else "sym"), or null when
// its files are missing, its atlas does not load or its image names do not
// number 0 to record count - 1 exactly.
BitmapFont* loadFont(const char* path);

}  // namespace kavrion::video
