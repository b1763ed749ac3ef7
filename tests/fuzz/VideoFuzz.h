#pragma once
// The video targets' surroundings: the facade started over the silent driver, the
// five image readers registered in the application's order, and the input served
// by name from memory through the provider registry, so that textures, atlases and
// fonts open their files the way the game does.
#include <string>

#include "FuzzSupport.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/video/DriverStub.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/image/DDSImageReader.h"
#include "kavrion/video/image/ImageReaders.h"
#include "kavrion/video/image/JPGImageReader.h"
#include "kavrion/video/image/PNGImageReader.h"
#include "kavrion/video/image/TGAImageReader.h"
#include "kavrion/video/image/WEBPImageReader.h"
#include "support/MemoryProvider.h"

namespace kavrion::fuzz {

class VideoWorld {
 public:
  // Made on first use and kept for the process: starting the facade per input
  // would cost more than most inputs.
  static VideoWorld& get() {
    static VideoWorld world;
    return world;
  }

  // Every file opened for an input has been given back.
  void checkAllClosed() const { check(files.opened == files.closed, "a file stayed open"); }

  test::MemoryProvider files;

 private:
  VideoWorld() {
    quietLog();
    if (!video::startDriverWith(new video::DriverStub(), video::Settings())) {
      fail("the video facade did not start over the silent driver");
    }
    filesystem::addProvider(&files);
    for (video::IImageReader* reader : readers_) video::addImageReader(reader);
  }

  video::DDSImageReader dds_;
  video::WEBPImageReader webp_;
  video::JPGImageReader jpg_;
  video::PNGImageReader png_;
  video::TGAImageReader tga_;
  video::IImageReader* readers_[5] = {&dds_, &webp_, &jpg_, &png_, &tga_};
};

// A small 32-bit top-down TGA, the texture under the atlas and font targets.
inline std::string smallImage(uint16_t width, uint16_t height) {
  std::string tga(18, '\0');
  tga[2] = 2;  // true colour
  tga[12] = static_cast<char>(width & 0xFF);
  tga[13] = static_cast<char>(width >> 8);
  tga[14] = static_cast<char>(height & 0xFF);
  tga[15] = static_cast<char>(height >> 8);
  tga[16] = 32;
  tga[17] = 0x28;  // eight alpha bits, top row first
  tga.append(size_t(width) * height * 4, '\x7F');
  return tga;
}

}  // namespace kavrion::fuzz
