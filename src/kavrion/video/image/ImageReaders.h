#pragma once
// Image files become texture pixels through readers behind one interface. A texture
// takes the first registered reader that accepts its file, asks it once for the
// image's description and again for the pixels whenever a driver uploads.
//
// Registration order is the order in which texture atlases try extensions; the
// application registers DDS, WebP, JPEG, PNG, TGA. The registry holds at most
// limits::kMaxReaders readers and owns none. Main thread only.
#include <cstdint>

#include "kavrion/video/MipSurfaces.h"
#include "kavrion/video/PixelFormat.h"

namespace kavrion::filesystem {
class File;
}

namespace kavrion::video {

// What a reader reports: written straight into a texture's first four fields.
struct ImageInfo {
  int32_t width;
  int32_t height;
  int32_t mipLevels;
  PixelFormat format;
};

class IImageReader {
 public:
  virtual ~IImageReader();

  // Reads the file from its start. True when the file's extension is one of the
  // reader's and its header describes an image the engine can use: size within
  // the device's largest texture (limits::kMaxImageSide without a device), a
  // pixel format other than none. A file that passed the extension but not the
  // header is refused with a diagnostic naming the file.
  virtual bool readInfo(filesystem::File* file, ImageInfo& info) = 0;

  // Decodes the levels asked for (surfaces->entries[0 .. count - 1], ascending) in
  // info's format; only multi-level formats fill more than entry 0. The file must
  // still describe the image of info. False, with a diagnostic, when the file is
  // corrupt or truncated or info's format cannot be made from the file's pixels;
  // surfaces may then hold part of the image. Nothing is written outside a
  // surface's rows (pitch x rows of its level). Null file or surfaces: false.
  virtual bool readPixels(filesystem::File* file, const ImageInfo& info,
                          MipSurfaces* surfaces, uint32_t count) = 0;

  // Exact, case-sensitive comparison with each extension; false for null.
  bool supportsExtension(const char* extension) const;
  // Null past the end.
  const char* getExtension(uint32_t index) const;

  // NUL-terminated names one after the other, ended by an empty name.
  const char* const extensions;
  const uint32_t extensionCount;

 protected:
  explicit IImageReader(const char* extensionList);

  // The extension of the file's name is one of the reader's.
  bool acceptsName(filesystem::File* file) const;
};

// Registers a reader unless it is already registered; false for null, a reader
// already there or a full registry (the addition is logged in the last case too).
bool addImageReader(IImageReader* reader);
// Removes a registered reader, moving the later ones down; nothing otherwise.
void removeImageReader(IImageReader* reader);

uint32_t getImageReaderCount();
// In registration order; null outside 0 .. count - 1.
IImageReader* getImageReader(uint32_t index);
// The first registered reader that supports the extension; null when none does.
IImageReader* findImageReader(const char* extension);

}  // namespace kavrion::video
