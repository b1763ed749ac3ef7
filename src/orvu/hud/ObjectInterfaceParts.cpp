// The action buttons and grade flags objects make, in the interface's look.
#include "orvu/hud/ObjectInterfaceParts.h"

#include "orvu/hud/ActionButton.h"
#include "orvu/hud/ExchangeOfferBubble.h"
#include "orvu/hud/GradeFlagsShower.h"
#include "orvu/level/Level.h"
#include "orvu/objects/ObjectInterfaceParts.h"

namespace orvu::hud {
namespace {

// The shower reading its grade of the owner.
class OwnerGradeFlags : public GradeFlagsShower {
 public:
  // The base gets null for both of its arguments because the grade comes from the override below,
  // which calls the given function on the owner.
  OwnerGradeFlags(const GameLevelObject& owner, GradeOfObject grade)
      : GradeFlagsShower(nullptr, nullptr), owner_(owner), grade_(grade) {}
  // Asked anew on each call and not stored, so a changed grade of the owner shows without any
  // notice to the flags.
  uint32_t grade() const override { return grade_(owner_); }

 private:
  // Held by reference and not counted: the owner must outlive its flags.
  const GameLevelObject& owner_;
  GradeOfObject grade_;
};

class Flags : public ObjectGradeFlags {
 public:
  Flags(const GameLevelObject& owner, GradeOfObject grade) : shower_(owner, grade) {}
  void place(const kavrion::Point& anchor) override {
    shower_.anchorX = anchor.x;
    shower_.anchorY = anchor.y;
  }
  void update(float dt) override { shower_.update(dt); }
  void draw() override { shower_.draw(); }

 private:
  OwnerGradeFlags shower_;
};

// Hands out a new object and keeps no pointer to it, so deleting it is up to the receiver; the two
// makers below work the same way.
kavrion::game::strategy::LevelObjectActionButton* makeButton(uint32_t frame,
                                                             uint32_t disabledFrame,
                                                             uint32_t action) {
  return new ActionButton(frame, disabledFrame, action);
}

ObjectGradeFlags* makeFlags(const GameLevelObject& owner, GradeOfObject grade) {
  return new Flags(owner, grade);
}

// The level's bubble over an exchanger's visitor.
class OfferBubble : public ObjectOfferBubble {
 public:
  void setOffer(const kavrion::game::strategy::ResourceList& price,
                const kavrion::game::strategy::ResourceList& income,
                const LevelServices* level) override {
    // The bubble needs the concrete Level, while objects know only the services interface.
    // Services that are null or of another type arrive as a null level.
    bubble_.setOffer(price, income, dynamic_cast<const Level*>(level));
  }
  void setAnchor(const kavrion::Point& point) override { bubble_.setAnchor(point); }
  void show() override { bubble_.show(); }
  void update(float dt) override { bubble_.update(dt); }
  void draw() override { bubble_.draw(); }

 private:
  ExchangeOfferBubble bubble_;
};

ObjectOfferBubble* makeOfferBubble() { return new OfferBubble(); }

}  // namespace

// Object code makes these parts through the registered functions, so this has to run before the
// first object asks for one.
void installObjectInterfaceMakers() {
  ObjectInterfaceMakers makers;
  makers.actionButton = makeButton;
  makers.gradeFlags = makeFlags;
  makers.offerBubble = makeOfferBubble;
  setObjectInterfaceMakers(makers);
}

}  // namespace orvu::hud
