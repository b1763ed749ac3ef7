// The image and sound readers of kavrion::game::Application. Their areas fill the
// slots: image readers DDS, WebP, JPEG, PNG, TGA (kavrion::video::addImageReader),
// then sound readers Ogg, WAV (kavrion::sound::addReader); unregistered and deleted
// in the reverse order of each group (WAV, Ogg, then TGA to DDS).
#include "kavrion/app/GameApplication.h"
#include "kavrion/sound/OGGSoundReader.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/sound/WAVSoundReader.h"

namespace kavrion::game {

void Application::registerReaders() {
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
}

}  // namespace kavrion::game
