#pragma once
// What every element of the in-level interface shares: the resource glyphs and
// amount texts of the HUD fonts, the price and income colours, the fade of a
// widget shown or hidden with the interface and the screen-fade quad.
#include <cstdint>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/String.h"
#include "orvu/objects/CellAreaFrame.h"

namespace kavrion::ui {
class Widget;
}
namespace kavrion::video {
class Sprite;
}

namespace orvu {

struct ScreenFade;

namespace hud {

// Capacity of an amount text, its terminator included.
constexpr uint32_t kAmountCapacity = 16;
using AmountText = kavrion::FixedString<kAmountCapacity>;

// One character as UTF-8 (at most two bytes here), its terminator included.
constexpr uint32_t kGlyphCapacity = 4;
using GlyphText = kavrion::FixedString<kGlyphCapacity>;

// In the HUD fonts the character U+0041 + kind ('A' + kind) is the icon of resource
// kind kind. The text is UTF-8: the last kind, 63, is U+0080 and two bytes.
bool hasResourceGlyph(int32_t kind);
// The kind's glyph; empty for a kind outside the resource table.
GlyphText resourceGlyph(int32_t kind);
// The amount in decimal with the localised separator between groups of three
// digits; without separators when they would not fit.
AmountText amountText(int32_t amount);
// The same with the separator given (the localised one is read by amountText).
AmountText amountText(int32_t amount, const char* separator);
// The glyph and the amount in the income colour: "G^960" "1,000" "^C".
kavrion::String incomeText(int32_t kind, int32_t amount);
// A price entry: the amount in green when the stock covers it, else in red.
kavrion::String priceText(int32_t kind, int32_t amount, bool covered);
// An amount line of the context menu, in the slanted face.
kavrion::String contextAmountText(int32_t amount);

// Puts a new widget into the parent's list, which then holds its only reference.
template <typename Kind>
Kind* adoptChild(Kind* child, kavrion::ui::Widget* parent) {
  child->setParent(parent);
  child->release();
  return child;
}

// "sound/button_push.ogg", the click of every HUD button.
void playButtonSound();

// The fade step of the objects' area frame, shared by the interface's fades.
using orvu::fadeStep;

// Shows the frame with the sprite's pivot at the frame's centre.
void showCentredFrame(kavrion::video::Sprite& sprite, uint32_t frame);

// Fades the widget in over 0.1 s or out over 0.5 s (at once when not animated),
// then updates it with dt and a pointer far outside.
void showWidgetFaded(kavrion::ui::Widget* widget, float dt, bool show, bool animated);
// The whole view in black at the fade's darkness.
void drawScreenFade(const ScreenFade& fade);
// The darkness byte of a fade: clamp(alpha x 255 x multiplier, 0, 255).
uint8_t screenFadeAlpha(const ScreenFade& fade);

}  // namespace hud
}  // namespace orvu
