// kavrion::sound::DriverStub: the silent driver.
#include "kavrion/sound/DriverStub.h"

#include "kavrion/filesystem/FileSystem.h"

namespace kavrion::sound {

// Answers without a device or a thread: init and isReady succeed at once, and createInstance2D
// hands the file and info to discardSound before returning null, as the interface requires.
bool DriverStub::init(const Settings&) { return true; }

bool DriverStub::isReady() { return true; }

Instance2D* DriverStub::createInstance2D(filesystem::File* file, SoundInfo& info, int32_t) {
  discardSound(file, info);
  return nullptr;
}

void DriverStub::stopAll() {}

const char* DriverStub::getLastError() { return nullptr; }

}  // namespace kavrion::sound
