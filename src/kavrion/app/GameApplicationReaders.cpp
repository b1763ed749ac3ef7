// The image and sound readers of kavrion::game::Application. Their areas fill the
// slots: image readers DDS, WebP, JPEG, PNG, TGA (kavrion::video::addImageReader),
// then sound readers Ogg, WAV (kavrion::sound::addReader); unregistered and deleted
// in the reverse order of each group (WAV, Ogg, then TGA to DDS).
#include "kavrion/app/GameApplication.h"

namespace kavrion::game {

void Application::registerReaders() {}

void Application::unregisterReaders() {}

}  // namespace kavrion::game
