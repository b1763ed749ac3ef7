// kavrion::video::DemoScene: the sample's picture, laid out for an 800 x 450 view.
#include "DemoScene.h"

#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/core/MathUtils.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Quad.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "kavrion/video/render2d/TextureAtlasNames.h"

namespace kavrion::video {

namespace {

const char* const kFunction = "kavrion::video::DemoScene::create";
// Runs in step with kModeNames: entry i of both belongs to swatch i and caption i, so a mode is
// added or moved in both lists, and kModes must match their length.
const int32_t kModeValues[DemoScene::kModes] = {
    kBlendModeNormal, kBlendModeMultiply, kBlendModeAdditive, kBlendModeSubtractive,
    kBlendModeScreen, kBlendModeOpaque,   kBlendModeVertexColour};
const char* const kModeNames[DemoScene::kModes] = {"normal", "multiply", "additive", "subtract",
                                                   "screen", "opaque",   "vertex"};
const char* const kStory =
    "^999Harbour of Lanterns^C\n"
    "At dusk the sailors light ^960orange^C, ^151green^C and ^910red^C lanterns along the "
    "pier, and the ^Ilast one^C waits for the late ships.";

// Blend-mode cells: a two-tone backdrop under a tinted swatch, a caption below.
constexpr int32_t kCellLeft = 16;
// Cells are 100 wide with a gap of 10. The seventh starts at 16 + 110 * 6 = 676 and ends at 776,
// still inside the 800 view.
constexpr int32_t kCellStep = 110;
constexpr int32_t kCellTop = 16;
constexpr Color kBackdropDark = 0xFF1F6F78;
constexpr Color kBackdropLight = 0xFFE0B050;

// The image of that name, image 0 when the description has none.
uint32_t imageNamed(const TextureAtlasNames* names, const char* name) {
  // A null description skips the loop and gives image 0, the same result as an unknown name. With
  // duplicate names the first one wins.
  for (uint32_t i = 0; names && i < names->count; ++i) {
    if (std::strcmp(names->names[i], name) == 0) return i;
  }
  return 0;
}

Sprite* spriteAt(TextureAtlas* atlas, uint32_t image, float scale, int32_t x, int32_t y) {
  auto* sprite = new Sprite(atlas);
  sprite->setFrame(image);
  sprite->scaleX = sprite->scaleY = scale;
  sprite->positionX = x;
  sprite->positionY = y;
  return sprite;
}

TextMesh* textIn(BitmapFont* font, int32_t x, int32_t y, int32_t width, int32_t height) {
  auto* mesh = new TextMesh(font);
  mesh->setPosition(x, y);
  mesh->setBox(width, height);
  return mesh;
}

}  // namespace

// Also right after a create() that failed part way: members not yet made are still null, and
// deleting null does nothing.
DemoScene::~DemoScene() {
  delete walker_;
  delete waver_;
  for (Sprite* sprite : swatches_) delete sprite;
  delete trough_;
  delete bar_;
  delete pie_;
  delete banner_;
  for (TextMesh* caption : captions_) delete caption;
  delete story_;
}

// Builds the sprites first, then the texts. If only the font fails, the sprites already made stay
// in the members for the destructor. Call it once per scene, because the members are assigned
// without freeing earlier objects, and draw only after it returned true.
bool DemoScene::create() {
  TextureAtlasNames* names = nullptr;
  TextureAtlas* sailor = TextureAtlas::load("units/demo_sailor");
  TextureAtlas* frame = TextureAtlas::load("interface/demo_frame", &names);
  // Either atlas may have loaded without the other, so all three pointers are deleted here;
  // nothing has taken them over yet.
  if (!sailor || !frame) {
    kavrion::log("%s: the demo atlases did not load", kFunction);
    delete sailor;
    delete frame;
    delete names;
    return false;
  }
  createSprites(sailor, frame, names);
  // The names serve only to look up image numbers in createSprites; the sprites keep the number,
  // not the name.
  delete names;
  return createTexts();
}

void DemoScene::createSprites(TextureAtlas* sailor, TextureAtlas* frame,
                              const TextureAtlasNames* names) {
  // The sailor is pixel art: scaled up, it stays crisp.
  sailor->texture->magFilter = kFilterPoint;
  walker_ = spriteAt(sailor->clone(), 0, 3.0f, 96, 410);
  walker_->pivotX = 24, walker_->pivotY = 64;
  walker_->playAnimation("walk_right", 1.0f, true);
  // The last user of an atlas takes the original, after the clones were made from it. The frame
  // atlas follows the same order and ends in banner_.
  waver_ = spriteAt(sailor, 0, 2.0f, 200, 410);
  waver_->pivotX = 24, waver_->pivotY = 64;
  waver_->playAnimation("wave_down", 1.0f, true);

  const uint32_t centre = imageNamed(names, "frame_centre");
  for (int i = 0; i < kModes; ++i) {
    // The swatch starts 14 right and 12 down from its cell's corner. Cell 2, for example, has its
    // corner at 16 + 220 = 236, so its swatch sits at 250, 28.
    Sprite* swatch = spriteAt(frame->clone(), centre, 1.0f, kCellLeft + kCellStep * i + 14,
                              kCellTop + 12);
    // Replaces the uniform scale that spriteAt has just set.
    swatch->scaleX = 4.5f, swatch->scaleY = 3.5f;
    swatch->blendMode = kModeValues[i];
    swatch->colour = 0xFFE05030;
    swatch->alpha = 200;
    swatches_[i] = swatch;
  }
  trough_ = spriteAt(frame->clone(), imageNamed(names, "button_disabled"), 1.0f, 266, 150);
  // Same position as the trough, so that the shortened bar lies exactly over its left part.
  bar_ = spriteAt(frame->clone(), imageNamed(names, "button_hover"), 1.0f, 266, 150);
  pie_ = spriteAt(frame->clone(), centre, 6.0f, 298, 318);
  pie_->colour = 0xFFF0C040;

  // A free quad: the button leaning right, fading to gold at its foot.
  banner_ = new Quad(frame);
  banner_->setFrame(imageNamed(names, "button_normal"));
  // Corner order is top left, top right, bottom left, bottom right. Both edges are 150 long and
  // the top one is shifted 20 to the right, which makes the lean.
  const int32_t corners[kQuadCornerCount][2] = {{286, 222}, {436, 222}, {266, 286}, {416, 286}};
  for (uint32_t c = 0; c < kQuadCornerCount; ++c) {
    banner_->corners[c].x = corners[c][0];
    banner_->corners[c].y = corners[c][1];
    banner_->corners[c].colour = c < 2 ? kWhite : Color(0xFFF0B040);
  }
}

bool DemoScene::createTexts() {
  setFontFolder("localized/fonts");
  // The font is not deleted by the scene: it comes from the font cache, and SceneSample deletes
  // the scene before it calls releaseFonts().
  BitmapFont* font = getFont("candarab32");
  if (!font) {
    kavrion::log("%s: the font 'candarab32' did not load", kFunction);
    return false;
  }
  for (int i = 0; i < kModes; ++i) {
    // The backdrop ends at kCellTop + 80, so the caption starts 2 below it and has the cell's full
    // width to centre in.
    captions_[i] = textIn(font, kCellLeft + kCellStep * i, kCellTop + 82, 100, 24);
    captions_[i]->setScale(0.5f);
    captions_[i]->setAlignment(kAlignCentre);
    captions_[i]->setColor(0xFFB8C4D0);
    captions_[i]->setText(kModeNames[i]);
  }
  // Fits the panel of drawStory, 450..784 by 140..440, with margins of 12 at the sides and 10
  // above and below. Move both together.
  story_ = textIn(font, 462, 150, 310, 280);
  story_->setScale(0.75f);
  story_->setPitch(0, -8);
  story_->setWordWrap(true);
  story_->setAlignment(kAlignCentre | kAlignMiddle);
  story_->setColor(0xFFE8DCC0);
  story_->setText(kStory);
  return true;
}

void DemoScene::update(float dt) {
  walker_->update(dt);
  waver_->update(dt);
}

void DemoScene::draw(IRender2D& renderer) {
  drawBlendModes(renderer);
  drawGauges(renderer);
  drawSailors(renderer);
  drawStory(renderer);
}

void DemoScene::drawBlendModes(IRender2D& renderer) {
  for (int i = 0; i < kModes; ++i) {
    int32_t left = kCellLeft + kCellStep * i;
    renderer.drawRect(Rectangle{left, kCellTop, left + 50, kCellTop + 80}, kBackdropDark, true);
    renderer.drawRect(Rectangle{left + 50, kCellTop, left + 100, kCellTop + 80}, kBackdropLight,
                      true);
    // Drawn after both halves of the backdrop, since a blend mode combines the swatch with what is
    // already in the target.
    renderer.drawSprite(*swatches_[i]);
    captions_[i]->layout();
    renderer.drawText(*captions_[i], 1.0f);
  }
}

void DemoScene::drawGauges(IRender2D& renderer) {
  // A progress bar: the full trough, the bar cut to 60 % of its width.
  renderer.drawSprite(*trough_);
  // 96 is 60 % of a width of 160; 75 % would be 120.
  const Rectangle filled = {0, 0, 96, 48};
  renderer.drawSprite(*bar_, &filled);
  renderer.drawQuad(*banner_);
  // The outline has the pie's position as its corner and is 96 on each side; it is drawn first so
  // that the pie lies over it.
  renderer.drawRect(Rectangle{298, 318, 394, 414}, 0xFF5A6A80, false);
  // From 0 to 1.5 pi is three quarters of a full turn, which leaves one quarter open.
  renderer.drawSpriteSector(*pie_, 0.0f, 1.5f * math::kPi);
}

void DemoScene::drawSailors(IRender2D& renderer) {
  // The floor's top edge is at 410, the y position given to both sailors in createSprites.
  renderer.drawRect(Rectangle{16, 410, 250, 418}, 0xFF4A3C2C, true);
  renderer.drawSprite(*walker_);
  renderer.drawSprite(*waver_);
}

void DemoScene::drawStory(IRender2D& renderer) {
  renderer.drawRect(Rectangle{450, 140, 784, 440}, 0xC0101820, true);
  renderer.drawRect(Rectangle{450, 140, 784, 440}, 0xFFC8A050, false);
  story_->layout();
  renderer.drawText(*story_, 1.0f);
}

}  // namespace kavrion::video
