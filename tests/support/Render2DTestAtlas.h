#pragma once
// Atlases for the sprite and renderer tests, built in memory: a solid software
// texture and, when given, a "tai" description read from a string.
#include <string>

#include "kavrion/video/Texture.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "support/MemoryTestFile.h"

namespace kavrion::video::test {

// A texture of one colour (0xAARRGGBB) in every texel, drawn with point sampling.
inline SoftwareTexture* solidTexture(int32_t width, int32_t height, uint32_t argb,
                                     const char* name = "solid") {
  auto* texture = new SoftwareTexture(width, height, kFormatA8R8G8B8);
  texture->name = name;
  texture->magFilter = texture->minFilter = kFilterPoint;
  auto* texels = reinterpret_cast<uint32_t*>(texture->markAllDirty());
  for (int32_t i = 0; i < width * height; ++i) texels[i] = argb;
  return texture;
}

// The atlas takes over the texture; an empty description gives the one-image layout.
inline TextureAtlas* makeAtlas(Texture* texture, const std::string& description = "") {
  if (description.empty()) return new TextureAtlas(texture, nullptr);
  kavrion::test::MemoryTestFile file(description, "test.tai");
  return new TextureAtlas(texture, &file);
}

// n images of size x size side by side.
inline std::string stripDescription(int n, int size, const std::string& animations = "") {
  std::string xml = "<texture_atlas version='1' width='" + std::to_string(n * size) +
                    "' height='" + std::to_string(size) + "'>";
  for (int i = 0; i < n; ++i) {
    xml += "<image name='" + std::to_string(i) + "' x='" + std::to_string(i * size) +
           "' y='0' width='" + std::to_string(size) + "' height='" + std::to_string(size) + "'/>";
  }
  return xml + animations + "</texture_atlas>";
}

}  // namespace kavrion::video::test
