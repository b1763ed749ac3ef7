// orvu::AchievementPopup and AchievementPopups: a pop-up's slide and draw, and the four slots.
#include "orvu/frontend/AchievementPopups.h"

#include <cmath>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/MathUtils.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/frontend/CommonArt.h"

namespace orvu {
namespace {

using kavrion::String;

constexpr uint32_t kBackgroundFrame = 15;
constexpr uint32_t kLabelFrame = 16;
constexpr int32_t kTextWidth = 258;
constexpr int32_t kTextHeight = 43;
constexpr int32_t kTop = 75;
constexpr int32_t kPlaceholderHeight = 120;  // without the art
constexpr int32_t kShownAtStart = 35;        // the texts a pop-up holds before its first show
using kavrion::math::kHalfPi;

// Null when the font is not available; draw then skips that text and asks again on its next call.
kavrion::video::TextMesh* makeText(const char* font) {
  kavrion::video::BitmapFont* loaded = kavrion::video::getFont(font);
  if (!loaded) return nullptr;
  auto* mesh = new kavrion::video::TextMesh(loaded);
  mesh->setBox(kTextWidth, kTextHeight);
  mesh->setAlignment(kavrion::video::kAlignLeft | kavrion::video::kAlignMiddle);
  return mesh;
}

}  // namespace

// Calls setAchievement rather than show, so the timer stays at 0: the pop-up is free and no sound
// plays.
AchievementPopup::AchievementPopup() {
  background_ = makeCommonSprite(kBackgroundFrame);
  icon_ = makeInterfaceSprite("interface/achievements", kShownAtStart);
  if (icon_) icon_->scaleX = icon_->scaleY = kIconScale;
  label_ = makeCommonSprite(kLabelFrame);
  setAchievement(kShownAtStart);
}

AchievementPopup::~AchievementPopup() {
  delete background_;
  delete icon_;
  delete label_;
  delete caption_;
  delete titleMesh_;
}

// The fallback height keeps the four slots apart when there is no background to measure.
int32_t AchievementPopup::backgroundHeight() const {
  return background_ ? spriteHeight(background_) : kPlaceholderHeight;
}

void AchievementPopup::setAchievement(int32_t achievementIndex) {
  achievement = achievementIndex;
  // The number is padded to two digits: achievement 5 looks up "achievement05_title". The same
  // index picks the icon's frame.
  String key("achievement%1_title");
  key.argInt(achievementIndex, 2, '0');
  title = kavrion::localization::getString(key.c_str());
  if (icon_) icon_->setFrame(static_cast<uint32_t>(achievementIndex));
}

void AchievementPopup::show(int32_t achievementIndex) {
  setAchievement(achievementIndex);
  timer = kShowSeconds;
  // A step of zero brings the sprites up to date without using any of the show time.
  update(0.0f);
  kavrion::sound::play("sound/achieve.ogg", 1.0f, 0.0f, 0.0f);
}

void AchievementPopup::update(float dt) {
  if (timer > 0.0f) {
    timer -= dt;
    // Stopping at exactly 0 frees the slot, as isBusy tests for a timer above 0.
    if (timer < 0.0f) timer = 0.0f;
  }
  if (background_) background_->update(dt);
  if (icon_) icon_->update(dt);
  if (label_) label_->update(dt);
}

// The resting place is 75 plus the slots above; a sine eases the way there from just above the
// view, and back. With a height of 120, slot 1 rests at 195. At 4.3 s left it is at -120, at 4.1 s
// at 315 x 0.707 - 120 = 102, and from 3.9 s down to 0.4 s it stays at 195.
int32_t AchievementPopup::slotY(int32_t slotNumber) const {
  int32_t h = backgroundHeight();
  int32_t y = h * slotNumber + kTop;
  if (timer > kShowSeconds - kSlideSeconds) {
    y = static_cast<int32_t>((y + h) * std::sin((kShowSeconds - timer) / kSlideSeconds * kHalfPi)) - h;
  } else if (timer < kSlideSeconds) {
    y = static_cast<int32_t>((y + h) * std::sin(timer / kSlideSeconds * kHalfPi)) - h;
  }
  return y;
}

void AchievementPopup::draw(int32_t viewWidth, int32_t y) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer || !isBusy()) return;
  int32_t x = viewWidth / 2 - spriteWidth(background_) / 2;
  // The texts are made at the first draw of a busy pop-up and kept until the destructor.
  if (!caption_) caption_ = makeText("candarab40_tooltip");
  if (!titleMesh_) titleMesh_ = makeText("candarab32");
  if (background_) {
    background_->positionX = x;
    background_->positionY = y;
    renderer->drawSprite(*background_);
  }
  if (icon_) {
    icon_->positionX = x + 10;
    icon_->positionY = y + 10;
    renderer->drawSprite(*icon_);
  }
  if (label_) {
    label_->positionX = x + 10;
    label_->positionY = y + 10;
    renderer->drawSprite(*label_);
  }
  if (caption_) {
    // Text and position are set anew on each draw, because the slot moves and may have been given
    // another achievement; layout has to follow both.
    fitTextToBox(*caption_, kavrion::localization::getString("new_achievement"), kTextWidth);
    caption_->setPosition(x + 100, y + 10);
    caption_->layout();
    renderer->drawText(*caption_, 1.0f);
  }
  if (titleMesh_) {
    fitTextToBox(*titleMesh_, title, kTextWidth);
    titleMesh_->setPosition(x + 100, y + 53);
    titleMesh_->layout();
    renderer->drawText(*titleMesh_, 1.0f);
  }
}

AchievementPopups::AchievementPopups() {
  for (int32_t i = 0; i < kSlots; ++i) popups[i].slot = i;
}

// Sets the cooldown but does not test it, so a caller that wants pop-ups spaced out must look at
// it first. When all slots are busy, nothing changes and the caller has to keep the achievement
// for a later try.
bool AchievementPopups::show(int32_t achievementIndex) {
  for (AchievementPopup& popup : popups) {
    if (popup.isBusy()) continue;
    popup.show(achievementIndex);
    cooldown = kCooldownSeconds;
    kavrion::log("%s: achievement %d in slot %d", "orvu::AchievementPopups::show", achievementIndex,
                 popup.slot);
    return true;
  }
  return false;
}

void AchievementPopups::update(float dt) {
  for (AchievementPopup& popup : popups) popup.update(dt);
  cooldown -= dt;
}

void AchievementPopups::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  int32_t viewWidth = renderer->getViewRect().width();
  // A lower slot's pop-up slides down from the top through the places of the slots above it, so it
  // is drawn first and passes behind them.
  for (int32_t i = kSlots - 1; i >= 0; --i) popups[i].draw(viewWidth, popups[i].slotY(i));
}

}  // namespace orvu
