#pragma once
// The shared interface pieces of "interface/common" (the tooltip frame, the
// pop-ups' plates): a sprite showing one frame, or null while the content has
// no such atlas, so that a window without its art still shows its texts.
#include <cstdint>

#include "kavrion/core/String.h"

namespace kavrion::video {
class Sprite;
class TextMesh;
}  // namespace kavrion::video

namespace orvu {

// Owned by the caller.
kavrion::video::Sprite* makeCommonSprite(uint32_t frame);
// The same over another interface atlas ("interface/achievements"): null while the
// content has none.
kavrion::video::Sprite* makeInterfaceSprite(const char* atlasName, uint32_t frame);
// The size of the frame a sprite shows; 0 for none.
int32_t spriteWidth(const kavrion::video::Sprite* sprite);
int32_t spriteHeight(const kavrion::video::Sprite* sprite);
// The text at scale, shrunk when that is wider than boxWidth: a long caption or
// title shows whole rather than cut at the box's edge.
void fitTextToBox(kavrion::video::TextMesh& mesh, const kavrion::String& text, int32_t boxWidth,
                  float scale = 1.0f);
// The mesh's wrapped text at scale, shrunk in steps of a twentieth (to half the
// scale at most) until every laid-out line lies whole inside the mesh's box. The
// lines keep their distance of the font's line height plus pitchY at the scale
// reached: the layout's pitch is in pixels, so a text shrunk under an unscaled
// pitch would keep its lines as far apart and run out of the box below.
void fitWrappedTextToBox(kavrion::video::TextMesh& mesh, int32_t pitchY, float scale = 1.0f);

}  // namespace orvu
