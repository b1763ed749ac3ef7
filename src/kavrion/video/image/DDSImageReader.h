#pragma once
// DirectDraw Surface files: uncompressed A8R8G8B8, X8R8G8B8, A4R4G4B4, R5G6B5 and
// A8 levels and DXT1 / DXT5 blocks, with their mip levels.
#include "kavrion/video/image/ImageReaders.h"

namespace kavrion::video {

class DDSImageReader : public IImageReader {
 public:
  DDSImageReader();

  bool readInfo(filesystem::File* file, ImageInfo& info) override;
  bool readPixels(filesystem::File* file, const ImageInfo& info, MipSurfaces* surfaces,
                  uint32_t count) override;
};

}  // namespace kavrion::video
