#pragma once
// The font targets' body: the bytes as a font's metrics file beside a glyph atlas
// with as many numbered images as the file has glyphs (so that the fuzzer's
// inputs reach past the numbering), loaded by name; every code unit is looked up.
#include <string>

#include "VideoFuzz.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::fuzz {

// More glyphs than this get an atlas of this many images, which the font refuses.
constexpr uint32_t kMaxFuzzGlyphs = 1024;

// Images "0" to count - 1, each 4 x 8 pixels, side by side.
inline std::string numberedAtlas(uint32_t count) {
  std::string xml = "<texture_atlas version=\"1\">";
  for (uint32_t i = 0; i < count; ++i) {
    xml += "<image name=\"" + std::to_string(i) + "\" x=\"" + std::to_string(4 * i) +
           "\" y=\"0\" width=\"4\" height=\"8\"/>";
  }
  return xml + "</texture_atlas>";
}

// base: the font's path without extension; extension: "fnt" or "sym".
inline void readFont(const uint8_t* data, size_t size, const char* base, const char* extension,
                     uint32_t glyphs) {
  VideoWorld& world = VideoWorld::get();
  quietLog();
  const std::string path = base;
  world.files.replace((path + ".tga").c_str(), smallImage(64, 8));
  uint32_t images = glyphs < 1 ? 1 : glyphs > kMaxFuzzGlyphs ? kMaxFuzzGlyphs : glyphs;
  world.files.replace((path + ".tai").c_str(), numberedAtlas(images));
  world.files.replace((path + "." + extension).c_str(), bytesOf(data, size));
  LogMark mark;
  video::BitmapFont* font = video::loadFont(base);
  if (!font) {
    check(mark.logged(), "a font was refused without a diagnostic");
    world.checkAllClosed();
    return;
  }
  check(font->atlas != nullptr, "a font without its atlas");
  for (uint32_t code = 0; code < video::BitmapFont::kCodeUnits; ++code) {
    const video::Glyph& glyph = font->glyph(static_cast<uint16_t>(code));
    check(glyph.image == video::Glyph::kNoImage || glyph.image < font->atlas->imageCount,
          "a glyph outside its atlas");
  }
  delete font;
  world.checkAllClosed();
}

}  // namespace kavrion::fuzz
