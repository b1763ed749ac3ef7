#pragma once
// The tuning values of "settings.xml": one process-wide record that the level, its
// interface, the objects and the units read directly. Every value starts at its
// built-in value, which holds while the file, its section or its element is not
// read; an element that is read sets its missing attributes to their attribute
// defaults (orvu::GameData::loadTuning), which often differ.
#include <cstdint>

#include "kavrion/core/FixedArray.h"
#include "kavrion/core/Geometry.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/game/strategy/ActionPoint.h"
#include "kavrion/game/strategy/ResourceList.h"

namespace orvu {

// Work points of an object, in file order; at most N.
template <uint32_t N>
using PointList = kavrion::FixedArray<kavrion::game::strategy::ActionPoint, N>;

struct ProblemTuning {
  uint32_t color = 0xFFFFFFFF;  // ARGB
  float penalty = 1.0f;
  float encouragement = 1.0f;
  float time = 0.0f;  // seconds
  uint32_t minRounds = 0;
  uint32_t maxRounds = 0;
};

struct GhostTuning {
  float flySpeed = 1.0f;
  uint32_t lives = 1;
  uint32_t mana = 0;
  uint32_t power = 0;
  float boundRadius = 1.0f;
  float scaling = 1.0f;
};

struct ProtectionTuning {
  float reloadTime = 0.0f;  // seconds
  uint32_t area = 0;
  uint32_t power = 0;
};

struct GroveGradeTuning {
  uint32_t lives = 0;
  float startRepairTimeout = 0.0f;  // seconds
  float repairSpeed = 0.0f;
};

// Interface points over an object: action button and progress shower offsets.
struct ObjectUiTuning {
  kavrion::Point progressShift;
  kavrion::Point livesShift;
  kavrion::Point centralPoint;
};

// An object whose only cost is its repair (the numbers of these objects come from
// the tuning file rather than a data table). Costs read from the tuning file are
// tuning costs: a missing one stays the default record, which offers nothing
// (ActionCost::isEmpty).
template <uint32_t N>
struct RepairedObjectTuning {
  ObjectUiTuning ui;
  kavrion::game::strategy::ActionCost repair;
  PointList<N> points;
};

struct Tuning {
  using ActionCost = kavrion::game::strategy::ActionCost;
  using ResourceList = kavrion::game::strategy::ResourceList;
  static constexpr uint32_t kGradeRecords = 4;  // "normal", then grades 1-3

  // time
  float dropAutotakeTimeout = 1e30f;

  // ui
  uint32_t cameraBorderAreaSize = 5;
  float cameraShiftSpeed = 0.5f;
  uint32_t selectorActiveColor = 0xFF00FF00;
  uint32_t selectorInactiveColor = 0xFFFF0000;
  float cloudsAppearRate = 2.0f;  // 1 / seconds
  float cloudsShowTime = 1.0f;
  float cloudsDisappearRate = 2.0f;
  float orvuAreaTimeOut = 2.0f;
  float orvuAreaAppearRate = 0.5f;
  float orvuAreaDisappearRate = 0.5f;
  kavrion::Vector2 dropUpwardVelocity;  // (0, -speed)
  float dropUpwardTime = 1.0f;
  float completeLevelTime = 10.0f;

  // problems
  ProblemTuning drought;
  ProblemTuning flood;
  ProblemTuning freezing;
  float newWorkerSickTimeout = 1.0f;
  uint32_t minimumNotSickWorkers = 1;

  // drops: the boosters
  float sandalsTime = 1e30f;
  float sandalsRunSpeed = 1.0f;
  float sandalsWorkSpeed = 0.0f;
  float fertilityTime = 1e30f;
  ResourceList fertilityGain;
  float scalesTime = 1e30f;
  float scalesBenefit = 0.0f;
  float hornTime = 1e30f;
  float hornBenefit = 0.0f;
  float shieldTime = 1e30f;
  float shieldGhostLiveTime = 0.0f;

  // unit: cells per second and idle seconds
  float runSpeed = 2.2f;
  float runTrolleySpeed = 2.2f;
  float walkSpeed = 2.2f;
  float sickSpeed = 0.5f;
  float stayMinimum = 1.0f;
  float stayMaximum = 2.0f;
  float stayAfterRunWithTrolley = 1.0f;

  // ghosts
  uint32_t userKickPower = 1;
  GhostTuning normalGhost;
  GhostTuning purpleGhost;
  GhostTuning redGhost;

  // objects
  struct {
    ObjectUiTuning ui;
    ActionCost repair;
    ActionCost cure;
    PointList<8> points;
    PointList<8> curePoints;
  } altar;
  RepairedObjectTuning<9> barrier;
  struct {
    ObjectUiTuning ui;
    GroveGradeTuning grades[kGradeRecords];
    ActionCost build;
    ActionCost upgrade[3];   // upgrade1 to upgrade3
    ActionCost destroy[5];   // destroy0 to destroy4
    ActionCost repair;
    ActionCost drop[4];      // drop1 to drop4
    PointList<8> points;
  } grove;
  RepairedObjectTuning<8> ram;
  RepairedObjectTuning<9> road;
  struct {
    ObjectUiTuning ui;
    ActionCost destroy;
    PointList<4> points;
  } rock;
  struct {
    ObjectUiTuning ui;
    ActionCost defaultCost;
    PointList<2> points;
  } stockade;
  RepairedObjectTuning<9> statue;
  RepairedObjectTuning<9> statue2;
  RepairedObjectTuning<5> treeOfLove;
  struct {
    ObjectUiTuning ui;
    ActionCost repair[3];  // repair1 to repair3
    PointList<2> points;
  } questDam;
  struct {
    ObjectUiTuning ui;
    ActionCost repair[3];
    PointList<6> points;
  } questWizardStatue;
  ProtectionTuning ghostsProtection[kGradeRecords];
  // Drop pacing, also handed to the engine's level objects.
  uint32_t dropMaxItemsCount = 10;
  float dropNextWaitTime = 0.15f;
  uint32_t dropMaxStepCount = 5;
  struct {
    ObjectUiTuning ui;  // progress shift and central point
    ActionCost defaultCost;
    PointList<4> points;
  } totem;
  struct {
    ActionCost defaultCost;  // chopping; its income moved to income
    ActionCost income;       // drop list only
    PointList<4> points;
  } tree;
  struct {
    ObjectUiTuning ui;  // progress shift and central point
    ActionCost defaultCost;  // its income moved to catchList
    ResourceList catchList;
    PointList<8> points;
  } lake;
  struct {
    ObjectUiTuning ui;  // central point
    PointList<8> points;
    PointList<8> workPoints;  // the same points, for the construction place's work
  } constructionPlace;
  RepairedObjectTuning<9> waterpump;
};

}  // namespace orvu
