// Windows: where events are recorded and for how long, and where docking puts a
// window for every flag combination on two view sizes and on the back buffer.
#include <gtest/gtest.h>

#include "WidgetProbe.h"
#include "kavrion/ui/Window.h"
#include "support/UiFixture.h"

namespace kavrion::ui::test {
namespace {

// Raises an event in every update it takes part in.
class Raiser : public Widget {
 public:
  void update(float dt, const Point& cursor) override {
    // Raised before the base update and only while visible, so it stands for an event that occurs
    // in the middle of the window's own update.
    if (isVisible() && raise) onEvent(kEventValueChanged, nullptr);
    Widget::update(dt, cursor);
  }
  bool raise = false;
};

TEST(WindowEventsTest, NestedWindowsRecordInTheOuterListOnlyWithTheSender) {
  Window outer;
  Widget* middle = attach<Widget>(&outer, 0, 0);
  auto* inner = attach<Window>(middle, 0, 0);
  // Middle, inner, the unnamed widget made here and leaf are the four descendants behind the
  // capacity expected at the end.
  Widget* leaf = attach<Widget>(attach<Widget>(inner, 0, 0), 0, 0);
  // The event climbs past the inner window, because a window that has a parent passes events on
  // instead of keeping them.
  EXPECT_TRUE(leaf->onEvent(kEventClick, nullptr));
  // Raised with a null sender; the inner window fills in itself as it passes the event up.
  EXPECT_TRUE(inner->onEvent(kEventDragEnded, nullptr));
  ASSERT_EQ(outer.getEvents().size(), 2u);
  EXPECT_EQ(outer.getEvents()[0].code, kEventClick);
  EXPECT_EQ(outer.getEvents()[0].sender, leaf);
  EXPECT_EQ(outer.getEvents()[1].code, kEventDragEnded);
  EXPECT_EQ(outer.getEvents()[1].sender, inner);
  EXPECT_TRUE(inner->getEvents().empty());
  // The list reserved one entry per descendant with its first event.
  EXPECT_EQ(outer.getEvents().capacity(), 4u);
}

TEST(WindowEventsTest, AWindowRaisingOnItselfAtTheRootRecordsNoSender) {
  Window window;
  Widget other;
  // With no parent to pass the event to, the window records it as given, so the null sender stays
  // null.
  EXPECT_TRUE(window.onEvent(7, nullptr));
  EXPECT_TRUE(window.onEvent(8, &other));
  ASSERT_EQ(window.getEvents().size(), 2u);
  EXPECT_EQ(window.getEvents()[0].sender, nullptr);
  EXPECT_EQ(window.getEvents()[1].sender, &other);
}

TEST(WindowEventsTest, TheListHoldsExactlyTheEventsOfTheLastUpdate) {
  Window window;
  auto* raiser = attach<Raiser>(&window, 0, 0);
  raiser->raise = true;
  window.update(0.0f, Point{});
  ASSERT_EQ(window.getEvents().size(), 1u);
  EXPECT_EQ(window.getEvents()[0].sender, raiser);
  // The list is cleared at the start of an update, so the second event replaces the first. Events
  // therefore have to be read between one update and the next.
  window.update(0.0f, Point{});
  EXPECT_EQ(window.getEvents().size(), 1u);
  raiser->raise = false;
  window.update(0.0f, Point{});
  EXPECT_TRUE(window.getEvents().empty());
}

struct DockCase {
  uint32_t flags;
  int32_t viewWidth;
  Point expected;
};

class DockTest : public UiFixture, public ::testing::WithParamInterface<DockCase> {};

// A 200 x 100 window anchored at (30, 40).
TEST_P(DockTest, DrawPlacesTheWindowAtItsDockPosition) {
  const DockCase& c = GetParam();
  renderer().setViewSize(c.viewWidth, 768);
  Window window;
  window.width = 200;
  window.height = 100;
  window.setPosition(Point{30, 40});
  window.dockFlags = c.flags;
  EXPECT_EQ(window.getDockPosition(), c.expected);
  window.draw();
  EXPECT_EQ(window.getPosition(), c.expected);
  // The anchor keeps the position that was set, so docking can be worked out afresh from it at
  // each draw.
  EXPECT_EQ(window.getAnchor(), (Point{30, 40}));
}

// Bit 1 docks left, 2 right, 4 top and 8 bottom; both bits of an axis centre it, and an axis with
// none uses the anchor. On the 1366 x 768 view, right gives 1366 - 200 = 1166 and centre half of
// that, 583; bottom gives 768 - 100 = 668 and centre 334. Flags 14 combine right with vertical
// centring.
INSTANTIATE_TEST_SUITE_P(
    FlagsAndViews, DockTest,
    ::testing::Values(DockCase{0, 1366, {30, 40}}, DockCase{1, 1366, {0, 40}},
                      DockCase{2, 1366, {1166, 40}}, DockCase{3, 1366, {583, 40}},
                      DockCase{4, 1366, {30, 0}}, DockCase{8, 1366, {30, 668}},
                      DockCase{12, 1366, {30, 334}}, DockCase{14, 1366, {1166, 334}},
                      DockCase{15, 1366, {583, 334}}, DockCase{0, 1024, {30, 40}},
                      DockCase{1, 1024, {0, 40}}, DockCase{2, 1024, {824, 40}},
                      DockCase{3, 1024, {412, 40}}, DockCase{4, 1024, {30, 0}},
                      DockCase{8, 1024, {30, 668}}, DockCase{12, 1024, {30, 334}},
                      DockCase{14, 1024, {824, 334}}, DockCase{15, 1024, {412, 334}}));

class DockingTest : public UiFixture {};

TEST_F(DockingTest, ACentredWindowStaysCentredWhenItsAnchorMoves) {
  Window window;
  window.width = 200;
  window.height = 100;
  window.dockFlags = kDockCentreX | kDockCentreY;
  window.draw();
  // Moves the anchor and the current position at once; docking takes effect again only at the next
  // draw.
  window.setPosition(Point{5, 6});
  EXPECT_EQ(window.getPosition(), (Point{5, 6}));
  window.draw();
  EXPECT_EQ(window.getPosition(), (Point{583, 334}));
  EXPECT_EQ(window.getAnchor(), (Point{5, 6}));
  // Only x is docked now, so y comes from the anchor set above.
  window.dockFlags = kDockLeft;
  window.draw();
  EXPECT_EQ(window.getPosition(), (Point{0, 6}));
  window.dockFlags = 0;
  window.setPosition(Point{7, 8});
  window.draw();
  EXPECT_EQ(window.getPosition(), (Point{7, 8}));
}

TEST_F(DockingTest, CentringTruncatesTowardZero) {
  Window window;
  window.width = 1367;
  window.height = 769;
  window.dockFlags = kDockCentreX | kDockCentreY;
  // (1366 - 1367) / 2 and (768 - 769) / 2 are both -1 / 2, which truncates to 0; rounding down
  // would give -1. In the next case -3 / 2 gives -1.
  EXPECT_EQ(window.getDockPosition(), (Point{0, 0}));
  window.width = 1369;
  EXPECT_EQ(window.getDockPosition().x, -1);
}

TEST_F(DockingTest, AZeroViewDocksOnTheBackBuffer) {
  // A view size of zero makes docking use the screen size instead: (800 - 200) / 2 = 300 and (600
  // - 100) / 2 = 250.
  renderer().setViewSize(0, 0);
  video::setScreenSize(800, 600);
  Window window;
  window.width = 200;
  window.height = 100;
  window.dockFlags = 15;
  EXPECT_EQ(window.getDockPosition(), (Point{300, 250}));
  window.dockFlags = kDockRight | kDockBottom;
  EXPECT_EQ(window.getDockPosition(), (Point{600, 500}));
}

TEST_F(DockingTest, AHiddenWindowIsNotMoved) {
  Window window;
  window.width = 200;
  window.height = 100;
  window.setPosition(Point{30, 40});
  window.dockFlags = 15;
  window.fadeAlpha = 0.0f;
  // A hidden window returns from draw without docking, so its position stays at the anchor
  // although all four flags are set.
  window.draw();
  EXPECT_EQ(window.getPosition(), (Point{30, 40}));
}

TEST_F(DockingTest, DrawBoundsOutlinesThePolygonOrTheRectangleWithFadingAlpha) {
  Widget root;
  root.setPosition(Point{100, 100});
  root.width = 20;
  root.height = 10;
  Widget* child = attach<Widget>(&root, 5, 5);
  Polygon triangle;
  triangle.setPoints(std::vector<Point>{{0, 0}, {4, 0}, {0, 4}});
  child->setBoundPolygon(triangle);
  // Drops earlier records, so that the indices below count from the first outline line.
  renderer().draws.clear();
  root.drawBounds(video::Color(0xC8112233u));
  std::vector<video::test::DrawRecord> lines = renderer().of("line");
  // Four sides of the root's rectangle come first, then three of the child's triangle.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].colour, 0xC8112233u);
  // The outline runs clockwise from the top left: the right side starts at x = 100 + 20, the
  // bottom lies at y = 100 + 10, and the left side ends where the outline began.
  EXPECT_EQ(lines[1].x0, 120.0f);
  EXPECT_EQ(lines[2].y1, 110.0f);
  EXPECT_EQ(lines[3].x1, 100.0f);
  EXPECT_EQ(lines[3].y1, 100.0f);
  EXPECT_EQ(lines[4].colour, 0x96112233u);  // 200 x 0.75
  // The child's origin is (105, 105), so its last point (0, 4) lands on (105, 109), and the
  // closing line returns to the first point.
  EXPECT_EQ(lines[6].x0, 105.0f);
  EXPECT_EQ(lines[6].y0, 109.0f);
  EXPECT_EQ(lines[6].x1, 105.0f);
  EXPECT_EQ(lines[6].y1, 105.0f);
}

}  // namespace
}  // namespace kavrion::ui::test
