// The image and sound readers of kavrion::game::Application. Their areas fill the
// slots: image readers DDS, WebP, JPEG, PNG, TGA (kavrion::video::addImageReader),
// then sound readers Ogg, WAV (kavrion::sound::addReader); unregistered and deleted
// in the reverse order of each group (WAV, Ogg, then TGA to DDS).
#include "kavrion/game/GameApplication.h"
#include "kavrion/sound/OGGSoundReader.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/sound/WAVSoundReader.h"
#include "kavrion/video/image/DDSImageReader.h"
#include "kavrion/video/image/ImageReaders.h"
#include "kavrion/video/image/JPGImageReader.h"
#include "kavrion/video/image/PNGImageReader.h"
#include "kavrion/video/image/TGAImageReader.h"
#include "kavrion/video/image/WEBPImageReader.h"

namespace kavrion::game {

void Application::registerReaders() {
  imageReaders_[0] = new video::DDSImageReader();
  imageReaders_[1] = new video::WEBPImageReader();
  imageReaders_[2] = new video::JPGImageReader();
  imageReaders_[3] = new video::PNGImageReader();
  imageReaders_[4] = new video::TGAImageReader();
  for (video::IImageReader* reader : imageReaders_) video::addImageReader(reader);
  soundReaders_[0] = new sound::OGGSoundReader();
  soundReaders_[1] = new sound::WAVSoundReader();
  sound::addReader(soundReaders_[0]);
  sound::addReader(soundReaders_[1]);
}

void Application::unregisterReaders() {
  for (int i = 1; i >= 0; --i) {
    sound::removeReader(soundReaders_[i]);
    delete soundReaders_[i];
    soundReaders_[i] = nullptr;
  }
  for (int i = 4; i >= 0; --i) {
    video::removeImageReader(imageReaders_[i]);
    delete imageReaders_[i];
    imageReaders_[i] = nullptr;
  }
}

}  // namespace kavrion::game
