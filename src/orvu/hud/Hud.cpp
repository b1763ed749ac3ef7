// The in-level interface's shared texts, colours, the faded widgets and the screen-fade quad.
#include "orvu/hud/Hud.h"

#include <cmath>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Strings.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/ui/Widget.h"
#include "kavrion/video/Color.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/data/GameData.h"
#include "orvu/frontend/ScreenState.h"

namespace orvu::hud {
namespace {

// Builds the texts and fades that the in-level interface shares. Income and price texts put a
// resource's glyph and its formatted amount into a colour template through fill, while context
// amounts use a template without a glyph. The other functions are small helpers for sound,
// sprites, widgets and the black screen fade, and they keep no state here.
constexpr float kFadeInSeconds = 0.1f;
constexpr float kFadeOutSeconds = 0.5f;
constexpr const char* kIncomeTemplate = "A^960%1^C";
constexpr const char* kPriceCoveredTemplate = "A^151%2^C";
constexpr const char* kPriceShortTemplate = "A^910%2^C";
constexpr const char* kContextAmountTemplate = "^I%1";

// The template with its leading "A" made the kind's glyph and its placeholder the
// amount text.
kavrion::String fill(const char* pattern, int32_t kind, int32_t amount) {
  kavrion::String text(pattern);
  // The leading A is itself the glyph of kind 0, so it must not stay for other kinds; an unknown
  // kind has an empty glyph and leaves the amount without an icon. Kind 6 with 1000 and a comma as
  // separator gives G^9601,000^C.
  text.replace(0, 1, resourceGlyph(kind).c_str());
  text.arg(amountText(amount).c_str());
  return text;
}

}  // namespace

bool hasResourceGlyph(int32_t kind) {
  return kind >= 0 && kind < static_cast<int32_t>(GameData::kResourceKinds);
}

GlyphText resourceGlyph(int32_t kind) {
  if (!hasResourceGlyph(kind)) return GlyphText();
  const char16_t code[2] = {static_cast<char16_t>(u'A' + kind), u'\0'};
  char text[kGlyphCapacity];
  return GlyphText(kavrion::strings::utf16ToUtf8(text, sizeof text, code));
}

AmountText amountText(int32_t amount) {
  return amountText(amount, kavrion::localization::getMagnitudeSeparator().c_str());
}

AmountText amountText(int32_t amount, const char* separator) {
  char text[kAmountCapacity];
  kavrion::strings::intToText(amount, text, sizeof text);
  // A null or empty separator leaves plain digits. The capacity counts bytes: 1234567 with a
  // two-byte separator takes 7 + 4 + 1 = 12 of the 16.
  if (separator && *separator) kavrion::strings::insertMagnitudeSeparators(text, sizeof text, separator);
  return AmountText(text);
}

kavrion::String incomeText(int32_t kind, int32_t amount) {
  return fill(kIncomeTemplate, kind, amount);
}

kavrion::String priceText(int32_t kind, int32_t amount, bool covered) {
  return fill(covered ? kPriceCoveredTemplate : kPriceShortTemplate, kind, amount);
}

kavrion::String contextAmountText(int32_t amount) {
  kavrion::String text(kContextAmountTemplate);
  text.arg(amountText(amount).c_str());
  return text;
}

void playButtonSound() { kavrion::sound::play("sound/button_push.ogg", 1.0f, 0.0f, 0.0f); }

void showCentredFrame(kavrion::video::Sprite& sprite, uint32_t frame) {
  sprite.setFrame(frame);
  // Asked for after setFrame, to measure the new frame. Without an image the old pivot stays; an
  // odd width of 25 gives 12.
  if (const kavrion::video::TextureAtlasImage* image = sprite.currentImage()) {
    sprite.pivotX = image->width / 2;
    sprite.pivotY = image->height / 2;
  }
}

void showWidgetFaded(kavrion::ui::Widget* widget, float dt, bool show, bool animated) {
  if (!widget) return;
  widget->fade(show, animated ? (show ? kFadeInSeconds : kFadeOutSeconds) : 0.0f);
  widget->update(dt, kavrion::ui::kFarCursor);
}

uint8_t screenFadeAlpha(const ScreenFade& fade) {
  const float dark = fade.alpha * 255.0f * fade.multiplier;
  // Negated so that NaN gives 0 as well. Both bounds come before the cast, which is undefined for
  // a float outside the byte's range; alpha 0.5 at multiplier 1 is 127.5 and gives 127.
  if (!(dark > 0.0f)) return 0;
  return dark >= 255.0f ? 255 : static_cast<uint8_t>(dark);
}

void drawScreenFade(const ScreenFade& fade) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  renderer->fillScreen(kavrion::video::Color::fromBytes(screenFadeAlpha(fade), 0, 0, 0), nullptr);
}

}  // namespace orvu::hud
