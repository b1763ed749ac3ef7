// orvu::Level40Miru: random animations with their sounds, and death.
#include "orvu/objects/Level40Miru.h"

#include <cstring>
#include <string>
#include <vector>

#include "kavrion/core/Random.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;

namespace {

// Half the sum of the two cell steps, back.
constexpr Point kPlacementShift = {-16, -25};

}  // namespace

// Main and shadow atlases are listed in the same order and must stay equal in number, as kAtlases
// sizes both.
const char* const Level40Miru::kMainAtlases[kAtlases] = {"units/miru1.tai", "units/miru2.tai",
                                                         "units/miru3.tai", "units/miru4.tai"};
const char* const Level40Miru::kShadowAtlases[kAtlases] = {
    "units/miru1_shadow.tai", "units/miru2_shadow.tai", "units/miru3_shadow.tai",
    "units/miru4_shadow.tai"};
// Idling four times in six.
const char* const Level40Miru::kAnimations[kRandomAnimations] = {"idle1", "idle1",    "idle2",
                                                                 "idle1", "laughter", "idle1"};

Level40Miru::Level40Miru(const char* type, uint32_t sub, const Point& at)
    : LevelDecoration(type, sub, at) {
  // Leaves animated false, which turns playAnimation and the restarts in update into no-ops.
  if (!typeRow()) return;
  // The base constructor's sprites are owned here and must go before their pointers are
  // overwritten.
  delete mainSprite;
  delete shadowSprite;
  mainSprite = makeUnitSprite(std::vector<std::string>(kMainAtlases, kMainAtlases + kAtlases));
  shadowSprite =
      makeUnitSprite(std::vector<std::string>(kShadowAtlases, kShadowAtlases + kAtlases), true);
  animated = true;
  // The new sprites have not been placed yet, so the cell position is applied once more.
  setCellPosition(cell);
  playRandomAnimation();
}

Level40Miru* Level40Miru::createFromXml(const pugi::xml_node& node) {
  return createAs<Level40Miru>(node);
}

void Level40Miru::update(float dt) {
  GameLevelObject::update(dt);
  // Animations play once, so a null animation means the last one has ended. The dead check keeps a
  // new one from following the death animation.
  if (animated && mainSprite && !mainSprite->animation && !dead) playRandomAnimation();
}

void Level40Miru::setScreenPosition(const Point& point) {
  // A cell point of (100, 100) puts the sprites at (84, 75).
  LevelDecoration::setScreenPosition({point.x + kPlacementShift.x, point.y + kPlacementShift.y});
}

void Level40Miru::playAnimation(const char* name) {
  if (!animated || !name) return;
  if (mainSprite) mainSprite->playAnimation(name, 1.0f, false);
  if (shadowSprite) shadowSprite->playAnimation(name, 1.0f, false);
  // Names without a sound, such as "idle1", play silently.
  const char* sound = nullptr;
  if (std::strcmp(name, "idle2") == 0) sound = kAttackSound;
  if (std::strcmp(name, "laughter") == 0) sound = kLaughterSound;
  if (std::strcmp(name, "death") == 0) sound = kDeathSound;
  if (sound) kavrion::sound::play(sound, 1.0f, 0.0f, 0.0f);
}

void Level40Miru::playRandomAnimation() {
  // Two of the six entries carry a sound, so about one draw in three is heard.
  playAnimation(kAnimations[kavrion::random::nextInt(kRandomAnimations)]);
}

void Level40Miru::die() {
  playAnimation("death");
  // The flag only stops update from picking another animation; playAnimation itself does not look
  // at it. It is set even for creatures without sprites.
  dead = true;
}

}  // namespace orvu
