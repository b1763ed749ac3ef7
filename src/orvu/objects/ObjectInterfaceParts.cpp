// The makers of the interface pieces objects show, as the interface installed them.
#include "orvu/objects/ObjectInterfaceParts.h"

namespace orvu {
namespace {

// Keeps one table of maker functions, filled from outside, and lets objects ask it for interface
// pieces without knowing who builds them.
ObjectInterfaceMakers g_makers;

}  // namespace

// The whole table is replaced, so an entry left null in makers switches that piece off.
void setObjectInterfaceMakers(const ObjectInterfaceMakers& makers) { g_makers = makers; }

kavrion::game::strategy::LevelObjectActionButton* makeObjectActionButton(uint32_t frame,
                                                                         uint32_t disabledFrame,
                                                                         uint32_t action) {
  return g_makers.actionButton ? g_makers.actionButton(frame, disabledFrame, action) : nullptr;
}

ObjectGradeFlags* makeObjectGradeFlags(const GameLevelObject& owner, GradeOfObject grade) {
  // A null grade function also gives null, so the maker is not called without one.
  return g_makers.gradeFlags && grade ? g_makers.gradeFlags(owner, grade) : nullptr;
}

ObjectOfferBubble* makeObjectOfferBubble() {
  return g_makers.offerBubble ? g_makers.offerBubble() : nullptr;
}

}  // namespace orvu
