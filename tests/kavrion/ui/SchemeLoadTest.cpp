// Schemes from files in memory: what the fixture loads to, which roots a
// destination accepts, the two default regimes, and saving and loading again.
#include <gtest/gtest.h>

#include <ostream>
#include <typeinfo>

#include "SchemeTestSupport.h"
#include "WidgetProbe.h"
#include "kavrion/ui/Scheme.h"
#include "kavrion/ui/SchemeProperties.h"
#include "kavrion/ui/ScrollArea.h"
#include "kavrion/ui/Scrollbar.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::ui::test {
namespace {

// Its text comes from SchemeFixture: nested.xml, the scroll bar atlas and the text table are all
// in memory before each test, and the log is emptied, so lines found later come from the test
// itself.
class SchemeLoadTest : public SchemeFixture {};

TEST_F(SchemeLoadTest, TheFixtureLoadsToTheExpectedFields) {
  Window root;
  ASSERT_TRUE(loadInTo(&root, "interface/schemes/nested.xml"));
  // Each file the loader opened has to go back to the provider once the load is over.
  EXPECT_EQ(files.opened, files.closed);
  EXPECT_EQ(root.dockFlags, 3u);
  EXPECT_STREQ(root.name.c_str(), "root");
  EXPECT_EQ(root.getPosition(), (Point{12, -7}));
  EXPECT_EQ(root.getAnchor(), (Point{12, -7}));
  EXPECT_EQ(root.width, 300);
  EXPECT_EQ(root.height, 256);
  EXPECT_TRUE(root.enable);
  EXPECT_FLOAT_EQ(root.opacity, 0.75f);
  EXPECT_STREQ(root.tooltip.c_str(), "Root tip");
  ASSERT_EQ(root.getChildren().size(), 5u);

  Widget* panel = root.findChild("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(typeid(*panel), typeid(Widget));
  EXPECT_EQ(panel->getParent(), &root);
  EXPECT_EQ(panel->getPosition(), (Point{5, 6}));
  EXPECT_TRUE(panel->enable);
  EXPECT_STREQ(panel->tooltip.c_str(), "not a key");
  ASSERT_NE(panel->getBoundPolygon(), nullptr);
  EXPECT_EQ(panel->getBoundPolygon()->getPoints().size(), 3u);
  // With the corners 0 0 100 0 0 50, which the saving test finds in the text, the slanted edge is
  // x/100 + y/50 = 1. The point gives 0.9 + 0.8 = 1.7 and so lies outside.
  EXPECT_FALSE(panel->containsLocalPoint(Point{90, 40}));
  EXPECT_EQ(panel->getChildren().size(), 1u);  // the custom sprite's subtree is skipped
  EXPECT_EQ(root.findChild("skipped"), nullptr);
  EXPECT_EQ(root.findChild("skipped_child"), nullptr);

  auto* bar = dynamic_cast<Scrollbar*>(root.findChild("bar"));
  ASSERT_NE(bar, nullptr);
  // One reference, the count a scroll bar fresh from createWidget has: the loader must not leave
  // an extra one behind.
  EXPECT_EQ(bar->refCount(), 1);
  EXPECT_EQ(bar->getPosition(), (Point{1, 2}));
  EXPECT_EQ(bar->width, 200);  // from the bar frame, not the missing keys
  EXPECT_EQ(bar->height, 20);
  EXPECT_EQ(bar->opacity, 1.0f);  // 2 clamped
  EXPECT_EQ(bar->barFrame, 0u);
  EXPECT_EQ(bar->barFrameDisabled, 1u);
  EXPECT_EQ(bar->sliderFrame, 2u);
  EXPECT_EQ(bar->sliderFrameDisabled, 3u);
  EXPECT_EQ(bar->barColour, video::Color(0xFF00FF00u));
  EXPECT_EQ(bar->barColourDisabled, video::Color(0xFF0000FFu));
  EXPECT_EQ(bar->sliderColour, video::Color(0x80FFFFFFu));
  EXPECT_EQ(bar->sliderColourDisabled, video::kWhite);
  EXPECT_EQ(bar->sliderAtMin.x, 2.0f);
  EXPECT_EQ(bar->sliderAtMin.y, 3.0f);
  EXPECT_EQ(bar->sliderAtMax.x, 180.0f);
  EXPECT_EQ(bar->sliderAtMax.y, -4.0f);
  ASSERT_NE(bar->getSliderSprite(), nullptr);
  EXPECT_EQ(bar->getSliderSprite()->getFrame(), 2u);

  // findChild searches the whole tree below the root, not just its direct children, so the depth
  // of the window in the fixture does not matter here.
  auto* inner = dynamic_cast<Window*>(root.findChild("inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_FALSE(inner->enable);
  EXPECT_FLOAT_EQ(inner->opacity, 0.5f);
  EXPECT_EQ(inner->dockFlags, 0u);
}

// A property element that is present takes the table's defaults for its missing
// keys; an absent one leaves the constructor's values.
TEST_F(SchemeLoadTest, AbsentAndEmptyPropertyElementsGiveTheirOwnDefaults) {
  Window root;
  ASSERT_TRUE(loadInTo(&root, "interface/schemes/nested.xml"));
  const std::vector<Widget*>& children = root.getChildren();
  ASSERT_EQ(children.size(), 5u);
  // The children are taken by index, in the order of the document; the size check above keeps the
  // indexes 2 to 4 in range.
  auto* emptyKeys = dynamic_cast<Scrollbar*>(children[2]);
  ASSERT_NE(emptyKeys, nullptr);
  // Without an atlas key there is no sprite, and as the size comes from the bar frame the width
  // stays 0.
  EXPECT_EQ(emptyKeys->getBarSprite(), nullptr);
  EXPECT_EQ(emptyKeys->width, 0);
  EXPECT_FALSE(emptyKeys->enable);
  EXPECT_EQ(emptyKeys->opacity, 0.0f);
  Widget* empty = children[3];
  // A present element with no keys reads as disabled and fully transparent, the opposite of the
  // constructor's enabled and 1 that the absent one keeps below.
  EXPECT_FALSE(empty->enable);
  EXPECT_EQ(empty->opacity, 0.0f);
  EXPECT_TRUE(empty->name.isEmpty());
  Widget* absent = children[4];
  EXPECT_TRUE(absent->enable);
  EXPECT_EQ(absent->opacity, 1.0f);
}

TEST_F(SchemeLoadTest, AnAbsentWindowElementKeepsTheDockFlagsAnEmptyOneClearsThem) {
  putScheme("interface/schemes/plain.xml", "<widget class='window'/>");
  putScheme("interface/schemes/empty.xml",
            "<widget class='window'><property type='window'/></widget>");
  // The same window takes both loads: the flags 5 have to survive the first one, so that the
  // second has something to clear.
  Window window;
  window.dockFlags = 5;
  window.name = "kept";
  ASSERT_TRUE(loadInTo(&window, "interface/schemes/plain.xml"));
  EXPECT_EQ(window.dockFlags, 5u);
  EXPECT_STREQ(window.name.c_str(), "kept");
  ASSERT_TRUE(loadInTo(&window, "interface/schemes/empty.xml"));
  EXPECT_EQ(window.dockFlags, 0u);
}

// One root class and the destinations that take it. A null rootClass leaves the class attribute
// out, while an empty string writes it with no text; both are refused everywhere.
struct RootCase {
  const char* rootClass;
  bool widget, window, scrollbar, gameWindow;  // accepted by each destination
};

// The root class names the case (gtest would print the pointer's bytes).
void PrintTo(const RootCase& c, std::ostream* out) {
  *out << (c.rootClass ? (*c.rootClass ? c.rootClass : "(empty)") : "(no class)");
}

class RootClassTest : public SchemeFixture, public ::testing::WithParamInterface<RootCase> {};

// Loads one root into four destinations in turn. The name tells whether the load took effect, and
// a refusal must also log exactly one line.
TEST_P(RootClassTest, LoadsIntoTheDestinationsOfItsClassOnly) {
  const RootCase& c = GetParam();
  std::string classAttribute =
      c.rootClass ? std::string(" class='") + c.rootClass + "'" : std::string();
  putScheme("interface/schemes/root.xml",
            "<widget" + classAttribute + "><property type='widget' name='loaded'/></widget>");
  Widget widget;
  Window window;
  Scrollbar scrollbar;
  GameWindow gameWindow;
  // This order must match that of expected below, as the loop pairs the two by index.
  Widget* destinations[] = {&widget, &window, &scrollbar, &gameWindow};
  bool expected[] = {c.widget, c.window, c.scrollbar, c.gameWindow};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Widget* destination = destinations[i];
    // Set anew for each destination, so that a refused load shows as the name left alone.
    destination->name = "before";
    EXPECT_EQ(loadInTo(destination, "interface/schemes/root.xml"), expected[i]);
    EXPECT_STREQ(destination->name.c_str(), expected[i] ? "loaded" : "before");
    // Taking the lines also empties the log; otherwise the count of one below would fail from the
    // second refusal on.
    std::vector<std::string> logged = takeLines();
    if (expected[i]) {
      EXPECT_TRUE(logged.empty());
    } else {
      // A hard stop, since the next line indexes the first entry.
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_EQ(logged[0],
                "kavrion::ui::loadInTo: invalid dest for scheme file 'interface/schemes/root.xml'");
    }
  }
  EXPECT_EQ(files.opened, files.closed);
}

// A widget root fits every destination, as each is a Widget. A window root needs a Window or a
// class derived from it, which is why GameWindow takes it and Scrollbar does not. The capital in
// "Window" shows that the match is case-sensitive.
INSTANTIATE_TEST_SUITE_P(ClassesAndDestinations, RootClassTest,
                         ::testing::Values(RootCase{"widget", true, true, true, true},
                                           RootCase{"window", false, true, false, true},
                                           RootCase{"scrollbar", false, false, true, false},
                                           RootCase{"customsprite", false, false, false, false},
                                           RootCase{"Window", false, false, false, false},
                                           RootCase{"", false, false, false, false},
                                           RootCase{nullptr, false, false, false, false}));

// An unknown or null class gives null rather than a plain Widget, so callers of createWidget have
// to check the result.
TEST(SchemeClassTest, TheFactoryMakesTheKnownClassesOnly) {
  Widget* widget = createWidget("widget");
  Widget* window = createWidget("window");
  Widget* scrollbar = createWidget("scrollbar");
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(typeid(*widget), typeid(Widget));
  EXPECT_NE(dynamic_cast<Window*>(window), nullptr);
  EXPECT_NE(dynamic_cast<Scrollbar*>(scrollbar), nullptr);
  EXPECT_EQ(scrollbar->refCount(), 1);
  EXPECT_EQ(createWidget("customsprite"), nullptr);
  // A scroll area has no class name of its own in schemes; when saved it is written as a plain
  // widget.
  EXPECT_EQ(createWidget("scrollarea"), nullptr);
  EXPECT_EQ(createWidget(nullptr), nullptr);
  // createWidget hands its one reference to the caller, so each widget needs exactly one release.
  for (Widget* w : {widget, window, scrollbar}) w->release();
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("widget");
  // The class widget fits any real destination, so the refusal below can only come from the null
  // pointer.
  root.append_attribute("class") = "widget";
  EXPECT_FALSE(matchesSchemeClass(root, nullptr));
  EXPECT_FALSE(loadInTo(nullptr, "interface/schemes/nested.xml"));
}

TEST_F(SchemeLoadTest, AMissingFileFailsWithADiagnostic) {
  Window window;
  EXPECT_FALSE(loadInTo(&window, "interface/schemes/none.xml"));
  std::vector<std::string> logged = takeLines();
  // back() on an empty vector is undefined, so this has to stop the test. Only the last line is
  // checked, which leaves room for others ahead of it.
  ASSERT_FALSE(logged.empty());
  EXPECT_NE(logged.back().find("'interface/schemes/none.xml'"), std::string::npos);
}

// Field by field, with the kind of each node; the children in order.
void expectSameTree(const Widget& a, const Widget& b) {
  // The traces pile up through the recursion, so a failure deep in the tree prints the names of
  // the nodes above it as well.
  SCOPED_TRACE(a.name.c_str());
  // On references to polymorphic objects typeid gives the dynamic type. The reference casts
  // further down count on this match: they throw std::bad_cast if b is of another kind than a.
  EXPECT_EQ(typeid(a), typeid(b));
  EXPECT_STREQ(a.name.c_str(), b.name.c_str());
  EXPECT_EQ(a.getPosition(), b.getPosition());
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.enable, b.enable);
  EXPECT_EQ(a.opacity, b.opacity);
  EXPECT_STREQ(a.tooltip.c_str(), b.tooltip.c_str());
  // Both must have a polygon or neither, or the comparison below would follow a null pointer. An
  // ASSERT in a helper only leaves that helper, so the caller goes on with the next sibling.
  ASSERT_EQ(a.getBoundPolygon() != nullptr, b.getBoundPolygon() != nullptr);
  if (a.getBoundPolygon()) {
    EXPECT_EQ(a.getBoundPolygon()->getPoints(), b.getBoundPolygon()->getPoints());
  }
  if (auto* wa = dynamic_cast<const Window*>(&a)) {
    EXPECT_EQ(wa->dockFlags, dynamic_cast<const Window&>(b).dockFlags);
    EXPECT_EQ(wa->getAnchor(), dynamic_cast<const Window&>(b).getAnchor());
  }
  if (auto* sa = dynamic_cast<const Scrollbar*>(&a)) {
    const auto& sb = dynamic_cast<const Scrollbar&>(b);
    EXPECT_EQ(sa->barFrame, sb.barFrame);
    EXPECT_EQ(sa->barFrameDisabled, sb.barFrameDisabled);
    EXPECT_EQ(sa->sliderFrame, sb.sliderFrame);
    EXPECT_EQ(sa->sliderFrameDisabled, sb.sliderFrameDisabled);
    EXPECT_EQ(sa->barColour, sb.barColour);
    EXPECT_EQ(sa->barColourDisabled, sb.barColourDisabled);
    EXPECT_EQ(sa->sliderColour, sb.sliderColour);
    EXPECT_EQ(sa->sliderColourDisabled, sb.sliderColourDisabled);
    EXPECT_EQ(sa->sliderAtMin.x, sb.sliderAtMin.x);
    EXPECT_EQ(sa->sliderAtMin.y, sb.sliderAtMin.y);
    EXPECT_EQ(sa->sliderAtMax.x, sb.sliderAtMax.x);
    EXPECT_EQ(sa->sliderAtMax.y, sb.sliderAtMax.y);
    // Only the presence of the sprite is compared, which tells whether the atlas was found again;
    // the sprites of the two trees are not compared further.
    EXPECT_EQ(sa->getBarSprite() != nullptr, sb.getBarSprite() != nullptr);
  }
  // Must hold before the loop, which uses the indexes of a's children on b's list too.
  ASSERT_EQ(a.getChildren().size(), b.getChildren().size());
  for (size_t i = 0; i < a.getChildren().size(); ++i) {
    expectSameTree(*a.getChildren()[i], *b.getChildren()[i]);
  }
}

// Runs load, save, load, save. Equal texts alone would miss a field that save leaves out both
// times, so the two trees are compared as well.
TEST_F(SchemeLoadTest, SavingAndLoadingAgainGivesTheSameTextAndTree) {
  Window first;
  ASSERT_TRUE(loadInTo(&first, "interface/schemes/nested.xml"));
  std::string text = savedText(first);
  // On the second load "Root tip" is looked up as if it were a key, finds no entry and stays as it
  // is, like the panel's "not a key".
  EXPECT_NE(text.find("tooltip=\"Root tip\""), std::string::npos);  // the text, not its key
  EXPECT_NE(text.find("textureatlas=\"interface/scroll.tai\""), std::string::npos);
  EXPECT_NE(text.find("bound_polygon=\"0 0 100 0 0 50\""), std::string::npos);
  EXPECT_NE(text.find("opacity=\"0.75\""), std::string::npos);
  // Colours are written as unsigned decimals: 4278255360 is 0xFF00FF00, the bar colour that the
  // first test expects.
  EXPECT_NE(text.find("normalcolor=\"4278255360\""), std::string::npos);
  // What the loader skipped is not in the tree, so saving drops it.
  EXPECT_EQ(text.find("customsprite"), std::string::npos);
  putScheme("interface/schemes/saved.xml", text);
  Window second;
  ASSERT_TRUE(loadInTo(&second, "interface/schemes/saved.xml"));
  EXPECT_EQ(savedText(second), text);
  expectSameTree(first, second);
  // The atlas loader reports the image extensions it tried; the toolkit nothing.
  for (const std::string& line : takeLines()) {
    // rfind with position 0 matches at the start of the line only, so a line that merely mentions
    // the namespace further on does not count.
    EXPECT_NE(line.rfind("kavrion::ui", 0), 0u) << line;
  }
}

TEST_F(SchemeLoadTest, AScrollAreaSavesAsAWidget) {
  Window window;
  window.dockFlags = 12;
  auto* area = attach<ScrollArea>(&window, 3, 4);
  area->name = "area";
  std::string text = savedText(window);
  // The root is a Window and is written with its own class, so this match has to come from the
  // area below it.
  EXPECT_NE(text.find("<widget class=\"widget\">"), std::string::npos);
  EXPECT_NE(text.find("dockArea=\"12\""), std::string::npos);
  // A missing polygon and an empty tooltip write no attribute at all, not an empty one. An empty
  // bound_polygon would log a diagnostic when read back.
  EXPECT_EQ(text.find("bound_polygon"), std::string::npos);
  EXPECT_EQ(text.find("tooltip"), std::string::npos);
}

TEST_F(SchemeLoadTest, AtlasAndFontKeysLoadByNameAndSaveTheirNames) {
  putFont("fonts/plain", 10);
  video::setFontFolder("fonts");
  pugi::xml_document document;
  // Two property elements under one widget: each reader below picks its own by the type attribute,
  // so the same key names give different values.
  document.load_string(
      "<widget><property type='text' font='plain' textureatlas='interface/scroll'/>"
      "<property type='image' font='' textureatlas='interface/none'/></widget>");
  PropertyReader keys(document.child("widget"), "text");
  video::BitmapFont* font = keys.getFont("font");
  ASSERT_NE(font, nullptr);
  video::TextureAtlas* atlas = keys.getAtlas("textureatlas");
  ASSERT_NE(atlas, nullptr);
  // The four images of the scroll atlas: bar and slider, each enabled and disabled.
  EXPECT_EQ(atlas->imageCount, 4u);
  EXPECT_EQ(keys.getFont("missing"), nullptr);
  EXPECT_EQ(keys.getAtlas("missing"), nullptr);
  PropertyReader other(document.child("widget"), "image");
  // An empty font name reads as null, just as a missing key does, and so does an atlas name with
  // no atlas behind it.
  EXPECT_EQ(other.getFont("font"), nullptr);
  EXPECT_EQ(other.getAtlas("textureatlas"), nullptr);

  pugi::xml_document saved;
  PropertyWriter writer(saved.append_child("widget"), "text");
  writer.setFont("font", font);
  writer.setAtlas("textureatlas", atlas);
  // Null writes no attribute, and a missing attribute reads as null, so the pair keeps its meaning
  // through a save and a load.
  writer.setFont("nofont", nullptr);
  writer.setAtlas("noatlas", nullptr);
  pugi::xml_node element = writer.element();
  EXPECT_STREQ(element.attribute("font").value(), "plain");
  // The atlas was named without an extension but is saved with .tai, while the font keeps its bare
  // name without the folder.
  EXPECT_STREQ(element.attribute("textureatlas").value(), "interface/scroll.tai");
  EXPECT_FALSE(element.attribute("nofont"));
  EXPECT_FALSE(element.attribute("noatlas"));
  // The atlas from getAtlas belongs to the test, which deletes it after the writer has read its
  // name; the font from getFont is not deleted.
  delete atlas;
}

}  // namespace
}  // namespace kavrion::ui::test
