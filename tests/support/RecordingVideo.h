#pragma once
// The video facade over a recording driver and the recording 2D renderer, for
// tests of what gets drawn in which order; nothing reaches a device.
#include "kavrion/video/Video.h"
#include "support/RecordingDriver.h"
#include "support/RecordingRenderer.h"

namespace kavrion::video::test {

inline bool startRecordingVideo() {
  static const DriverCandidate kRecording[] = {
      {"recording", [](const Settings&) -> IDriver* { return new RecordingDriver(); }}};
  setDriverCandidates(kRecording, 1);
  setRendererMakers(&RecordingRenderer::make, &RecordingRenderer::make);
  return init(Settings());
}

inline void stopRecordingVideo() {
  shutdown();
  resetRendererMakers();
  setDriverCandidates(nullptr, 0);
}

inline RecordingRenderer& recordingRenderer() {
  return *static_cast<RecordingRenderer*>(getRenderer());
}

}  // namespace kavrion::video::test
