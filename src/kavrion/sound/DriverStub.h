#pragma once
// The silent driver: every call answers, no instance is ever made, so each sound
// request of the game finds no instance. Used when DirectSound 8 is unavailable.
#include "kavrion/sound/IDriver.h"

namespace kavrion::sound {

class DriverStub : public IDriver {
 public:
  bool init(const Settings& settings) override;
  bool isReady() override;
  Instance2D* createInstance2D(filesystem::File* file, SoundInfo& info, int32_t group) override;
  void stopAll() override;
  const char* getLastError() override;
};

}  // namespace kavrion::sound
