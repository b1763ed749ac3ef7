// The widgets that only show things: the progress bar's cut for each fill type,
// the image's pivot, the custom sprite's sector and restored alpha, the badge's
// counter and number, and the alpha bytes every kind draws under a half-faded
// parent.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "KindsFixture.h"
#include "kavrion/ui/Badge.h"
#include "kavrion/ui/Button.h"
#include "kavrion/ui/CheckBox.h"
#include "kavrion/ui/CustomSprite.h"
#include "kavrion/ui/Image.h"
#include "kavrion/ui/Progress.h"
#include "kavrion/ui/Slider.h"
#include "kavrion/ui/Text.h"
#include "kavrion/ui/Window.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::ui::test {
namespace {

using DisplayTest = KindsFixture;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One row of the table below. The clip is left, top, right, bottom in pixels of the frame, and
// drawn is false where no sprite may be recorded at all.
struct FillCase {
  uint32_t fillType;
  float value;
  bool drawn;
  video::Rectangle clip;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of FillCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const FillCase& c, std::ostream* out) {
  *out << "fill " << c.fillType << " at " << c.value;
}

class ProgressFillTest : public KindsFixture, public ::testing::WithParamInterface<FillCase> {};

// A 64 x 32 frame.
TEST_P(ProgressFillTest, DrawsTheFrameCutToTheValue) {
  const FillCase& c = GetParam();
  Widget root;
  auto* bar = attach<Progress>(&root, 10, 20, kinds());
  bar->setFrame(kWide, true);
  bar->fillType = c.fillType;
  bar->value = c.value;
  drawTree(root);
  std::vector<video::test::DrawRecord> sprites = renderer().of("sprite");
  // A bar whose value is NaN records no sprite, so there is no clip to compare and the test ends
  // at the next line.
  ASSERT_EQ(sprites.size(), c.drawn ? 1u : 0u);
  if (!c.drawn) return;
  EXPECT_EQ(sprites[0].x, 10);
  EXPECT_EQ(sprites[0].y, 20);
  // Unlike the slider's back, the bar is drawn with a clip even when it is full.
  ASSERT_TRUE(sprites[0].clipped);
  EXPECT_EQ(sprites[0].clip, c.clip);
}

// A quarter of 64 x 32 is 16 columns or 8 rows. Type 0 keeps the left 16, type 1 the right ones
// from 64 - 16 = 48, type 2 the top 8 and type 3 the bottom ones from 32 - 8 = 24. Type 7 matches
// none of these and shows the whole frame. The clip is not cut to the frame, so 1.5 gives 96. Huge
// values stop at the int limit instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(Rows, ProgressFillTest,
                         ::testing::Values(FillCase{0, 0.25f, true, {0, 0, 16, 32}},
                                           FillCase{1, 0.25f, true, {48, 0, 64, 32}},
                                           FillCase{2, 0.25f, true, {0, 0, 64, 8}},
                                           FillCase{3, 0.25f, true, {0, 24, 64, 32}},
                                           FillCase{7, 0.25f, true, {0, 0, 64, 32}},
                                           FillCase{0, 1.0f, true, {0, 0, 64, 32}},
                                           FillCase{1, 0.0f, true, {64, 0, 64, 32}},
                                           // Out of range: used as it is, inside the int range.
                                           FillCase{0, 1.5f, true, {0, 0, 96, 32}},
                                           FillCase{0, 1e30f, true, {0, 0, 2147483647, 32}},
                                           FillCase{1, -1e30f, true, {2147483647, 0, 64, 32}},
                                           FillCase{3, 1e30f, true, {0, -2147483647 + 32, 64, 32}},
                                           FillCase{0, kNaN, false, {}}));

TEST_F(DisplayTest, AProgressBarFollowsEnableAndSizesFromItsFrame) {
  Widget root;
  auto* bar = attach<Progress>(&root, 0, 0, kinds());
  bar->setFrame(kWide, true);
  bar->setFrame(kHalf, false);
  // Setting the disabled frame last does not change the size: only the frame of the look in use
  // counts, here 64 wide.
  EXPECT_EQ(bar->width, 64);
  bar->enable = false;
  // enable is a plain field, so nothing changes until updateState() picks the other frame. The
  // widget's size then follows that frame.
  bar->updateState();
  EXPECT_EQ(bar->getSprite()->getFrame(), uint32_t(kHalf));
  EXPECT_EQ(bar->width, 32);
  EXPECT_EQ(bar->height, 16);
}

TEST_F(DisplayTest, AnImageKeepsThePivotOfTheFrameItStartedWith) {
  Widget root;
  auto* image = attach<Image>(&root, 100, 40, kinds());  // frame 0: 64 x 32
  // The pivot is the middle of the first frame, 64 / 2 and 32 / 2.
  EXPECT_EQ(image->getSprite()->pivotX, 32);
  EXPECT_EQ(image->getSprite()->pivotY, 16);
  image->enabledFrame = kSmall;
  image->flags = video::kSpriteMirrorX;
  image->blendMode = video::kBlendModeAdditive;
  // The fields set above reach the sprite only through this call. The size follows the new frame
  // while the pivot does not.
  image->updateState();
  EXPECT_EQ(image->width, 16);
  EXPECT_EQ(image->getSprite()->pivotX, 32);
  EXPECT_EQ(image->getSprite()->flags, int32_t(video::kSpriteMirrorX));
  EXPECT_EQ(image->getSprite()->blendMode, int32_t(video::kBlendModeAdditive));
  drawTree(root);
  std::vector<video::test::DrawRecord> sprites = renderer().of("sprite");
  ASSERT_EQ(sprites.size(), 1u);
  // The sprite is placed by its pivot, 100 + 32 and 40 + 16. Half of the 16 pixel wide frame now
  // shown would have given 108.
  EXPECT_EQ(sprites[0].x, 132);
  EXPECT_EQ(sprites[0].y, 56);
  EXPECT_EQ(sprites[0].frame, uint32_t(kSmall));
  // The same atlas again changes nothing.
  video::Sprite* sprite = image->getSprite();
  // The atlas list holds const pointers while the setter takes a plain one, hence the cast.
  // Comparing sprite pointers afterwards shows that the sprite was not replaced.
  image->setTextureAtlas(const_cast<video::TextureAtlas*>(sprite->getAtlases().front()));
  EXPECT_EQ(image->getSprite(), sprite);
}

TEST_F(DisplayTest, ACustomSpriteDrawsASectorWithTheOwnersAlphaRestored) {
  Widget root;
  root.opacity = 0.5f;
  video::Sprite pie(kinds());
  pie.setFrame(kDisc);
  pie.alpha = 200;
  auto* custom = attach<CustomSprite>(&root, 30, 40);
  // The sprite belongs to the test and the widget only points to it. Its own alpha of 200
  // therefore has to survive the draw.
  custom->sprite = &pie;
  custom->setSector(0.0f, 0.25f);
  drawTree(root);
  std::vector<video::test::DrawRecord> sectors = renderer().of("sector");
  ASSERT_EQ(sectors.size(), 1u);
  // The alpha comes from the opacities alone, 255 x 0.5 = 127.5 cut to 127. The owner's 200 is
  // replaced for the draw, not multiplied in, which would have given 100.
  EXPECT_EQ(sectors[0].alpha, 127);
  EXPECT_EQ(sectors[0].x, 30);
  EXPECT_EQ(sectors[0].y, 40);
  EXPECT_FLOAT_EQ(sectors[0].start, 0.0f);
  EXPECT_FLOAT_EQ(sectors[0].end, CustomSprite::kFullTurn * 0.25f);
  EXPECT_EQ(pie.alpha, 200);
  // Fractions are clamped; a whole turn is exact; a NaN counts as 0.
  custom->setSector(-1.0f, 3.0f);
  EXPECT_EQ(custom->startAngle, 0.0f);
  EXPECT_EQ(custom->endAngle, CustomSprite::kFullTurn);
  // Comparisons with a NaN are false, so an ordinary clamp can let one through. It needs handling
  // of its own.
  custom->setSector(kNaN, kNaN);
  EXPECT_EQ(custom->endAngle, 0.0f);
  // Outside sector mode the sprite is drawn whole.
  custom->sectorMode = false;
  drawTree(root);
  EXPECT_EQ(renderer().of("sprite").size(), 1u);
  EXPECT_FALSE(renderer().of("sprite")[0].clipped);
}

// The badge's counter callback. The argument is the address of an int32_t passed as an integer, so
// that variable has to outlive the draws that ask for the count.
int32_t countOf(uintptr_t argument) { return *reinterpret_cast<const int32_t*>(argument); }

class BadgeTest : public KindsFixture {
 protected:
  Badge* makeBadge(Widget& root) {
    auto* badge = attach<Badge>(&root, 5, 6, kinds(), body());
    badge->enabledFrame = kDisc;
    badge->textShiftX = 2;
    // The frame and the shift are plain fields, so updateState() has to follow them.
    badge->updateState();
    badge->counter = countOf;
    // The badge keeps the address, not the number, so a test changes the count just by writing
    // count_. As a fixture member it outlives the widget tree, which is local to the test.
    badge->counterArgument = reinterpret_cast<uintptr_t>(&count_);
    return badge;
  }
  int32_t count_ = 0;
};

TEST_F(BadgeTest, ACountOfZeroHidesItInTheSameDraw) {
  Widget root;
  Badge* badge = makeBadge(root);
  count_ = 3;
  drawTree(root);
  EXPECT_EQ(renderer().of("sprite").size(), 1u);
  ASSERT_EQ(renderer().of("text").size(), 1u);
  // The badge's x of 5 plus the text shift of 2.
  EXPECT_EQ(renderer().of("text")[0].x, 7);
  EXPECT_EQ(textOf(badge->getNumberText()), "3");
  count_ = 0;
  drawTree(root);
  EXPECT_TRUE(renderer().draws.empty());
  EXPECT_FALSE(badge->isVisible());
  count_ = -4;
  drawTree(root);
  EXPECT_TRUE(renderer().draws.empty());
  // The number's text is emptied as well, so the earlier 3 does not linger in a hidden badge.
  EXPECT_EQ(textOf(badge->getNumberText()), "");
}

TEST_F(BadgeTest, ThousandsTakeTheLocalisedSeparator) {
  for (const char* language : {"EN", "DE"}) {
    SCOPED_TRACE(language);
    std::vector<char> csv;
    // The columns after the key are the languages. The row gives EN a comma and DE a full stop.
    std::string text = "LANG_ID;EN;DE\nnumbers_magnitude_separator;,;.\n";
    csv.assign(text.begin(), text.end());
    // parse() gets a writable buffer with a terminator just past the size it is told: the size is
    // that of the text, without this byte.
    csv.push_back('\0');
    CsvTable table;
    ASSERT_TRUE(table.parse(csv.data(), static_cast<uint32_t>(text.size())));
    ASSERT_TRUE(localization::load(table, language));
    Widget root;
    Badge* badge = makeBadge(root);
    count_ = 1200;
    drawTree(root);
    EXPECT_EQ(textOf(badge->getNumberText()), std::string(language) == "EN" ? "1,200" : "1.200");
    // The loaded language is not tied to any object here, so it has to be dropped before the next
    // round loads its own.
    localization::unload();
  }
}

TEST_F(BadgeTest, WithoutCounterOrFontItNeverShows) {
  Widget root;
  Badge* badge = makeBadge(root);
  badge->counter = nullptr;
  drawTree(root);
  EXPECT_TRUE(renderer().draws.empty());
  EXPECT_FALSE(badge->isVisible());
  // This badge has a counter and a count of 5 but was given no font, and that alone keeps it
  // hidden.
  auto* mute = attach<Badge>(&root, 0, 0, kinds());
  mute->counter = countOf;
  mute->counterArgument = reinterpret_cast<uintptr_t>(&count_);
  count_ = 5;
  drawTree(root);
  EXPECT_FALSE(mute->isVisible());
}

// An invisible widget is not updated: whatever its kind, its sprite keeps its
// alpha byte and its text block waits for a layout until it shows again.
TEST_F(DisplayTest, InvisibleDisplayWidgetsStepNoSpriteAndLayOutNoText) {
  // A kind without a sprite or without a text returns null for it, and the checks below skip that
  // half. The lambdas capture nothing, so they convert to these function pointers, and they spell
  // out their return types because those have to match exactly.
  struct Case {
    const char* label;
    Widget* (*make)(Widget& root);
    video::Sprite* (*sprite)(Widget& widget);
    video::TextMesh* (*text)(Widget& widget);
  };
  const Case cases[] = {
      {"image", [](Widget& root) -> Widget* { return attach<Image>(&root, 0, 0, kinds()); },
       [](Widget& w) { return static_cast<Image&>(w).getSprite(); },
       [](Widget&) -> video::TextMesh* { return nullptr; }},
      {"progress", [](Widget& root) -> Widget* { return attach<Progress>(&root, 0, 0, kinds()); },
       [](Widget& w) { return static_cast<Progress&>(w).getSprite(); },
       [](Widget&) -> video::TextMesh* { return nullptr; }},
      {"badge", [](Widget& root) -> Widget* { return attach<Badge>(&root, 0, 0, kinds(), body()); },
       [](Widget& w) { return static_cast<Badge&>(w).getSprite(); },
       [](Widget& w) { return static_cast<Badge&>(w).getNumberText(); }},
      {"text", [](Widget& root) -> Widget* { return attach<Text>(&root, 0, 0, body()); },
       [](Widget&) -> video::Sprite* { return nullptr; },
       [](Widget& w) { return static_cast<Text&>(w).getTextBlock(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Widget root;
    Widget* widget = c.make(root);
    video::Sprite* sprite = c.sprite(*widget);
    video::TextMesh* text = c.text(*widget);
    ASSERT_TRUE(sprite || text);
    // A fade of zero length hides the widget at once.
    widget->fade(false, 0.0f);
    ASSERT_FALSE(widget->isVisible());
    // These values differ from what an update would write, 255 for the alpha for instance, so any
    // step taken while hidden would show.
    if (sprite) sprite->alpha = 200;
    if (text) {
      text->setText("12");
      text->colour = video::Color(0x12345678);
    }
    root.update(0.5f, ui::kFarCursor);
    if (sprite) {
      EXPECT_EQ(sprite->alpha, 200);
    }
    if (text) {
      EXPECT_TRUE(text->layoutNeeded);
      EXPECT_EQ(text->colour, video::Color(0x12345678));
    }
    // Shown again, the same update does both.
    widget->fade(true, 0.0f);
    // The tree is only updated here, never drawn. The badge in this table has no counter, and a
    // draw would hide it again.
    root.update(0.5f, ui::kFarCursor);
    if (sprite) {
      EXPECT_EQ(sprite->alpha, 255);
    }
    if (text) {
      EXPECT_FALSE(text->layoutNeeded);
    }
  }
}

// Every kind's sprites and texts under a parent faded to half: opacity 1 x 0.5
// gives alpha 127, a caption colour alpha of 0x80 gives 64.
TEST_F(DisplayTest, SpritesAndCaptionsTakeTheAlphaOfAHalfFadedParent) {
  // The kinds are placed about 100 pixels apart in y, so the y printed by a failing alpha check
  // tells which one went wrong.
  Window root;
  root.fadeAlpha = 0.5f;
  auto* button = attach<Button>(&root, 0, 0, strip(), body());
  button->setColor(video::Color(0x80FFFFFF), Button::kNormal, true);
  auto* text = attach<Text>(&root, 0, 100, body());
  text->enabledColour = video::Color(0xFF102030);
  attach<Image>(&root, 0, 200, kinds());
  attach<Progress>(&root, 0, 300, kinds())->value = 1.0f;
  auto* box = attach<CheckBox>(&root, 0, 400, strip());
  box->checked = true;
  auto* slider = attach<Slider>(&root, 0, 500);
  slider->setTextureAtlas(kinds());
  slider->setValue(0.5f);
  // The badge reads this through its address, and a count of zero would hide it and take its
  // sprite and number out of the totals below.
  int32_t one = 1;
  auto* badge = attach<Badge>(&root, 0, 600, kinds(), body());
  badge->counter = countOf;
  badge->counterArgument = reinterpret_cast<uintptr_t>(&one);
  // A step of no time hands the parent's alpha to the sprites and texts without moving a fade on.
  root.update(0.0f, ui::kFarCursor);
  drawTree(root);
  std::vector<video::test::DrawRecord> sprites = renderer().of("sprite");
  // button, image, progress, box and mark, slider's three, badge
  ASSERT_EQ(sprites.size(), 9u);
  // 255 x 0.5 = 127.5, cut to 127.
  for (const video::test::DrawRecord& s : sprites) EXPECT_EQ(s.alpha, 127) << s.y;
  std::vector<video::test::DrawRecord> texts = renderer().of("text");
  ASSERT_EQ(texts.size(), 3u);
  // Only the top byte changes: 0x80 is 128 and becomes 64, or 0x40, while 0xFF becomes 127, or
  // 0x7F. The records come in the order in which the widgets were attached.
  EXPECT_EQ(texts[0].colour, 0x40FFFFFFu);  // the caption
  EXPECT_EQ(texts[1].colour, 0x7F102030u);  // the text
  EXPECT_EQ(texts[2].colour, 0x7FFFFFFFu);  // the badge's number
}

}  // namespace
}  // namespace kavrion::ui::test
