// orvu::BoostersTimerShower: the kind's icon and tooltip, the pie, the count and the press.
#include "orvu/hud/BoostersTimerShower.h"

#include <cstdio>

#include "kavrion/ui/CustomSprite.h"
#include "kavrion/ui/Image.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/hud/Hud.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelBooster.h"

namespace orvu {
namespace {

using kavrion::video::TextureAtlas;

// Shows one booster slot as a button with an icon, a pie for the time left and a count, and starts
// the booster on a press. setKind picks the art and fades the button, while updateFromBooster
// copies the slot's state into the widgets and acts on the press. onEvent only records a click in
// clicked_, and the next updateFromBooster consumes it, so the activation happens in one place.
constexpr const char* kAtlas = "interface/ingame_new";
constexpr kavrion::Point kBadgeAt = {42, 42};
constexpr kavrion::Point kCountAt = {1, -2};
constexpr float kCountScale = 0.7f;

struct KindKey {
  int32_t kind;
  const char* key;
};
constexpr KindKey kTooltipKeys[] = {
    {kBoosterSandals, "tooltip_sandals"},
    {kBoosterCup, "tooltip_cup_of_fertility"},
    {kBoosterScales, "tooltip_scales"},
    {kBoosterHorn, "tooltip_horn_of_plenty"},
    {kBoosterShield, "tooltip_shield"},
};

}  // namespace

BoostersTimerShower::BoostersTimerShower()
    : Button(TextureAtlas::load(kAtlas)), timer(TextureAtlas::load(kAtlas)) {
  // Each state gets the same frame, so only the colours set below tell the states apart.
  for (int32_t state = kNormal; state < kStateCount; ++state) setFrame(kFrameButton, state);
  setColor(kDimColour, kNormal, false);
  setColor(kavrion::video::kWhite, kHover, false);
  setColor(kDimColour, kPushed, false);
  setColor(kavrion::video::kWhite, kDisabled, false);

  icon = hud::adoptChild(new kavrion::ui::Image(TextureAtlas::load(kAtlas)), this);
  icon->enabledFrame = icon->disabledFrame = kFrameNoIcon;
  icon->updateState();
  timer.setFrame(timerFrameOf(kBoosterSandals));
  pie = hud::adoptChild(new kavrion::ui::CustomSprite(), icon);
  pie->sprite = &timer;
  pie->setSector(0.0f, 1.0f);
  // The pie takes its size from the sandals' clock frame here; setKind later swaps the frame but
  // leaves this size as it is.
  if (const kavrion::video::TextureAtlasImage* image = timer.currentImage()) {
    pie->width = image->width;
    pie->height = image->height;
  }

  badge = hud::adoptChild(new kavrion::ui::Image(TextureAtlas::load(kAtlas)), this);
  badge->enabledFrame = badge->disabledFrame = kFrameBadge;
  badge->updateState();
  badge->setPosition(kBadgeAt);
  count = hud::adoptChild(new kavrion::ui::Text(kavrion::video::getFont("candarab55")), badge);
  count->setPosition(kCountAt);
  count->width = badge->width;
  count->height = badge->height;
  count->pitchX = count->pitchY = 0;
  count->alignment = kavrion::video::kAlignCentre | kavrion::video::kAlignMiddle;
  count->scale = kCountScale;
  count->updateState();
  fade(false, 0.0f);
}

BoostersTimerShower::~BoostersTimerShower() = default;

const char* BoostersTimerShower::tooltipKeyOf(int32_t boosterKind) {
  for (const KindKey& row : kTooltipKeys) {
    if (row.kind == boosterKind) return row.key;
  }
  return "";
}

void BoostersTimerShower::setKind(int32_t newKind) {
  kind = newKind;
  fade(newKind != kNoKind, kFadeSeconds);
  tooltip = tooltipKeyOf(newKind);
  // Returning here keeps the last booster's icon and clock on the button while it fades out. The
  // frame formulas are meant for real kinds: kNoKind would give icon frame 2 * 64 - 2 = 126.
  if (newKind == kNoKind) return;
  timer.setFrame(timerFrameOf(newKind));
  icon->enabledFrame = icon->disabledFrame = iconFrameOf(newKind);
  icon->updateState();
}

// With a duration of 30 and 10 left the start is 1 - 10/30, about 0.67, so the last third of the
// turn is shown. At 0 left the start is 1, an empty pie, unless one is running or in stock, which
// turns it back to 0, a full pie.
float BoostersTimerShower::pieStart(float timeLeft, float duration, bool active, int32_t inStock) {
  // A slot without a sensible duration has no time to show.
  float p = duration > 0.0f ? 1.0f - timeLeft / duration : 1.0f;
  if (p >= 1.0f && (active ? 1 : 0) + inStock > 0) p = 0.0f;
  return p;
}

void BoostersTimerShower::updateFromBooster(LevelBooster& slot) {
  // enable has to be the opposite of slot.active, so equal values mean the button is out of date.
  // A running booster disables its own button.
  if (enable == slot.active) {
    enable = !slot.active;
    updateState();
  }
  timer.colour = colours[kNormal];
  const bool pressed = getState() == kPushed || clicked_;
  // Cleared before the checks below, so a click that cannot start the booster now is dropped and
  // does not fire later.
  clicked_ = false;
  if (slot.kind != kNoKind && !slot.active && isEnabledInHierarchy() && pressed) {
    slot.activate();
    hud::playButtonSound();
    setState(kNormal);  // disabled in the hierarchy it reads 3
  }
  // Read after the possible activation, so the pie and the count show the stock and the active
  // flag as they stand after the press.
  const int32_t inStock = slot.level.stockAmount(slot.kind);
  pie->setSector(pieStart(slot.timeLeft, slot.duration, slot.active, inStock), 1.0f);
  // The longest int32 takes 11 characters and a terminator, which fits.
  char text[16];
  std::snprintf(text, sizeof text, "%d", (slot.active ? 1 : 0) + inStock);
  if (kavrion::video::TextMesh* block = count->getTextBlock()) block->setText(text);
}

bool BoostersTimerShower::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  // A click without a sender counts as the button's own; one from another widget is passed on but
  // not noted.
  if (code == kavrion::ui::kEventClick && (!sender || sender == this)) clicked_ = true;
  return Button::onEvent(code, sender);
}

}  // namespace orvu
