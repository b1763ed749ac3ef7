#pragma once
// A texture read from an image file. It keeps no pixels: every fill opens the file
// by its name again and lets the reader that accepted it decode the levels.
#include "kavrion/core/String.h"
#include "kavrion/video/Texture.h"

namespace kavrion::filesystem {
class File;
}

namespace kavrion::video {

class IImageReader;

class FileBasedTexture : public Texture {
 public:
  // Takes the file's path as the name, then loadImageInfo.
  explicit FileBasedTexture(filesystem::File* file);

  // Picks the first registered reader that accepts the file, reads the image's size,
  // levels and format, and applies the driver's format substitution. The image is
  // refused (no reader kept, false, a diagnostic) when its format is none, its size
  // is below 1 x 1 or above the device's largest texture, or the driver's format
  // for it cannot be made from the file's pixels. False without a diagnostic when
  // no reader accepts the file.
  bool loadImageInfo(filesystem::File* file);

  // The file name, or "" when it is empty.
  const char* getName() const override;
  // Opens the file and lets the reader decode it into the surfaces in the texture's
  // format (after substitution the reader converts); a file that no longer opens
  // leaves them untouched.
  void fill(MipSurfaces& surfaces) override;

  // A reader accepted the file and the texture can be filled.
  bool isLoaded() const { return reader != nullptr; }

  String fileName;
  IImageReader* reader = nullptr;  // not owned

 private:
  bool acceptInfo(const char* name);
  bool applySubstitution(const char* name);
};

}  // namespace kavrion::video
