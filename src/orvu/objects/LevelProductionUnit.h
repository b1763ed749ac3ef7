#pragma once
// What the units of the six production buildings share: their two multi-atlas
// sprites, the idle postures with the head toggle, the plea for help (one a
// level-wide cooldown), the thanks and the end-of-level cheer, and the rule that
// an animation the atlases lack, or one of no length, ends at the next update.
#include <cstdint>
#include <initializer_list>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/Geometry.h"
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

  // The spots of the units count in cells from their home cell's column and row.
  // The unit at home + spot, in the cell under it where that is on the grid.
  void placeAtSpot(const kavrion::Point& home, const kavrion::Vector2& spot);
  // The state taken: a shared one (idle to level over) stands the unit at
  // home + stand with no path; every state then starts its animation.
  void enterState(int32_t value, const kavrion::Point& home, const kavrion::Vector2& stand);
  // A straight walk from here to home + spot (by way of home + via when given),
  // arriving with that facing.
  void walkToSpot(const kavrion::Point& home, const kavrion::Vector2& spot, int32_t facingX,
                  int32_t facingY, const kavrion::Vector2* via = nullptr);
  // The cell under his position, when that is on the grid.
  void takeCellOfPosition();
  // The unit and its path moved with a home that moved.
  void shiftHome(const kavrion::Point& from, const kavrion::Point& to);
  // d cells along the path, noting the leg walked; true when the facing turned
  // with the walk still going.
  bool walkAlong(float d);
  // "walk_" and the facing's word, at the speed; nothing without a walk, and a
  // facing without a word keeps the current animation.
  void playWalkAnimation(float speed, bool loop);
  // The work done of a round of one, two or three work animations (their names
  // in order), split 1; 0.5 / 0.5; 0.3 / 0.4 / 0.3. A round of one counts 0 in
  // another animation; longer rounds keep their value while walking between.
  float workFractionOf(int32_t parts, const char* first, const char* second, const char* third);

  // The units walk at this many times the units' walk speed.
  static constexpr float kWalkFactor = 4.0f;

  int32_t state = kProductionUnitIdle;
  bool headUp = false;
  float workFraction = 0.0f;
  int32_t legX = 0, legY = 1;  // the facing of the walk's last leg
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
