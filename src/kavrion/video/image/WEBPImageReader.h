#pragma once
// WebP files through libwebp, lossy or lossless: A8R8G8B8 with alpha, else
// X8R8G8B8.
#include "kavrion/video/image/ImageReaders.h"

namespace kavrion::video {

class WEBPImageReader : public IImageReader {
 public:
  WEBPImageReader();

  bool readInfo(filesystem::File* file, ImageInfo& info) override;
  bool readPixels(filesystem::File* file, const ImageInfo& info, MipSurfaces* surfaces,
                  uint32_t count) override;
};

}  // namespace kavrion::video
