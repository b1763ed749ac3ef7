// The action buttons and grade flags objects make, in the interface's look.
#include "orvu/hud/ObjectInterfaceParts.h"

#include "orvu/hud/ActionButton.h"
#include "orvu/hud/GradeFlagsShower.h"
#include "orvu/objects/ObjectInterfaceParts.h"

namespace orvu::hud {
namespace {

// The shower reading its grade of the owner.
class OwnerGradeFlags : public GradeFlagsShower {
 public:
  OwnerGradeFlags(const GameLevelObject& owner, GradeOfObject grade)
      : GradeFlagsShower(nullptr, nullptr), owner_(owner), grade_(grade) {}
  uint32_t grade() const override { return grade_(owner_); }

 private:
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

kavrion::game::strategy::LevelObjectActionButton* makeButton(uint32_t frame,
                                                             uint32_t disabledFrame,
                                                             uint32_t action) {
  return new ActionButton(frame, disabledFrame, action);
}

ObjectGradeFlags* makeFlags(const GameLevelObject& owner, GradeOfObject grade) {
  return new Flags(owner, grade);
}

}  // namespace

void installObjectInterfaceMakers() {
  ObjectInterfaceMakers makers;
  makers.actionButton = makeButton;
  makers.gradeFlags = makeFlags;
  setObjectInterfaceMakers(makers);
}

}  // namespace orvu::hud
