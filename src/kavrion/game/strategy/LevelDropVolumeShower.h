#pragma once
// The display that takes over a drop the player has collected and shows where its
// amount goes. The game implements it and registers its one instance as the
// engine-wide shower that levels hand their drops to.
namespace kavrion::game::strategy {

class LevelDrop;

class LevelDropVolumeShower {
 public:
  LevelDropVolumeShower() = default;
  virtual ~LevelDropVolumeShower() = default;
  LevelDropVolumeShower(const LevelDropVolumeShower&) = delete;
  LevelDropVolumeShower& operator=(const LevelDropVolumeShower&) = delete;

  // Takes over a just collected drop, holding a reference while it shows it;
  // false when it cannot.
  virtual bool show(LevelDrop* drop) = 0;
  // Ends every running display at once and releases its drops.
  virtual void clear() = 0;
  virtual bool isIdle() = 0;
  // Advances the displays; moves their drops with LevelDrop::freezeAt.
  virtual void update(float dt) = 0;
  virtual void draw() = 0;
};

// The engine-wide shower (not owned; null until the game sets it).
void setDropVolumeShower(LevelDropVolumeShower* shower);
LevelDropVolumeShower* getDropVolumeShower();

}  // namespace kavrion::game::strategy
