#pragma once
// What the samples that draw content share: the program folder with the two
// content packages beside it mounted through the file system, and the frame clock.
#include <cstdint>

#include "kavrion/core/String.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "kavrion/os/Clock.h"
#include "kavrion/os/Os.h"

namespace kavrion::app {

class SampleContent {
 public:
  SampleContent() = default;
  SampleContent(const SampleContent&) = delete;
  SampleContent& operator=(const SampleContent&) = delete;
  ~SampleContent() { unmount(); }

  // The program folder, then "data.hpkg" and "localization.hpkg" beside it, which
  // override loose files. False when the folder is unknown or a provider is refused.
  bool mount() {
    String folder;
    if (!os::getFolder(os::kProgramFolder, folder)) return false;
    providers_[0] = new filesystem::StorageProvider(folder);
    providers_[1] = new filesystem::PackageProvider(folder + "data.hpkg");
    providers_[2] = new filesystem::PackageProvider(folder + "localization.hpkg");
    for (filesystem::Provider* provider : providers_) {
      if (!filesystem::addProvider(provider)) return false;
    }
    return true;
  }

  void unmount() {
    for (int i = kProviders - 1; i >= 0; --i) {
      if (providers_[i]) filesystem::removeProvider(providers_[i]);
      delete providers_[i];
      providers_[i] = nullptr;
    }
  }

 private:
  static constexpr int kProviders = 3;
  filesystem::Provider* providers_[kProviders] = {};
};

// Seconds between frames, at most kLongestStep (a stalled window does not jump).
class SampleClock {
 public:
  static constexpr float kLongestStep = 0.1f;

  void start() { last_ = os::getTimeMs(); }
  float elapsed() {
    uint32_t now = os::getTimeMs();
    float dt = static_cast<float>(now - last_) * 0.001f;
    last_ = now;
    return dt < kLongestStep ? dt : kLongestStep;
  }

 private:
  uint32_t last_ = 0;
};

}  // namespace kavrion::app
