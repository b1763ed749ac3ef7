#pragma once
// Truevision TGA files: 8-bit grey, 24-bit and 32-bit true colour, stored or
// run-length encoded, top-down or bottom-up.
#include "kavrion/video/image/ImageReaders.h"

namespace kavrion::video {

class TGAImageReader : public IImageReader {
 public:
  TGAImageReader();

  bool readInfo(filesystem::File* file, ImageInfo& info) override;
  bool readPixels(filesystem::File* file, const ImageInfo& info, MipSurfaces* surfaces,
                  uint32_t count) override;
};

}  // namespace kavrion::video
