#pragma once
// The quarry, which hews rocks by itself in rounds: its mason works the stone
// with his pickaxe while the crane idles, and once only the length of the
// crane's lift is left of the round, the crane lifts the round's rocks out.
#include <cstdint>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/Geometry.h"
#include "kavrion/game/strategy/ResourceList.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelProductionUnit.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"

namespace orvu {

class LevelQuarry;

enum QuarryMasonState : int32_t {
  kMasonHewing = 4,
  kMasonWatching = 5,  // the lift
};

class LevelQuarryMason : public LevelProductionUnit {
 public:
  static constexpr const char* kPickSound = "sound/worker_kirka.ogg";

  // At his stand spot by the quarry's cell, idle, part-way into his animation.
  LevelQuarryMason(const kavrion::Point& home, LevelQuarry& quarry);

  // States 0 to 3 start at the stand spot with no path; then the animation.
  void setState(int32_t value);
  // Moves him with his home.
  void setHome(const kavrion::Point& cell);
  kavrion::Vector2 standSpot() const;
  void onAnimationFinished(const char* name) override;
  // A tag in "kirka" is the pickaxe striking.
  void onAnimationTag(const char* name) override;

  LevelQuarry& quarry;
  kavrion::Point home;
};

class LevelQuarry : public LevelSelfWorkedConstruction {
 public:
  enum Phase : int32_t { kWaiting = 0, kLifting = 1, kIdle = 2 };
  static constexpr int32_t kRows = 13;  // the type's frame records the tables cover
  static constexpr const char* kCraneSound = "sound/quarry_crane.ogg";

  LevelQuarry(const char* type, uint32_t grade, bool destroyed, int32_t substate,
              const kavrion::Point& cell);
  // A quarry of grade 1 at the cell (the footprint is the type's).
  LevelQuarry(const kavrion::Point& cell, const kavrion::Point& footprint);
  ~LevelQuarry() override;
  LevelQuarry(const LevelQuarry&) = delete;
  LevelQuarry& operator=(const LevelQuarry&) = delete;
  static LevelQuarry* createFromXml(const pugi::xml_node& node);

  void update(float dt) override;
  void tick(float dt) override;
  void startAction(uint32_t action) override;
  void finishAction() override;
  void setScreenPosition(const kavrion::Point& point) override;
  void onStateChanged() override;
  void draw(int32_t layer) override;
  // The grade's first drop record by the horn of plenty, the head artefact and
  // the problem's round factor, truncated per kind; nothing for a record of no
  // speed.
  void getProduction(kavrion::game::strategy::ResourceList& out) const override;

  void setPhase(int32_t value);
  void updateGrowth(float dt);
  // P: 1 / the speed of the grade's first drop record; 0 without a usable one.
  float roundPeriod() const;
  // D: the grade's lift animation's length; 0 when the atlases lack it.
  float liftLength() const;
  using AnimationName = kavrion::FixedString<16>;
  // The grade's crane animation of that kind ("idle", "action", "return").
  AnimationName craneAnimation(const char* kind) const;

  int32_t phase = kIdle;
  LevelQuarryMason* mason = nullptr;  // owned
  float waitingTimer = 0.0f;          // seconds
  kavrion::video::Sprite quarrySprite;
  int32_t quarryFrames[2] = {};              // current row, other row
  kavrion::video::Sprite* crane = nullptr;   // owned
  kavrion::video::Sprite* craneShadow = nullptr;  // owned
  int32_t craneFrames[2] = {};
  int32_t craneShadowFrames[2] = {};

 private:
  // Both crane sprites start the animation, advanced by 0 s; a lift the atlases
  // lack (or of no length) ends at the next update.
  void playCrane(const char* kind, bool loop);
  // Both crane sprites advance; true when the lift ended.
  bool animateCrane(float dt);
  void drawFramed(kavrion::video::Sprite& sprite, const int32_t frames[2], bool highlight);
  mutable bool reportedNoSpeed_ = false;
  bool liftEndsNow_ = false;
};

}  // namespace orvu
