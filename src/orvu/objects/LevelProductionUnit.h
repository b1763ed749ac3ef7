#pragma once
// What the units of the six production buildings share: their two multi-atlas
// sprites, the idle postures with the head toggle, the plea for help (one a
// level-wide cooldown), the thanks and the end-of-level cheer, and the rule that
// an animation the atlases lack, or one of no length, ends at the next update.
#include <cstdint>
#include <initializer_list>

#include "kavrion/core/FixedString.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {

// What the shared states 0 to 3 play; each unit type may name them its own way.
struct SharedAnimationNames {
  const char* headUp;
  const char* headDown;
  const char* lookLoop;
  const char* idle;
  const char* look;
  const char* askHelp;
  const char* thanks;         // state 2; its end returns the unit to idle
  const char* levelOverRare;  // state 3, three times in ten
  const char* levelOver;
};
extern const SharedAnimationNames kGardenerAnimationNames;

enum ProductionUnitState : int32_t {
  kProductionUnitIdle = 0,
  kProductionUnitAskingHelp = 1,
  kProductionUnitThanks = 2,
  kProductionUnitLevelOver = 3,
};

class LevelProductionUnit : public LevelUnit {
 public:
  static constexpr float kPleaCooldown = 5.0f;  // seconds, shared by every unit of the level
  static constexpr float kPleaVolume = 0.25f;
  static constexpr const char* kPleaSound = "sound/worker_ask_help.ogg";
  static constexpr const char* kThanksSound = "sound/worker_thanks.ogg";

  // At the middle of the cell, over the atlases that load (the shadow ones
  // multiply); type names the unit in diagnostics.
  LevelProductionUnit(const char* type, int32_t cell, std::initializer_list<const char*> atlases,
                      std::initializer_list<const char*> shadowAtlases);
  ~LevelProductionUnit() override;
  LevelProductionUnit(const LevelProductionUnit&) = delete;
  LevelProductionUnit& operator=(const LevelProductionUnit&) = delete;

  // Every unit type and animation is reported anew (a new level, a new test).
  static void clearReports();

  // The animation of the shared states 0 to 3 (null for another state), after
  // the finished one (null when only a pick for the state is asked). Thanks that
  // ended return the unit to idle first; a plea sets the level's cooldown and a
  // plea or thanks plays its sound.
  const char* chooseSharedAnimation(const char* finished);
  // On both sprites, unless already the main sprite's current one. One that the
  // atlases lack or that has no length is reported once and ends at the next
  // update.
  void playAnimation(const char* name, float speed, bool loop);
  // Both sprites advance; a finished animation and every tag passed reach the
  // unit's hooks, as does one that could not play.
  void updateAnimation(float dt);
  // How far the current animation is, 0..1; 1 for one that could not play.
  float animationFraction() const;
  // The main sprite plays it (or could not play it: it ends at the next update).
  bool isPlaying(const char* name) const;
  // The level is won or past it (nothing without a level).
  bool isLevelOver() const;
  // The sprites at the unit's place.
  void placeSprites();
  void draw(bool shadow);

  // At home (column, row) plus the spot, in cells; the cell follows on the grid.
  void placeAtSpot(const kavrion::Point& home, const kavrion::Vector2& spot);
  // A straight walk from here to home plus the spot (by way of one more spot when
  // given), arriving with that facing.
  void walkToSpot(const kavrion::Point& home, const kavrion::Vector2& spot, int32_t arriveX,
                  int32_t arriveY, const kavrion::Vector2* via = nullptr);
  // The cell under his position, when that is on the grid.
  void takeCellOfPosition();
  // He and his path move by the step between the two homes.
  void moveHome(const kavrion::Point& from, const kavrion::Point& to);
  // Along the path at 4 x the units' walk speed; the walk animation follows a new
  // facing. True while a walk was under way.
  bool walkAlong(float dt, float walkSpeed, bool loop);
  // "walk_<facing>" while the path has a leg left; another facing keeps the
  // current animation.
  void playWalkAnimation(float speed, bool loop);

  int32_t state = kProductionUnitIdle;
  bool headUp = false;
  const SharedAnimationNames* sharedNames = &kGardenerAnimationNames;

 protected:
  virtual void onAnimationFinished(const char* name) = 0;
  virtual void onAnimationTag(const char* /*name*/) {}

 private:
  const char* type_;
  kavrion::FixedString<32> unplayable_;  // an animation that ends at the next update
  bool endPending_ = false;
};

}  // namespace orvu
