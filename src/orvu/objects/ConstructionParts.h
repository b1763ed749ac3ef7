#pragma once
// What both construction families (the grade-table constructions and the
// buildings with numbers of their own) share: the blocked icon, the building
// dust, the damage flash, the loop sound of the work and the place of a life bar.
#include <cstdint>

#include "kavrion/core/Geometry.h"

namespace kavrion::sound {
class Instance2D;
}
namespace kavrion::video {
class Sprite;
}

namespace orvu::construction {

constexpr uint32_t kDustCount = 6;
constexpr uint32_t kBlockedFrame = 52;  // of "interface/ingame_new"
constexpr const char* kInterfaceAtlas = "interface/ingame_new";
constexpr const char* kDustAnimation = "dust1";
constexpr const char* kLoopSound = "sound/construct_repair_loop.ogg";
constexpr const char* kFinishSound = "sound/construct_finish.ogg";
constexpr const char* kDestroySound = "sound/building_destroy.ogg";
constexpr float kFinishVolume = 0.4f;
constexpr float kDustFrom = 0.03f;  // the dust shows between these progresses
constexpr float kDustTo = 0.97f;
constexpr float kFlagsBelowProgress = 0.001f;  // grade flags only before any work
constexpr uint32_t kWhiteTint = 0xFFFFFFFFu;

// A sprite of the atlas at the frame, pivoted on the frame's middle.
kavrion::video::Sprite* makeCentredSprite(const char* atlas, uint32_t frame);
// A puff of building dust standing on its bottom middle, already part-way
// (fraction of its animation) through its one play.
kavrion::video::Sprite* makeDustSprite(float fraction);
// The middle of the top edge of the sprite's current image.
kavrion::Point frameTopCentre(const kavrion::video::Sprite& sprite);
// sin(progress x pi) x 0.85 as an alpha byte.
uint8_t dustAlpha(float progress);
// The puff takes the alpha and advances; true once it has played out (false
// without a sprite).
bool advanceDust(kavrion::video::Sprite* puff, uint8_t alpha, float dt);
void replayDust(kavrion::video::Sprite* puff);
// Every puff of dust (an array of kDustCount with a `sprite` each) at the alpha
// of the progress; one played out is placed anew by place(index) and plays again.
template <typename Puff, typename Place>
void updateDust(Puff* dust, float progress, float dt, Place place) {
  const uint8_t shown = dustAlpha(progress);
  for (uint32_t i = 0; i < kDustCount; ++i) {
    if (!advanceDust(dust[i].sprite, shown, dt)) continue;
    place(i);
    replayDust(dust[i].sprite);
  }
}
// The alpha byte weighed by the factor, truncated and clamped.
uint8_t scaledAlpha(uint8_t alpha, float factor);
// From opaque white (timer 0) to opaque light red (timer 1).
uint32_t flashTint(float timer);
// The flash's timer run down by dt and the tint it gives: white once it has
// run out (below zero).
uint32_t advanceFlash(float& timer, float dt);
// A new instance of the loop, not yet playing (null without the sound); the
// previous one stopped and released first.
void renewLoopSound(kavrion::sound::Instance2D*& loop);
// Stops and releases it: no voice plays on.
void releaseLoopSound(kavrion::sound::Instance2D*& loop);
// Once the work has begun, the loop plays, looped from its start.
void keepLoopSoundPlaying(kavrion::sound::Instance2D* loop, float progress);
// The icon takes the alpha, stands at the point and advances.
void updateBlockedIcon(kavrion::video::Sprite* icon, float alpha, const kavrion::Point& at,
                       float dt);
void drawSprite(const kavrion::video::Sprite* sprite);
// The row moved into a class's fixed frame table of rows rows; a row outside it
// is reported once for the type.
int32_t clampTableRow(const char* type, int32_t row, int32_t rows);
// An order whose record has no positive speed would never end; it is not
// offered, and reported once for the type.
bool hasUsableSpeed(float speed, const char* type);
// Every type is reported anew (a new level, a new test).
void clearTableReports();

}  // namespace orvu::construction
