#pragma once
// What the sprite- and text-based widget kinds share beyond the look helpers of
// Appearance.h: the "textureatlas" and "font" keys of their property elements,
// the localised text a text widget or button takes from its name, and the pointer
// in screen coordinates for sprite hit tests.
#include <cstdint>
#include <memory>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"

namespace kavrion::video {
class BitmapFont;
class Sprite;
class TextMesh;
class TextureAtlas;
}  // namespace kavrion::video

namespace kavrion::ui {

class PropertyReader;
class PropertyWriter;
class Widget;

// The atlas named by "textureatlas", loaded (the caller takes it over); null when
// the key is missing or the atlas does not load.
video::TextureAtlas* readAtlas(const PropertyReader& keys);
// The cached font named by "font"; null when the key is missing or it does not load.
video::BitmapFont* readFont(const PropertyReader& keys);
// "textureatlas": the name the sprite's atlas was loaded by, only with an atlas.
void writeAtlas(PropertyWriter& keys, const video::Sprite* sprite);
// "font": the text block's font name, only with a font.
void writeFont(PropertyWriter& keys, const video::TextMesh* text);

// The name an atlas is loaded by: its description's (or image's) path without
// the extension.
String atlasLoadName(const video::TextureAtlas& atlas);

// With a text block that has a font and a non-empty key the table holds, the
// block shows that text; otherwise it keeps its text.
void applyLocalizedText(video::TextMesh* text, const String& key);

// A text block for font (alignment centre and middle), or null for a null font.
video::TextMesh* makeTextBlock(video::BitmapFont* font);

// The setters of a kind's one sprite and one text block: the sprite replaced by
// one over atlas (taken over; null removes it), the block by one for font (null
// drops it). False, and nothing changed, when it already shows that atlas or font.
bool replaceSprite(std::unique_ptr<video::Sprite>& sprite, video::TextureAtlas* atlas);
bool replaceTextBlock(std::unique_ptr<video::TextMesh>& text, video::BitmapFont* font);

// The widget's size becomes the sprite's current frame size (0 x 0 without one).
void sizeToFrame(Widget& widget, const video::Sprite* sprite);

// cursor (in widget's parent's coordinates) in screen coordinates; saturates, so
// the far cursor stays far.
Point cursorOnScreen(const Widget& widget, const Point& cursor);

// trunc(value) clamped to the int32 range; 0 for a NaN.
int32_t truncateToInt(float value);
// value clamped to the int32 range.
int32_t saturateToInt(int64_t value);

}  // namespace kavrion::ui
