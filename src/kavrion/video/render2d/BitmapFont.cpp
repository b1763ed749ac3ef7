// Bitmap fonts: the ".fnt" and ".sym" readers, the numbering of the atlas
// images and the glyph table.
#include "kavrion/video/render2d/BitmapFont.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/String.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "kavrion/video/render2d/TextureAtlasNames.h"

namespace kavrion::video {

namespace {

constexpr const char* kLoadFont = "kavrion::video::loadFont";
// Three little-endian 16-bit values: code, signed x offset, advance.
constexpr uint32_t kFntRecordSize = 6;
constexpr uint32_t kFntVersion1Header = 2;
constexpr uint32_t kFntVersion2Header = 6;
constexpr float kFntUnit = 0.0078125f;  // metrics are stored in 1/128 pixel
constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

// What either reader hands to loadFont. Only a version 2 ".fnt" sets hasHeader; otherwise the font
// is built with a null header and takes its line metrics from the glyph height.
struct FontSource {
  std::vector<GlyphRecord> records;
  FontHeaderMetrics header = {};
  bool hasHeader = false;
};

// Built byte by byte, so neither the host's byte order nor the alignment of p matters.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A file that does not open fails without a log line; one that is too large or cannot be read is
// logged. The size is compared before the resize, so an oversized file costs no memory.
bool readWhole(const String& path, std::vector<uint8_t>& bytes, uint32_t maxSize) {
  filesystem::File* file = filesystem::open(path);
  if (!file) return false;
  bool ok = file->getSize() <= maxSize;
  if (ok) {
    bytes.resize(file->getSize());
    ok = file->read(bytes.data(), file->getSize());
  }
  filesystem::close(file);
  if (!ok) log("%s: can't read font file '%s'", kLoadFont, path.c_str());
  return ok;
}

// Version 1: records from offset 2; version 2: two header words, records from 6.
// The count comes from the bytes that follow the header, so no record is read
// past the end.
bool parseFnt(const std::vector<uint8_t>& bytes, const char* path, FontSource& source) {
  uint32_t size = static_cast<uint32_t>(bytes.size());
  // A file too short for the version word gets version 0, which the check below rejects.
  uint16_t version = size >= 2 ? le16(bytes.data()) : 0;
  uint32_t header = version == 1 ? kFntVersion1Header : kFntVersion2Header;
  if (version != 1 && version != 2) {
    log("%s: unsupported font version %u in file '%s'", kLoadFont, version, path);
    return false;
  }
  // The comparison keeps the unsigned subtraction from wrapping. Bytes after the last whole record
  // are ignored: a version 2 file of 20 bytes has (20 - 6) / 6 = 2 records.
  uint32_t count = size > header ? (size - header) / kFntRecordSize : 0;
  if (count == 0 || count > limits::kMaxFontGlyphs) {
    log("%s: %u glyph records in font file '%s'", kLoadFont, count, path);
    return false;
  }
  // At least one record follows the header here, so bytes 2 to 5 exist.
  if (version == 2) {
    source.hasHeader = true;
    source.header.firstMetric = le16(&bytes[2]) * kFntUnit;
    source.header.lineHeight = le16(&bytes[4]) * kFntUnit;
  }
  source.records.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = &bytes[header + i * kFntRecordSize];
    GlyphRecord& record = source.records[i];
    record.code = le16(p);
    record.image = Glyph::kNoImage;
    // The offset is signed while the advance is not: 0xFF80 reads as -128, which is -1 pixel.
    record.xOffset = static_cast<int16_t>(le16(p + 2)) * kFntUnit;
    record.advance = le16(p + 4) * kFntUnit;
  }
  return true;
}

// UTF-16 units: the first as it is (a byte-order mark too), then up to the first
// zero unit with the blanks dropped.
bool parseSym(const std::vector<uint8_t>& bytes, const char* path, FontSource& source) {
  // An odd last byte is dropped.
  uint32_t units = static_cast<uint32_t>(bytes.size() / 2);
  if (units == 0) {
    log("%s: empty symbol file '%s'", kLoadFont, path);
    return false;
  }
  // This unit is record 0 whatever its value, so the next unit kept is record 1. The image names
  // must count the same way.
  source.records.push_back({le16(bytes.data()), Glyph::kNoImage, 0.0f, 0.0f});
  for (uint32_t i = 1; i < units; ++i) {
    uint16_t unit = le16(&bytes[2 * i]);
    if (unit == 0) break;
    // A dropped blank uses up no record number, and the font's constructor supplies the blank's
    // glyph itself.
    if (unit == BitmapFont::kBlank) continue;
    if (source.records.size() == limits::kMaxFontGlyphs) {
      log("%s: more than %u glyphs in symbol file '%s'", kLoadFont, limits::kMaxFontGlyphs, path);
      return false;
    }
    source.records.push_back({unit, Glyph::kNoImage, 0.0f, 0.0f});
  }
  return true;
}

// The ".fnt" limit leaves room for the longer header, the full record count and up to five stray
// bytes, which parseFnt's division discards. A ".sym" file has no size limit; parseSym limits its
// glyphs instead.
bool readSource(const String& path, bool sym, FontSource& source) {
  // Larger ".fnt" files hold more records than any font can use.
  uint32_t maxSize =
      sym ? UINT32_MAX
          : kFntVersion2Header + limits::kMaxFontGlyphs * kFntRecordSize + kFntRecordSize - 1;
  std::vector<uint8_t> bytes;
  if (!readWhole(path, bytes, maxSize)) return false;
  return sym ? parseSym(bytes, path.c_str(), source) : parseFnt(bytes, path.c_str(), source);
}

// Image k shows the glyph of record number(name k); every image's number must be
// a record, and every record needs an image (the first of its number counts).
bool assignImages(const TextureAtlas& atlas, const TextureAtlasNames& names, bool sym,
                  const char* path, std::vector<GlyphRecord>& records) {
  uint32_t count = static_cast<uint32_t>(records.size());
  // k indexes both the atlas images and the names, so the shorter list sets the bound.
  uint32_t images = std::min(atlas.imageCount, names.count);
  if (count > images) {
    log("%s: %u glyphs but %u images in font '%s'", kLoadFont, count, images, path);
    return false;
  }
  // Entry n holds the image chosen for record n, or kNoIndex while none has been found.
  std::vector<uint32_t> first(count, kNoIndex);
  for (uint32_t k = 0; k < images; ++k) {
    // strtol stops at the first character that is not part of the number, so "12.png" gives 12 and
    // a name without a leading number gives 0.
    auto number =
        static_cast<uint16_t>(static_cast<unsigned long>(std::strtol(names.names[k], nullptr, 10)));
    // An image number equal to kNoImage would read as a missing glyph, so k has to stay below it.
    if (number >= count || k >= Glyph::kNoImage) {
      log("%s: image %u named '%s' has no glyph in font '%s'", kLoadFont, k, names.names[k], path);
      return false;
    }
    if (first[number] == kNoIndex) first[number] = k;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (first[i] == kNoIndex) {
      log("%s: no image for glyph %u in font '%s'", kLoadFont, i, path);
      return false;
    }
    records[i].image = static_cast<uint16_t>(first[i]);
    // A ".sym" file carries no metrics, so the image's width becomes the advance.
    if (sym) records[i].advance = static_cast<float>(atlas.images[first[i]].width);
  }
  return true;
}

// The ".fnt" path, else the ".sym" path; false when neither exists.
bool findFontFile(String& path, bool& sym) {
  filesystem::replaceExtension(path, "fnt");
  sym = false;
  if (filesystem::exists(path)) return true;
  filesystem::replaceExtension(path, "sym");
  sym = true;
  return filesystem::exists(path);
}

}  // namespace

BitmapFont::BitmapFont(TextureAtlas* atlas, const GlyphRecord* records, uint32_t count,
                       const FontHeaderMetrics* header)
    : atlas(atlas) {
  int64_t widths = 0;
  for (uint32_t i = 0; i < count; ++i) widths += atlas->images[records[i].image].width;
  // Three quarters of the mean width: widths 8, 12 and 16 give 36 * 3 / (3 * 4) = 9. A count of 0
  // would divide by zero.
  double fallback = static_cast<double>(widths) * 3.0 / (static_cast<double>(count) * 4.0);
  fallbackAdvance = static_cast<float>(fallback);
  glyphHeight = static_cast<float>(atlas->images[records[0].image].height);
  firstMetric = header ? header->firstMetric : glyphHeight;
  lineHeight = header ? header->lineHeight : glyphHeight;
  // Has to be set before the first setGlyph, which copies missing into each page it creates.
  missing.advance = fallbackAdvance;
  // When two records share a code, the later one replaces the earlier.
  for (uint32_t i = 0; i < count; ++i) {
    setGlyph(records[i].code, Glyph{records[i].image, records[i].xOffset, records[i].advance});
  }
  // The blank always advances by the whole pixels of the fallback, cut to 16 bits.
  double clipped = fallback > 0.0 ? std::min(fallback, 4294967295.0) : 0.0;
  // Converting a double outside the range of uint32_t is undefined, hence the clamp first. A
  // fallback of 9.75 becomes 9.
  auto blank = static_cast<uint16_t>(static_cast<uint32_t>(clipped));
  // Done after the records, so a blank the font defines keeps its image but loses its own offset
  // and advance.
  setGlyph(kBlank, Glyph{glyph(kBlank).image, 0.0f, static_cast<float>(blank)});
}

BitmapFont::~BitmapFont() {
  releaseAtlas();
  for (Glyph* page : pages) delete[] page;
}

// Creates the page at its first code and fills it with missing, so the other 255 codes still read
// as absent. Code 0x0416 (1046) is entry 22 of page 4.
void BitmapFont::setGlyph(uint16_t code, const Glyph& value) {
  Glyph*& page = pages[code / kPageUnits];
  if (!page) {
    page = new Glyph[kPageUnits];
    std::fill(page, page + kPageUnits, missing);
  }
  page[code % kPageUnits] = value;
}

// Clearing the pointer lets the destructor call this again after the font cache has already
// released the atlas.
void BitmapFont::releaseAtlas() {
  delete atlas;
  atlas = nullptr;
}

BitmapFont* loadFont(const char* path) {
  String fontPath(path);
  filesystem::fixSlashes(fontPath);
  bool sym = false;
  if (!findFontFile(fontPath, sym)) return nullptr;
  String atlasPath(fontPath);
  filesystem::replaceExtension(atlasPath, "tai");
  TextureAtlasNames* names = nullptr;
  TextureAtlas* atlas = TextureAtlas::load(atlasPath.c_str(), &names);
  // Either result may be absent without the other, so both are deleted; deleting null does
  // nothing.
  if (!atlas || !names) {
    delete names;
    delete atlas;
    return nullptr;
  }
  FontSource source;
  bool ok = readSource(fontPath, sym, source) &&
            assignImages(*atlas, *names, sym, fontPath.c_str(), source.records);
  // The names serve only to match images with records, so they go whether or not that succeeded.
  delete names;
  if (!ok) {
    delete atlas;
    return nullptr;
  }
  // The font owns the atlas from here on, so no later path may delete it separately. The records
  // are copied into the glyph pages and can go with source.
  auto* font =
      new BitmapFont(atlas, source.records.data(), static_cast<uint32_t>(source.records.size()),
                     source.hasHeader ? &source.header : nullptr);
  // getFont files the font under this name.
  font->name.assign(filesystem::getFileTitle(fontPath.c_str()).c_str());
  return font;
}

}  // namespace kavrion::video
