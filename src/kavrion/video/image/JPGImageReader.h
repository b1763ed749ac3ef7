#pragma once
// JPEG files through TurboJPEG: greyscale as A8, colour as X8R8G8B8.
#include "kavrion/video/image/ImageReaders.h"

namespace kavrion::video {

class JPGImageReader : public IImageReader {
 public:
  // Creates the decompressor; without one no file is accepted.
  JPGImageReader();
  ~JPGImageReader() override;
  JPGImageReader(const JPGImageReader&) = delete;
  JPGImageReader& operator=(const JPGImageReader&) = delete;

  bool readInfo(filesystem::File* file, ImageInfo& info) override;
  bool readPixels(filesystem::File* file, const ImageInfo& info, MipSurfaces* surfaces,
                  uint32_t count) override;

 private:
  void* decompressor_;
};

}  // namespace kavrion::video
