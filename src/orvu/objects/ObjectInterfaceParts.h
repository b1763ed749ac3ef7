#pragma once
// The pieces of the in-level interface that objects show over themselves: action
// buttons and grade flags. Their look lives with the interface, a floor above the
// objects, which installs the makers; without them (a level shown with no
// interface) objects make neither and show nothing of them.
#include <cstdint>

#include "kavrion/core/Geometry.h"

#include "kavrion/game/strategy/ResourceList.h"

namespace kavrion::game::strategy {
class LevelObjectActionButton;
}

namespace orvu {

class GameLevelObject;
class LevelServices;

// A row of flags, one per grade, over an object; the owner places and draws it.
class ObjectGradeFlags {
 public:
  virtual ~ObjectGradeFlags() = default;
  // The middle of the row, in level pixels.
  virtual void place(const kavrion::Point& anchor) = 0;
  virtual void update(float dt) = 0;
  virtual void draw() = 0;
};

// The price and income an exchanger's visitor offers, in a cloud over its head.
class ObjectOfferBubble {
 public:
  virtual ~ObjectOfferBubble() = default;
  // The level colours the price by its stock; null leaves it plain.
  virtual void setOffer(const kavrion::game::strategy::ResourceList& price,
                        const kavrion::game::strategy::ResourceList& income,
                        const LevelServices* level) = 0;
  // Lays out when the point moved.
  virtual void setAnchor(const kavrion::Point& point) = 0;
  // Shown for the clouds' show time.
  virtual void show() = 0;
  virtual void update(float dt) = 0;
  virtual void draw() = 0;
};

// The grade an owner shows; asked on every draw.
using GradeOfObject = uint32_t (*)(const GameLevelObject& owner);

struct ObjectInterfaceMakers {
  // A round button of the in-level atlas that orders the action.
  kavrion::game::strategy::LevelObjectActionButton* (*actionButton)(uint32_t frame,
                                                                    uint32_t disabledFrame,
                                                                    uint32_t action) = nullptr;
  // Flags showing what grade reads of the owner, which outlives them.
  ObjectGradeFlags* (*gradeFlags)(const GameLevelObject& owner, GradeOfObject grade) = nullptr;
  ObjectOfferBubble* (*offerBubble)() = nullptr;
};

void setObjectInterfaceMakers(const ObjectInterfaceMakers& makers);
// Null without an installed maker.
kavrion::game::strategy::LevelObjectActionButton* makeObjectActionButton(uint32_t frame,
                                                                         uint32_t disabledFrame,
                                                                         uint32_t action);
ObjectGradeFlags* makeObjectGradeFlags(const GameLevelObject& owner, GradeOfObject grade);
ObjectOfferBubble* makeObjectOfferBubble();

}  // namespace orvu
