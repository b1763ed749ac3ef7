#pragma once
// A level of play. No level format is read yet: the loader fails on its first
// step, so the game returns to the world map.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "orvu/level/LevelStatistics.h"

namespace orvu {

enum LevelState : int32_t {
  kLevelLoading = 0,
  kLevelWaiting = 1,  // loaded, waiting for the first action
  kLevelPlaying = 2,
  kLevelCompleted = 3,
  kLevelNewArtefact = 4,
  kLevelStatistics = 5,
  kLevelDone = 6,
};

class Level {
 public:
  static constexpr int32_t kResourceKinds = 40;

  Level() = default;
  virtual ~Level() = default;

  // One loading step; the document holder and progress persist between calls.
  // False when the file cannot be read.
  virtual bool loadByIterations(const char* fileName, void** document, float& progress);
  void startPlay() { state = kLevelWaiting; }
  int32_t cursorKindAt(const kavrion::Point& /*view*/) const { return 0; }
  virtual void draw(uint32_t /*passes*/) {}
  virtual void update(float /*dt*/, const kavrion::Point& /*cursor*/) {}
  virtual void updateWorld(float /*dt*/) {}
  // The stock amount of each resource kind, as the profile reads artefacts from it.
  const int32_t* stockByKind() const { return stock; }

  int32_t state = kLevelWaiting;
  LevelStatistics statistics;
  int32_t stock[kResourceKinds] = {};
};

}  // namespace orvu
