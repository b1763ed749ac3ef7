#pragma once
// PNG files through libpng: greyscale, RGB and RGB with alpha of up to 8 bits per
// channel, interlaced or not.
#include "kavrion/video/image/ImageReaders.h"

namespace kavrion::video {

class PNGImageReader : public IImageReader {
 public:
  PNGImageReader();

  bool readInfo(filesystem::File* file, ImageInfo& info) override;
  bool readPixels(filesystem::File* file, const ImageInfo& info, MipSurfaces* surfaces,
                  uint32_t count) override;
};

}  // namespace kavrion::video
