// orvu::LevelWizard: the overgrown places he clears, or the staff he charges deal by deal.
#include <algorithm>
#include <cstring>

#include "kavrion/game/strategy/Action.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelQuestStaff.h"
#include "orvu/objects/LevelServices.h"

namespace orvu {

using kavrion::Point;
namespace act = kavrion::game::strategy;

namespace {

constexpr const char* kTalkPrefix = "talk_";

// Body and shadow atlas names are filled in step, so number i in one list pairs with number i in
// the other.
LevelExchangerUnit::Kind wizardKind() {
  LevelExchangerUnit::Kind kind{
      {}, {}, "particles/indus_talk.emt", kTalkPrefix, "sound/wizard_talk.ogg"};
  for (int i = 1; i <= 6; ++i) {
    kind.atlases.push_back("units/wizard" + std::to_string(i));
    kind.shadowAtlases.push_back("units/wizard" + std::to_string(i) + "_shadow");
  }
  return kind;
}

}  // namespace

LevelWizard::LevelWizard(const char* typeText, uint32_t sub, const Point& at)
    : LevelExchangerUnit(typeText, sub, at, wizardKind()) {}

LevelWizard::~LevelWizard() { releaseLinks(); }

LevelWizard* LevelWizard::createFromXml(const pugi::xml_node& node) {
  return createAs<LevelWizard>(node);
}

// Gives back the references taken in linkPlaces. Zeroing the count and the staff pointer lets it
// run twice without releasing twice.
void LevelWizard::releaseLinks() {
  for (uint32_t i = 0; i < linkedCount; ++i) linkedPlaces[i]->release();
  linkedCount = 0;
  if (staff) staff->release();
  staff = nullptr;
}

// Scans the level's objects once and retains what it keeps. The first staff found decides that
// this wizard charges a staff; overgrown places that are not decoration are taken in list order
// until kMaxLinks, and later ones are ignored.
void LevelWizard::linkPlaces() {
  linked = true;
  const LevelServices* owner = levelServices();
  if (!owner) return;
  for (GameLevelObject* object : owner->objectList()) {
    if (!staff) {
      if (auto* found = dynamic_cast<LevelQuestStaff*>(object)) {
        staff = found;
        staff->retain();
        continue;
      }
    }
    auto* place = dynamic_cast<LevelConstructionPlace*>(object);
    if (!place || place->decoration || !place->overgrown || linkedCount == kMaxLinks) continue;
    place->retain();
    linkedPlaces[linkedCount++] = place;
  }
}

// Linking waits for the first tick at which the level services exist, since the object list comes
// from them.
void LevelWizard::tick(float dt) {
  if (!linked && levelServices()) linkPlaces();
  LevelExchangerUnit::tick(dt);
}

uint32_t LevelWizard::getAvailableActions() {
  return talked ? 0u : LevelExchanger::getAvailableActions();
}

const LevelExchangerUnit::Fade* LevelWizard::fade() const {
  static constexpr Fade kFade = {0.8f, 0.95f, 0.9f, 0.1f};
  return staff ? nullptr : &kFade;
}

// Without a staff the deal clears the linked places and the wizard removes himself. With one, the
// deal adds its cost to the staff's charge, and he either retires or offers the deal again.
void LevelWizard::finishAction() {
  if (!staff) {
    for (uint32_t i = 0; i < linkedCount; ++i) {
      if (!linkedPlaces[i]->markedForRemoval) linkedPlaces[i]->overgrown = false;
    }
    LevelExchanger::finishAction();
    markedForRemoval = true;
    return;
  }
  LevelExchanger::finishAction();
  if (!act::isResourceListEmpty(cost.cost)) {
    staff->charge(cost.cost.entries.empty() ? 0 : cost.cost.entries[0].amount);
  }
  // At full charge he stays as decoration. Below it talked is reset, because getAvailableActions
  // offers nothing while it is set.
  if (staff->chargeCount >= LevelQuestStaff::kFullCharge) {
    decoration = true;
  } else {
    talked = false;  // the deal again
  }
}

void LevelWizard::update(float dt) {
  LevelExchangerUnit::update(dt);
  // A place built on or torn down is let go, so no link outlives its object.
  uint32_t kept = 0;
  // Closes gaps in place: with links A, B, C and B marked, C moves to slot 1, kept ends at 2 and
  // slot 2 is nulled below.
  for (uint32_t i = 0; i < linkedCount; ++i) {
    if (linkedPlaces[i]->markedForRemoval) {
      linkedPlaces[i]->release();
    } else {
      linkedPlaces[kept++] = linkedPlaces[i];
    }
  }
  std::fill(linkedPlaces + kept, linkedPlaces + linkedCount, nullptr);
  linkedCount = kept;
  if (staff && staff->markedForRemoval) {
    staff->release();
    staff = nullptr;
  }
  // While places are linked his own fade is replaced by the brightest of theirs, so 0.2 and 0.7
  // give 0.7. With none he keeps his own.
  float brightest = linkedCount > 0 ? 0.0f : hoverFade;
  for (uint32_t i = 0; i < linkedCount; ++i)
    brightest = std::max(brightest, linkedPlaces[i]->hoverFade);
  hoverFade = brightest;
}

void LevelWizard::onAnimationEvent(int32_t count) {
  if (!talked || !mainSprite) return;
  const int32_t n = std::min<int32_t>(count, int32_t(std::size(mainSprite->events)));
  for (int32_t i = 0; i < n; ++i) {
    const kavrion::video::SpriteEvent& event = mainSprite->events[i];
    if (event.kind != kavrion::video::kSpriteEventFinished || !event.animation) continue;
    // When a talk clip ends he goes on to the action clip; returning here leaves the remaining
    // events unread once the sprite has been switched.
    if (std::strncmp(event.animation->name.c_str(), kTalkPrefix, std::strlen(kTalkPrefix)) == 0) {
      playFacing("action_");
      return;
    }
  }
}

}  // namespace orvu
