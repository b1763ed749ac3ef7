#pragma once
// The flights of collected drops from the level to their counters on the main
// bar: each collected food, wood, rocks, oil or mana drop leaves its place as an
// icon that curves up to its counter, shrinking, and pulses there once; its
// amount rises as a label over the place and fades. Drops of other kinds are
// marked taken at once. The one instance is the engine's drop shower.
#include <cstdint>
#include <memory>

#include "kavrion/core/Geometry.h"
#include "kavrion/game/strategy/LevelDropVolumeShower.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::video {
class TextMesh;
}

namespace orvu {

struct DropFlight {
  DropFlight();
  ~DropFlight();
  void update(float dt);
  // Ends the flight at once: its drop lands at the counter and is let go.
  void finish();
  // The pulse at the counter: from 0.75 to 1.5 times the icon's size, fading.
  void land(float dt);

  float labelStartX = 0.0f, labelStartY = 0.0f;  // level pixels
  float targetX = 0.0f, targetY = 0.0f;          // view pixels
  float progress = 1.0f;                         // 1: idle
  float landingTimer = 0.0f;                     // seconds
  std::unique_ptr<kavrion::video::TextMesh> label;
  kavrion::game::strategy::LevelDrop* drop = nullptr;  // counted
  kavrion::video::Sprite icon;
};

class DropVolumeShower : public kavrion::game::strategy::LevelDropVolumeShower {
 public:
  static constexpr int32_t kFlights = 32;

  DropVolumeShower();
  ~DropVolumeShower() override;

  bool show(kavrion::game::strategy::LevelDrop* drop) override;
  void clear() override;
  bool isIdle() override;
  void update(float dt) override;
  void draw() override;

  // The counter a kind flies to; false for kinds without one.
  static bool counterPoint(int32_t kind, kavrion::Point& out);

  DropFlight flights[kFlights];
};

}  // namespace orvu
