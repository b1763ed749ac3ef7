#pragma once
// Font files built in memory: glyph atlases with numbered images, ".fnt" records
// and ".sym" texts.
#include <cstdint>
#include <string>
#include <vector>

namespace kavrion::video::test {

struct FntRecord {
  uint16_t code;
  int16_t xOffset;   // 1/128 pixel
  uint16_t advance;  // 1/128 pixel
};

inline void putWord(std::string& bytes, uint16_t word) {
  bytes.push_back(static_cast<char>(word & 0xFF));
  bytes.push_back(static_cast<char>(word >> 8));
}

inline std::string fntFile(uint16_t version, const std::vector<uint16_t>& header,
                           const std::vector<FntRecord>& records) {
  std::string bytes;
  putWord(bytes, version);
  for (uint16_t word : header) putWord(bytes, word);
  for (const FntRecord& r : records) {
    putWord(bytes, r.code);
    putWord(bytes, static_cast<uint16_t>(r.xOffset));
    putWord(bytes, r.advance);
  }
  return bytes;
}

inline std::string symFile(const std::vector<uint16_t>& units) {
  std::string bytes;
  for (uint16_t unit : units) putWord(bytes, unit);
  return bytes;
}

struct GlyphImage {
  std::string name;
  int width;
  int height;
};

// The ".tai" of a glyph texture: image k is named by names[k], side by side.
inline std::string glyphAtlas(const std::vector<GlyphImage>& images) {
  std::string xml = "<texture_atlas version=\"1\">";
  int x = 0;
  for (const GlyphImage& image : images) {
    xml += "<image name=\"" + image.name + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" +
           std::to_string(image.width) + "\" height=\"" + std::to_string(image.height) + "\"/>";
    x += image.width;
  }
  return xml + "</texture_atlas>";
}

// Images "0" to "count - 1", each 10 pixels wide and 20 high.
inline std::vector<GlyphImage> numberedImages(uint32_t count) {
  std::vector<GlyphImage> images;
  for (uint32_t i = 0; i < count; ++i) images.push_back({std::to_string(i), 10, 20});
  return images;
}

}  // namespace kavrion::video::test
