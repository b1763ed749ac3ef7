// The scheme keys and texts the widget kinds share.
#include "kavrion/ui/WidgetKinds.h"

#include <cmath>

#include "kavrion/core/Localization.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/ui/Appearance.h"
#include "kavrion/ui/SchemeProperties.h"
#include "kavrion/ui/Widget.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::ui {

namespace {

// Gives the sprite and text kinds one way to read and write their atlas and font keys, to replace
// the sprite or block they own, and to bring coordinates into the int32 range. Text, for one,
// passes readFont's result through setFont to replaceTextBlock, whose bool tells it whether a new
// block needs its look applied. The functions here share no state except this constant alignment.
constexpr int32_t kCentred = video::kAlignCentre | video::kAlignMiddle;

}  // namespace

video::TextureAtlas* readAtlas(const PropertyReader& keys) {
  if (!keys.has("textureatlas")) return nullptr;
  return video::TextureAtlas::load(keys.getText("textureatlas"));
}

video::BitmapFont* readFont(const PropertyReader& keys) {
  if (!keys.has("font")) return nullptr;
  return video::getFont(String(keys.getText("font")));
}

void writeAtlas(PropertyWriter& keys, const video::Sprite* sprite) {
  if (const video::TextureAtlas* atlas = spriteAtlas(sprite)) {
    keys.setText("textureatlas", atlasLoadName(*atlas));
  }
}

void writeFont(PropertyWriter& keys, const video::TextMesh* text) {
  // Without a font the key is left out, which readFont turns back into null.
  if (text && text->font) keys.setText("font", text->font->name.c_str());
}

String atlasLoadName(const video::TextureAtlas& atlas) {
  // A copy, because replaceExtension edits its argument in place and the atlas must keep its full
  // name.
  String name = atlas.name;
  filesystem::replaceExtension(name, "");
  return name;
}

void applyLocalizedText(video::TextMesh* text, const String& key) {
  if (!text || !text->font || key.isEmpty()) return;
  if (!localization::hasString(key.c_str())) return;
  text->setTextFromString(localization::getString(key.c_str()));
}

video::TextMesh* makeTextBlock(video::BitmapFont* font) {
  if (!font) return nullptr;
  auto* text = new video::TextMesh(font);
  text->setAlignment(kCentred);
  return text;
}

bool replaceSprite(std::unique_ptr<video::Sprite>& sprite, video::TextureAtlas* atlas) {
  if (usesAtlas(sprite.get(), atlas)) return false;
  sprite.reset(makeSprite(atlas));
  return true;
}

bool replaceTextBlock(std::unique_ptr<video::TextMesh>& text, video::BitmapFont* font) {
  // With a block, the same font means no change; without one, a null font does.
  if (text ? text->font == font : !font) return false;
  text.reset(makeTextBlock(font));
  return true;
}

void sizeToFrame(Widget& widget, const video::Sprite* sprite) {
  Point size = frameSize(sprite);
  widget.width = size.x;
  widget.height = size.y;
}

Point cursorOnScreen(const Widget& widget, const Point& cursor) {
  Point origin;
  if (const Widget* parent = widget.getParent()) origin = parent->getAbsolutePosition();
  // Added in 64 bits: the far cursor's INT32_MIN plus an origin of -10 would overflow an int32,
  // but here it clamps back to INT32_MIN.
  return Point{saturateToInt(int64_t(cursor.x) + origin.x),
               saturateToInt(int64_t(cursor.y) + origin.y)};
}

int32_t saturateToInt(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t truncateToInt(float value) {
  // A NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // As a float this constant rounds to 2147483648, so the test catches the first value out of
  // range; the next float below, 2147483520, converts exactly.
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace kavrion::ui
