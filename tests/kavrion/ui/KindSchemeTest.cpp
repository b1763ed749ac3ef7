// The widget kinds loaded from a scheme: every key of every kind reaches its
// field, sizes come from frames and captions from the text table; saving,
// reloading and saving again gives the same text; kinds the loader does not make
// are skipped on reload.
#include <gtest/gtest.h>

#include <string>

#include "KindsFixture.h"
#include "SchemeTestSupport.h"
#include "kavrion/ui/Badge.h"
#include "kavrion/ui/Button.h"
#include "kavrion/ui/CheckBox.h"
#include "kavrion/ui/CustomSprite.h"
#include "kavrion/ui/Image.h"
#include "kavrion/ui/Progress.h"
#include "kavrion/ui/Scheme.h"
#include "kavrion/ui/Scrollbar.h"
#include "kavrion/ui/Slider.h"
#include "kavrion/ui/Text.h"
#include "kavrion/ui/ToolButton.h"
#include "kavrion/video/render2d/BitmapFont.h"

namespace kavrion::ui::test {
namespace {

// The first line names the columns. Most keys are also widget names, because the loader looks a
// caption up by the name of its widget. The tip_title row supplies a tooltip.
const char* const kTexts =
    "LANG_ID;EN\n"
    "txt_title;Title text\n"
    "btn_go;Go\n"
    "btn_mute;Mute\n"
    "btn_tool;Tool\n"
    "tip_title;The title\n"
    "txt_nested;Nested\n";

class KindSchemeTest : public KindsFixture {
 protected:
  // The base fixture comes first. The texts and the scheme are in place before each test body, so
  // a test only has to load the path into a root of its own.
  void SetUp() override {
    KindsFixture::SetUp();
    ASSERT_TRUE(loadTexts(kTexts));
    putScheme("interface/schemes/kinds.xml", fixtureText("kinds.xml"));
  }

  template <typename Kind>
  static Kind* part(Widget& root, const char* name) {
    // The cast gives null both for a missing child and for a child of another kind. The check is
    // an EXPECT because GoogleTest's ASSERT macros return without a value and cannot be used in a
    // function that returns a pointer. Callers test the result themselves.
    Kind* found = dynamic_cast<Kind*>(root.findChild(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
};

TEST_F(KindSchemeTest, TextKeysReachTheirFieldsAndTheBlock) {
  Window root;
  ASSERT_TRUE(loadInTo(&root, "interface/schemes/kinds.xml"));
  auto* text = part<Text>(root, "txt_title");
  ASSERT_TRUE(text && text->getTextBlock());
  const video::TextMesh* block = text->getTextBlock();
  EXPECT_EQ(block->font, body());
  EXPECT_EQ(text->enabledColour.value, 0xFF102030u);
  EXPECT_EQ(text->disabledColour.value, 0xFF0000FFu);
  EXPECT_FLOAT_EQ(text->scale, 1.5f);
  EXPECT_EQ(text->pitchY, 3);
  EXPECT_EQ(text->pitchX, 2);
  EXPECT_EQ(text->alignment, 65u);
  EXPECT_TRUE(text->wordWrap);
  EXPECT_FLOAT_EQ(block->scale, 1.5f);
  EXPECT_EQ(block->letterSpacing, 2);
  // The vertical pitch is a gap added to the font's line height, whereas the horizontal pitch
  // becomes the letter spacing unchanged.
  EXPECT_EQ(block->linePitch, 3 + int32_t(body()->lineHeight));
  EXPECT_EQ(block->alignment, 65);
  EXPECT_TRUE(block->wordWrap);
  EXPECT_EQ(textOf(block), "Title text");
  EXPECT_EQ(text->tooltip, String("The title"));
  EXPECT_EQ((Point{text->width, text->height}), (Point{300, 40}));
  EXPECT_FLOAT_EQ(text->opacity, 0.75f);
  auto* nested = part<Text>(root, "txt_nested");
  ASSERT_TRUE(nested);
  EXPECT_EQ(textOf(nested->getTextBlock()), "Nested");
  // Missing keys take the defaults of the table, not the constructor's.
  EXPECT_EQ(nested->alignment, 0u);
  EXPECT_FALSE(nested->wordWrap);
}

TEST_F(KindSchemeTest, ButtonKeysReachTheirFieldsAndSizesComeFromFrames) {
  Window root;
  ASSERT_TRUE(loadInTo(&root, "interface/schemes/kinds.xml"));
  auto* go = part<Button>(root, "btn_go");
  ASSERT_TRUE(go);
  // A tool button would also pass the cast to Button, so only this check shows that the plain kind
  // was made.
  EXPECT_EQ(dynamic_cast<ToolButton*>(go), nullptr);
  for (int32_t s = 0; s < Button::kStateCount; ++s) EXPECT_EQ(go->getFrame(s), uint32_t(s));
  EXPECT_EQ(go->colours[1].value, 0xFF00FF00u);
  EXPECT_EQ(go->colours[3].value, 0x80808080u);
  EXPECT_EQ(go->captionColours[2].value, 0xFF00FFFFu);
  EXPECT_FLOAT_EQ(go->captionScale, 0.5f);
  EXPECT_EQ(go->captionPitchY, 1);
  EXPECT_EQ(go->captionPitchX, -1);
  EXPECT_EQ(go->captionShiftY, 4);
  EXPECT_EQ(go->captionShiftX, 6);
  EXPECT_EQ((Point{go->width, go->height}), (Point{32, 32}));
  EXPECT_EQ(textOf(go->getCaption()), "Go");
  // The caption's box takes the width of the button, which itself came from the frame.
  EXPECT_EQ(go->getCaption()->boxWidth, 32);

  auto* tool = part<ToolButton>(root, "btn_tool");
  ASSERT_TRUE(tool);
  // This one is loaded disabled, so the frame of the disabled state is on its sprite and gives the
  // size.
  EXPECT_EQ(tool->getState(), Button::kDisabled);
  EXPECT_EQ(tool->getSprite()->getFrame(), uint32_t(kDisc));
  EXPECT_EQ((Point{tool->width, tool->height}), (Point{20, 20}));
  // A caption scale that is not a number reads as 1.
  EXPECT_FLOAT_EQ(tool->captionScale, 1.0f);
  EXPECT_EQ(textOf(tool->getCaption()), "Tool");
  bool reported = false;
  // The loader quotes the text it could not use in its message. The loop goes through all the
  // lines because others may have been logged as well.
  for (const std::string& line : takeLines()) {
    reported |= line.find("'nan'") != std::string::npos;
  }
  EXPECT_TRUE(reported);
}

TEST_F(KindSchemeTest, AButtonWithoutCaptionColoursHasAnInvisibleCaption) {
  Window root;
  ASSERT_TRUE(loadInTo(&root, "interface/schemes/kinds.xml"));
  auto* mute = part<Button>(root, "btn_mute");
  ASSERT_TRUE(mute);
  // A colour that is absent from the scheme reads as 0, alpha included. The caption is thus still
  // set and drawn, only fully transparent.
  for (const video::Color& c : mute->captionColours) EXPECT_EQ(c.value, 0u);
  // As in the alpha tests, the update hands the colours to the text blocks before they are drawn.
  root.update(0.0f, kFarCursor);
  drawTree(root);
  bool drawn = false;
  for (const video::test::DrawRecord& r : renderer().of("text")) {
    // The scheme has several captions, so the record is picked by the text block it came from and
    // not by its position. The flag makes sure that such a record was found at all.
    if (r.object == mute->getCaption()) {
      drawn = true;
      EXPECT_EQ(r.colour >> 24, 0u);
    }
  }
  EXPECT_TRUE(drawn);
  EXPECT_EQ(textOf(mute->getCaption()), "Mute");
}

TEST_F(KindSchemeTest, SpriteKindKeysReachTheirFields) {
  Window root;
  ASSERT_TRUE(loadInTo(&root, "interface/schemes/kinds.xml"));
  auto* box = part<CheckBox>(root, "chk_full_scr");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->boxFrames[2], 2u);
  EXPECT_EQ(box->checkFrames[1], 6u);
  EXPECT_EQ(box->boxColours[1].value, 0xFF222222u);
  EXPECT_EQ(box->checkColours[2].value, 0xFF666666u);
  // The mark shows the frame of state 0, while the 6 checked above belongs to state 1.
  EXPECT_EQ(box->getCheckSprite()->getFrame(), 5u);
  EXPECT_EQ((Point{box->width, box->height}), (Point{32, 32}));

  auto* slider = part<Slider>(root, "sld_music");
  ASSERT_TRUE(slider);
  // The second index is 0 for the enabled look and 1 for the disabled one.
  EXPECT_EQ(slider->frames[Slider::kFront][1], uint32_t(kHalf));
  EXPECT_EQ(slider->frames[Slider::kArrow][1], uint32_t(kSmall));
  EXPECT_EQ(slider->frames[Slider::kBack][1], uint32_t(kWide));
  // "hover...color" holds the disabled colour.
  EXPECT_EQ(slider->colours[Slider::kBack][1].value, 0xFF550000u);
  EXPECT_EQ(slider->colours[Slider::kArrow][0].value, 0xFF0000AAu);
  EXPECT_EQ(slider->getSprite(Slider::kArrow)->colour.value, 0xFF0000AAu);
  // The slider is enabled, so its size does not come from the disabled front frame checked above,
  // which is 32 x 16.
  EXPECT_EQ((Point{slider->width, slider->height}), (Point{100, 10}));

  auto* image = part<Image>(root, "img_wide");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->disabledFrame, 1u);
  EXPECT_EQ(image->enabledColour.value, 0xFFABCDEFu);
  EXPECT_EQ(image->disabledColour.value, 0xFF010203u);
  EXPECT_EQ(image->getSprite()->flags, 1);
  EXPECT_EQ(image->getSprite()->blendMode, 2);
  EXPECT_EQ((Point{image->width, image->height}), (Point{64, 32}));
  EXPECT_NE(image->getBoundPolygon(), nullptr);

  auto* bar = part<Progress>(root, "prg_cargo");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->fillType, 3u);
  EXPECT_EQ(bar->disabledColour.value, 0xFF003300u);
  // Disabled: the disabled frame gives the size.
  EXPECT_EQ(bar->getSprite()->getFrame(), 1u);
  EXPECT_EQ((Point{bar->width, bar->height}), (Point{32, 16}));
}

TEST_F(KindSchemeTest, SaveReloadSaveGivesTheSameText) {
  Window first;
  ASSERT_TRUE(loadInTo(&first, "interface/schemes/kinds.xml"));
  // The badge is added by hand because the loader makes none. It tests the round trip: it is saved
  // as a plain widget, so the text stays the same although its kind is lost.
  auto* badge = attach<Badge>(&first, 7, 8, kinds(), body());
  badge->name = "bdg_count";
  std::string saved = savedText(first);
  EXPECT_NE(saved.find("class=\"toolbutton\""), std::string::npos);
  EXPECT_NE(saved.find("textureatlas=\"ui/kinds\""), std::string::npos);
  putScheme("interface/schemes/saved.xml", saved);
  Window second;
  ASSERT_TRUE(loadInTo(&second, "interface/schemes/saved.xml"));
  // Comparing the two saved texts covers every key that is written, including those without a
  // check of their own.
  EXPECT_EQ(savedText(second), saved);
  // The badge comes back as a plain widget.
  Widget* count = second.findChild("bdg_count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(dynamic_cast<Badge*>(count), nullptr);
  EXPECT_EQ(textOf(part<Button>(second, "btn_go")->getCaption()), "Go");

  // A custom sprite is written but not read back.
  auto* custom = attach<CustomSprite>(&first, 1, 2);
  custom->name = "csp_pie";
  std::string withCustom = savedText(first);
  EXPECT_NE(withCustom.find("class=\"customsprite\""), std::string::npos);
  putScheme("interface/schemes/custom.xml", withCustom);
  Window third;
  ASSERT_TRUE(loadInTo(&third, "interface/schemes/custom.xml"));
  EXPECT_EQ(third.findChild("csp_pie"), nullptr);
  // Skipping the unknown class leaves its neighbours untouched: the third tree saves exactly as
  // the first did before the custom sprite was added.
  EXPECT_EQ(savedText(third), saved);
}

TEST_F(KindSchemeTest, ATextWhoseKeyTheTableLacksKeepsItsText) {
  putScheme("interface/schemes/label.xml",
            "<widget class='text'><property type='text' font='body'/>"
            "<property type='widget' name='no_such_key' enable='1' opacity='1'/></widget>");
  // The scheme is loaded into this existing widget, not below it, so the root's class has to fit a
  // Text. Built with a font, it has a text block from the start.
  Text label(body());
  label.getTextBlock()->setText("kept");
  ASSERT_TRUE(loadInTo(&label, "interface/schemes/label.xml"));
  EXPECT_EQ(textOf(label.getTextBlock()), "kept");
  putScheme("interface/schemes/title.xml",
            "<widget class='text'><property type='text' font='body'/>"
            "<property type='widget' name='txt_title' enable='1' opacity='1'/></widget>");
  // The same label is loaded again, this time with a name found in the table, so the kept text is
  // replaced.
  ASSERT_TRUE(loadInTo(&label, "interface/schemes/title.xml"));
  EXPECT_EQ(textOf(label.getTextBlock()), "Title text");
  // Without a font there is no text block to take the text.
  putScheme("interface/schemes/bare.xml",
            "<widget class='text'><property type='text'/>"
            "<property type='widget' name='txt_title' enable='1' opacity='1'/></widget>");
  // The block left from the previous load goes away when the scheme names no font.
  ASSERT_TRUE(loadInTo(&label, "interface/schemes/bare.xml"));
  EXPECT_EQ(label.getTextBlock(), nullptr);
}

TEST_F(KindSchemeTest, EveryKindJoinsTheFactoryAndTheRootTest) {
  // Each row pairs a class name from the scheme with the test for the kind it should produce.
  struct Row {
    const char* className;
    bool (*isKind)(const Widget*);
  };
  const Row rows[] = {
      {"button", &isSchemeWidget<Button>},     {"toolbutton", &isSchemeWidget<ToolButton>},
      {"checkbox", &isSchemeWidget<CheckBox>}, {"image", &isSchemeWidget<Image>},
      {"progress", &isSchemeWidget<Progress>}, {"slider", &isSchemeWidget<Slider>},
      {"text", &isSchemeWidget<Text>},
  };
  // One node serves all the rows: assigning to cls rewrites the class attribute in the document,
  // and matchesSchemeClass() reads it through root.
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("widget");
  pugi::xml_attribute cls = root.append_attribute("class");
  // A fixed tool button is held against each class name in turn, so the rows also show which names
  // a derived kind answers to.
  ToolButton tool;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.className);
    Widget* made = createWidget(row.className);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(row.isKind(made));
    cls = row.className;
    EXPECT_TRUE(matchesSchemeClass(root, made));
    // A tool button is a button; a button is no tool button.
    EXPECT_EQ(matchesSchemeClass(root, &tool),
              std::string(row.className) == "button" || std::string(row.className) == "toolbutton");
    // The new widget was never attached to a parent, so the test gives up its own reference here.
    made->release();
  }
  // The factory knows neither name. A saved custom sprite is therefore skipped on reload, while a
  // badge survives only because it is saved as a plain widget.
  EXPECT_EQ(createWidget("customsprite"), nullptr);
  EXPECT_EQ(createWidget("badge"), nullptr);
}

}  // namespace
}  // namespace kavrion::ui::test
