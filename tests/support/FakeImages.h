#pragma once
// Image files for tests of code that loads textures by name: a one-line
// "IMG width height" file, and readers that accept it under the engine's
// extensions (the pixels stay as the driver prepared them).
#include <cstdio>
#include <memory>
#include <string>

#include "kavrion/filesystem/File.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/video/image/ImageReaders.h"

namespace kavrion::video::test {

class FakeImageReader : public IImageReader {
 public:
  explicit FakeImageReader(const char* extensions) : IImageReader(extensions) {}

  bool readInfo(filesystem::File* file, ImageInfo& info) override {
    if (!supportsExtension(filesystem::getExtension(file->getName().c_str()))) return false;
    char text[64] = {};
    uint32_t n = file->getSize() < sizeof text - 1 ? file->getSize() : sizeof text - 1;
    if (!file->read(text, n)) return false;
    int width = 0, height = 0;
    if (std::sscanf(text, "IMG %d %d", &width, &height) != 2) return false;
    info = ImageInfo{width, height, 1, kFormatA8R8G8B8};
    return true;
  }
  bool readPixels(filesystem::File* file, const ImageInfo&, MipSurfaces* surfaces,
                  uint32_t) override {
    return file && surfaces;
  }
};

inline std::string imageFile(int width, int height) {
  return "IMG " + std::to_string(width) + " " + std::to_string(height);
}

// One fake reader per engine extension, registered in the engine's order while
// the set lives.
class FakeImageReaders {
 public:
  FakeImageReaders() {
    for (auto& reader : readers_) addImageReader(reader.get());
  }
  ~FakeImageReaders() {
    for (auto& reader : readers_) removeImageReader(reader.get());
  }
  FakeImageReaders(const FakeImageReaders&) = delete;
  FakeImageReaders& operator=(const FakeImageReaders&) = delete;

 private:
  std::unique_ptr<FakeImageReader> readers_[5] = {
      std::make_unique<FakeImageReader>("dds\0"), std::make_unique<FakeImageReader>("webp\0"),
      std::make_unique<FakeImageReader>("jpg\0jpeg\0"), std::make_unique<FakeImageReader>("png\0"),
      std::make_unique<FakeImageReader>("tga\0")};
};

}  // namespace kavrion::video::test
