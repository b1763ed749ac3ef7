// Malformed schemes: a refusal leaves the destination as it was, a bad value reads
// as its default; each says why in one diagnostic, and every file goes back.
#include <gtest/gtest.h>

#include <string>

#include "SchemeTestSupport.h"
#include "kavrion/ui/Scheme.h"
#include "support/MemoryTestFile.h"

namespace kavrion::ui::test {
namespace {

// n nested widget levels, the root included.
std::string nested(int levels) {
  // For two levels this gives widget level1, childs, widget level2, then the closing tags of
  // widget, childs and widget.
  std::string text;
  for (int i = 0; i < levels; ++i) {
    text += "<widget class='widget'><property type='widget' name='level" + std::to_string(i + 1) +
            "'/>";
    // The innermost level gets no childs element, and the closing loop leaves out the matching tag
    // for the outermost one.
    if (i + 1 < levels) text += "<childs>";
  }
  // The decrement sits in the condition, so the body sees levels - 1 down to 0.
  for (int i = levels; i-- > 0;) {
    text += "</widget>";
    if (i > 0) text += "</childs>";
  }
  return text;
}

std::string withWidgetKeys(const std::string& keys) {
  // enable is set here because a present element without it would read as disabled. The extra keys
  // come last and cannot replace name or enable, as the first of two equal attributes counts.
  return "<widget class='window'><property type='widget' name='loaded' enable='1' " + keys +
         "/></widget>";
}

// The label becomes the test's name. The scheme is a std::string, not a pointer, because the
// 65-level text is built at run time.
struct MalformedCase {
  const char* label;
  std::string scheme;
  const char* diagnostic;  // a part of the one line expected
};

class RefusalTest : public SchemeFixture, public ::testing::WithParamInterface<MalformedCase> {};

// The window gets values unlike its defaults, so both an overwritten and a reset field would show
// after the refusal.
TEST_P(RefusalTest, LeavesTheDestinationUnchanged) {
  const MalformedCase& c = GetParam();
  putScheme("interface/schemes/bad.xml", c.scheme);
  Window window;
  window.name = "before";
  window.setPosition(Point{3, 4});
  window.dockFlags = 9;
  EXPECT_FALSE(loadInTo(&window, "interface/schemes/bad.xml"));
  // The truncated scheme has a readable name 'x' ahead of the cut; it must not reach the window.
  EXPECT_STREQ(window.name.c_str(), "before");
  EXPECT_EQ(window.getPosition(), (Point{3, 4}));
  EXPECT_EQ(window.dockFlags, 9u);
  EXPECT_TRUE(window.enable);
  // With 65 levels only the last one is too many, yet not even the first levels may be attached.
  EXPECT_TRUE(window.getChildren().empty());
  std::vector<std::string> logged = takeLines();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find(c.diagnostic), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("'interface/schemes/bad.xml'"), std::string::npos);
  EXPECT_EQ(files.opened, files.closed);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, RefusalTest,
    ::testing::Values(
        MalformedCase{"truncated",
                      "<widget class='window'><property type='widget' name='x'/><childs>",
                      "kavrion::ui::loadInTo: failed to parse xml scheme file"},
        MalformedCase{"empty file", "", "failed to parse xml scheme file"},
        MalformedCase{"text only", "no markup at all", "failed to parse xml scheme file"},
        MalformedCase{"another root", "<window class='window'/>", "invalid xml scheme file"},
        MalformedCase{"no class", "<widget><property type='widget' name='x'/></widget>",
                      "invalid dest for scheme file"},
        MalformedCase{"unknown root class", "<widget class='customsprite'/>",
                      "invalid dest for scheme file"},
        MalformedCase{"65 levels", nested(65), "invalid xml scheme file"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) {
      // gtest takes letters, digits and underscores in test names, so blanks are dropped: "65
      // levels" becomes 65levels. Labels must differ without their blanks too.
      std::string name;
      for (const char* p = info.param.label; *p; ++p) {
        if (*p != ' ') name += *p;
      }
      return name;
    });

// Here the scheme itself loads and only a value is bad, so the load succeeds and the test looks at
// the value and the log.
class MalformedValueTest : public SchemeFixture {
 protected:
  // Loads the keys into a fresh window; the diagnostics logged.
  std::vector<std::string> load(const std::string& keys) {
    putScheme("interface/schemes/values.xml", withWidgetKeys(keys));
    // A new window for each call, so a value from an earlier load cannot pass for the result of
    // this one.
    window = std::make_unique<Window>();
    // EXPECT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(loadInTo(window.get(), "interface/schemes/values.xml"));
    EXPECT_STREQ(window->name.c_str(), "loaded");
    return takeLines();
  }
  // No polygon and a polygon without points both come out as an empty list. Call load first, as
  // window is null until then.
  std::vector<Point> polygon() const {
    const Polygon* p = window->getBoundPolygon();
    return p ? p->getPoints() : std::vector<Point>{};
  }
  std::unique_ptr<Window> window;
};

// The deepest tree that is accepted: 64 levels with the root, hence 63 descendants. One more is
// refused above.
TEST_F(MalformedValueTest, SixtyFourLevelsStillLoad) {
  putScheme("interface/schemes/deep.xml", nested(64));
  Widget root;
  ASSERT_TRUE(loadInTo(&root, "interface/schemes/deep.xml"));
  EXPECT_NE(root.findChild("level64"), nullptr);
  EXPECT_EQ(root.countDescendants(), 63);
}

TEST_F(MalformedValueTest, NonFiniteOpacitiesReadAsZero) {
  // 1e999 is written as a number but overflows to infinity, so it is reported like the others.
  for (const char* value : {"nan", "inf", "-inf", "1e999", "NAN"}) {
    SCOPED_TRACE(value);
    std::vector<std::string> logged = load(std::string("opacity='") + value + "'");
    EXPECT_EQ(window->opacity, 0.0f);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("is not a finite number"), std::string::npos) << logged[0];
  }
  // A finite value out of range is clamped to 0 without a word, so only the empty log sets it
  // apart from the cases above.
  EXPECT_TRUE(load("opacity='-0.5'").empty());
  EXPECT_EQ(window->opacity, 0.0f);
  // Reading stops at the first character that is not part of the number, here silently, unlike in
  // a polygon.
  EXPECT_TRUE(load("opacity='0.25junk'").empty());
  EXPECT_EQ(window->opacity, 0.25f);
}

// The diagnostics are parts of the expected lines, in the order in which they are logged.
struct PolygonCase {
  const char* text;
  std::vector<Point> points;  // empty: no polygon
  std::vector<const char*> diagnostics;
};

class PolygonValueTest : public MalformedValueTest,
                         public ::testing::WithParamInterface<PolygonCase> {};

// A trace: "0 0 10 0 0 10x 4" stops at "10x 4", because a number must end at a blank or at the end
// of the text. Five numbers are left, the odd one is dropped, and two points are too few for a
// polygon.
TEST_P(PolygonValueTest, ReadsIntegersUpToTheFirstOtherText) {
  const PolygonCase& c = GetParam();
  std::vector<std::string> logged = load(std::string("bound_polygon='") + c.text + "'");
  EXPECT_EQ(polygon(), c.points);
  ASSERT_EQ(logged.size(), c.diagnostics.size());
  for (size_t i = 0; i < logged.size(); ++i) {
    EXPECT_NE(logged[i].find(c.diagnostics[i]), std::string::npos) << logged[i];
    EXPECT_EQ(logged[i].rfind("kavrion::ui::Widget::loadProperties: ", 0), 0u);
  }
}

const std::vector<Point> kTriangle = {{0, 0}, {10, 0}, {0, 10}};

// Surplus after six good numbers costs a diagnostic but not the triangle. In "0 0 10 x 0 10" three
// numbers come before the stop, which leaves one point. A number too large for 32 bits also stops
// the reading here, whereas a plain integer key is limited to INT32_MAX.
INSTANTIATE_TEST_SUITE_P(
    Texts, PolygonValueTest,
    ::testing::Values(
        PolygonCase{"0 0 10 0 0 10", kTriangle, {}},
        PolygonCase{" 0  0\t10 0 0 10 ", kTriangle, {}},
        PolygonCase{"0 0 10 0 0 10 5", kTriangle, {"odd number"}},
        PolygonCase{"0 0 10 0 0 10 zz", kTriangle, {"stops at 'zz'"}},
        PolygonCase{
            "0 0 10 0 0 10x 4", {}, {"stops at '10x 4'", "odd number", "fewer than three points"}},
        PolygonCase{
            "0 0 10 x 0 10", {}, {"stops at 'x 0 10'", "odd number", "fewer than three points"}},
        PolygonCase{"0 0 10 0 0 99999999999",
                    {},
                    {"stops at '99999999999'", "odd number", "fewer than three points"}},
        PolygonCase{"0 0 10 0", {}, {"fewer than three points"}},
        PolygonCase{"", {}, {"fewer than three points"}}));

TEST_F(MalformedValueTest, NumbersInDecimalAndHexAndBoolsByTheirFirstLetter) {
  struct {
    const char* keys;
    int32_t x;
    bool enable;
  } cases[] = {
      {"x='0x10' enable='Yes'", 16, true}, {"x='-0X1f' enable='t'", -31, true},
      {"x=' 42' enable='0'", 42, false},   {"x='7abc' enable='false'", 7, false},
      {"x='abc' enable=''", 0, false},     {"x='99999999999' enable='n'", INT32_MAX, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // The base keys set enable before the test, so this replaces it.
    putScheme("interface/schemes/values.xml",
              std::string("<widget class='window'><property type='widget' name='loaded' ") +
                  c.keys + "/></widget>");
    Window w;
    ASSERT_TRUE(loadInTo(&w, "interface/schemes/values.xml"));
    EXPECT_EQ(w.x, c.x);
    EXPECT_EQ(w.enable, c.enable);
  }
}

// Every read fails: the parse report, and the file still goes back.
class FailingReads : public kavrion::test::MemoryProvider {
 public:
  filesystem::File* open(const char* name) override {
    filesystem::File* file = MemoryProvider::open(name);
    // The cast is unchecked and relies on MemoryProvider::open returning a MemoryTestFile; null,
    // for an unknown name, is passed on untouched.
    if (file) static_cast<kavrion::test::MemoryTestFile*>(file)->failReads = true;
    return file;
  }
};

TEST_F(MalformedValueTest, AShortReadFailsWithTheParseReport) {
  FailingReads failing;
  // The text is that of nested.xml, which loads elsewhere, so the failure comes from the reads and
  // not from the content.
  failing.put("interface/schemes/broken.xml", fixtureText("nested.xml"));
  filesystem::addProvider(&failing);
  Window w;
  w.name = "before";
  EXPECT_FALSE(loadInTo(&w, "interface/schemes/broken.xml"));
  // The provider is a local object and must be off the list before it goes out of scope. The check
  // before this uses EXPECT, so a failure there cannot skip the removal.
  filesystem::removeProvider(&failing);
  EXPECT_STREQ(w.name.c_str(), "before");
  EXPECT_EQ(failing.opened, 1);
  EXPECT_EQ(failing.closed, 1);
  std::vector<std::string> logged = takeLines();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("failed to parse xml scheme file 'interface/schemes/broken.xml'"),
            std::string::npos);
}

}  // namespace
}  // namespace kavrion::ui::test
