// The widget tree: visibility and fades over a probe that counts updates, draws
// and destruction; ownership through setParent, removeChild and destruction;
// lookups, tooltips, hit tests and the values inherited down three levels.
#include <gtest/gtest.h>

#include "WidgetProbe.h"
#include "kavrion/ui/Widget.h"

namespace kavrion::ui::test {
namespace {

// Builds small widget trees in memory and checks how visibility, ownership, lookup and inherited
// values pass between parents and children. Most children come from attach, which drops the
// creator's reference, so the parent alone keeps them alive and the raw pointers held by the tests
// are borrowed. Probes write to Counts objects that must outlive them, because their destructors
// still add to the counters. The fade and visibility tests drive updates and draws from the root
// and then read those counters, while the other tests query the tree directly.
struct VisibilityCase {
  float alpha;
  float speed;
  bool visible;
};

class VisibilityTest : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(VisibilityTest, UpdatesAndDrawsTheWidgetAndItsChildOnlyWhenVisible) {
  const VisibilityCase& c = GetParam();
  // Declared before the root so that they are destroyed after it; the probes' destructors still
  // write to them.
  Counts probe, child;
  Widget root;
  auto* widget = attach<Probe>(&root, 0, 0, &probe);
  // This child keeps its default full alpha, so when it counts nothing the reason is that its
  // hidden parent did not pass the call on.
  attach<Probe>(widget, 0, 0, &child);
  widget->fadeAlpha = c.alpha;
  widget->fadeSpeed = c.speed;
  // A step of zero seconds leaves the alpha under test as it was set.
  root.update(0.0f, Point{});
  root.draw();
  int expected = c.visible ? 1 : 0;
  EXPECT_EQ(probe.updates, expected);
  EXPECT_EQ(probe.draws, expected);
  EXPECT_EQ(child.updates, expected);
  EXPECT_EQ(child.draws, expected);
  EXPECT_EQ(widget->isVisible(), c.visible);
}

// A widget is visible from alpha 0.01 upwards, or at a lower alpha while its speed is positive. So
// 0.0099 at rest is hidden and 0.01 is visible, while 0.005 is visible when fading in at 0.1 and
// hidden when fading out at -0.5.
INSTANTIATE_TEST_SUITE_P(
    AlphaAndSpeed, VisibilityTest,
    ::testing::Values(VisibilityCase{0.005f, 0.0f, false}, VisibilityCase{0.005f, 0.1f, true},
                      VisibilityCase{0.0f, 0.0f, false}, VisibilityCase{0.0f, 1.0f, true},
                      VisibilityCase{0.0099f, 0.0f, false}, VisibilityCase{0.01f, 0.0f, true},
                      VisibilityCase{1.0f, -0.5f, true}, VisibilityCase{0.005f, -0.5f, false}));

TEST(FadeTest, ShowAtOnceCallsOnShowAndUpdatesOnceWithTheFarCursor) {
  Counts counts, childCounts;
  Widget root;
  auto* widget = attach<Probe>(&root, 40, 50, &counts);
  auto* child = attach<Probe>(widget, 5, 5, &childCounts);
  widget->fadeAlpha = 0.0f;
  // A duration of zero jumps straight to the final alpha and leaves no speed behind, so no later
  // update is needed to finish the fade.
  widget->fade(true, 0.0f);
  EXPECT_EQ(widget->fadeAlpha, 1.0f);
  EXPECT_EQ(widget->fadeSpeed, 0.0f);
  EXPECT_EQ(widget->shows, std::vector<bool>{true});
  ASSERT_EQ(counts.updates, 1);
  EXPECT_EQ(widget->cursors[0], kFarCursor);
  // The far cursor stays far in the child's coordinates instead of wrapping.
  ASSERT_EQ(childCounts.updates, 1);
  EXPECT_EQ(child->cursors[0], kFarCursor);
}

TEST(FadeTest, HideOverTwoSecondsStopsUpdatesBelowTheVisibleAlpha) {
  Counts counts;
  Widget root;
  auto* widget = attach<Probe>(&root, 0, 0, &counts);
  widget->fade(false, 2.0f);
  // The speed is alpha per second with a minus sign for hiding: 1 / 2 s gives -0.5.
  EXPECT_EQ(widget->fadeSpeed, -0.5f);
  EXPECT_EQ(widget->shows, std::vector<bool>{false});
  // This update comes from fade itself, before the root has been updated at all.
  EXPECT_EQ(counts.updates, 1);
  std::vector<float> alphas;
  for (int i = 0; i < 6; ++i) {
    root.update(0.5f, Point{});
    alphas.push_back(widget->fadeAlpha);
  }
  // Each half second takes off 0.25 until the alpha is held at 0 instead of going negative.
  EXPECT_EQ(alphas, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f}));
  // The probe tests visibility before the base class moves the alpha. The six steps therefore
  // begin at 1, 0.75, 0.5, 0.25, 0 and 0, of which four count, and the update made by fade brings
  // the total to five.
  EXPECT_EQ(counts.updates, 5);
  EXPECT_EQ(widget->fadeSpeed, -0.5f);  // kept at the bound
  root.draw();
  EXPECT_EQ(counts.draws, 0);
}

TEST(FadeTest, ShowOverTimeIsVisibleAtOnceAndKeepsItsSpeed) {
  Counts counts;
  Widget root;
  auto* widget = attach<Probe>(&root, 0, 0, &counts);
  widget->fadeAlpha = 0.0f;
  widget->fade(true, 0.25f);
  EXPECT_EQ(widget->fadeSpeed, 4.0f);
  // The alpha is still 0 when fade makes its update; the positive speed alone makes the widget
  // visible and lets it count.
  EXPECT_EQ(counts.updates, 1);
  root.update(0.5f, Point{});
  // 0.5 s at speed 4 would add 2, so the alpha is held at 1.
  EXPECT_EQ(widget->fadeAlpha, 1.0f);
  EXPECT_EQ(widget->fadeSpeed, 4.0f);
  EXPECT_TRUE(widget->isVisible());
}

class OwnershipTest : public ::testing::Test {
 protected:
  // Lives in the fixture, so it outlasts the widgets created in the test bodies.
  Counts counts;
};

TEST_F(OwnershipTest, MovingWithSetParentKeepsTheCounts) {
  auto* first = new Widget();
  auto* second = new Widget();
  auto* child = new Probe(&counts);
  child->setParent(first);
  // The new widget starts with one reference and setParent adds another; this drops the first and
  // leaves the parent as sole owner.
  child->release();
  // The child has just one reference here, so the move must hold it throughout: letting go of the
  // old parent's reference before another is taken would destroy it.
  child->setParent(second);
  EXPECT_EQ(child->refCount(), 1);
  EXPECT_EQ(child->getParent(), second);
  EXPECT_TRUE(first->getChildren().empty());
  ASSERT_EQ(second->getChildren().size(), 1u);
  // Destroying the old parent must not reach the child, which is no longer in its list.
  first->release();
  EXPECT_EQ(counts.destroyed, 0);
  second->release();
  EXPECT_EQ(counts.destroyed, 1);
}

TEST_F(OwnershipTest, SetParentToTheSameParentChangesNothing) {
  auto* parent = new Widget();
  auto* child = attach<Probe>(parent, 0, 0, &counts);
  // Neither a second reference nor a second list entry may result, or the parent's end would leave
  // the child alive or release it twice.
  child->setParent(parent);
  EXPECT_EQ(child->refCount(), 1);
  EXPECT_EQ(parent->getChildren().size(), 1u);
  parent->release();
  EXPECT_EQ(counts.destroyed, 1);
}

TEST_F(OwnershipTest, DestroyingAParentDestroysItsUnretainedSubtree) {
  Counts grandchild;
  auto* parent = new Widget();
  auto* child = attach<Probe>(parent, 0, 0, &counts);
  attach<Probe>(child, 0, 0, &grandchild);
  // The parent's only reference goes, which releases the child, which in turn releases the
  // grandchild.
  parent->release();
  EXPECT_EQ(counts.destroyed, 1);
  EXPECT_EQ(grandchild.destroyed, 1);
}

TEST_F(OwnershipTest, ARetainedChildSurvivesItsParentWithANullParent) {
  auto* parent = new Widget();
  auto* child = attach<Probe>(parent, 0, 0, &counts);
  // Raises the count to two. The parent's end takes one away and clears the parent pointer, which
  // would otherwise refer to a destroyed widget.
  child->retain();
  parent->release();
  EXPECT_EQ(counts.destroyed, 0);
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_EQ(child->refCount(), 1);
  child->release();
  EXPECT_EQ(counts.destroyed, 1);
}

TEST_F(OwnershipTest, AChildTakenOutWithRemoveChildSurvivesWithANullParent) {
  auto* parent = new Widget();
  auto* child = attach<Probe>(parent, 0, 0, &counts);
  child->retain();
  // The list's reference is given up here; the one from retain keeps the child usable until its
  // own release.
  parent->removeChild(child);
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_TRUE(parent->getChildren().empty());
  parent->release();
  EXPECT_EQ(counts.destroyed, 0);
  child->release();
  EXPECT_EQ(counts.destroyed, 1);
}

TEST_F(OwnershipTest, RemovingTheLastReferenceDestroysTheChildAndKeepsTheOrder) {
  Widget parent;
  auto* a = attach<Widget>(&parent, 0, 0);
  auto* b = attach<Probe>(&parent, 0, 0, &counts);
  auto* c = attach<Widget>(&parent, 0, 0);
  // The list held the last reference, so b dangles after this call and only a and c may still be
  // compared.
  parent.removeChild(b);
  EXPECT_EQ(counts.destroyed, 1);
  EXPECT_EQ(parent.getChildren(), (std::vector<Widget*>{a, c}));
}

TEST_F(OwnershipTest, AddChildTwiceAndRemovingAStrangerChangeNothing) {
  Widget parent;
  auto* child = attach<Probe>(&parent, 0, 0, &counts);
  parent.addChild(child);
  EXPECT_EQ(child->refCount(), 1);
  EXPECT_EQ(parent.getChildren().size(), 1u);
  Widget stranger;
  // A widget that is not in the list must not lose a reference: the stranger keeps its count of 1.
  // Null is ignored both when removing and when adding.
  parent.removeChild(&stranger);
  parent.removeChild(nullptr);
  parent.addChild(nullptr);
  EXPECT_EQ(parent.getChildren().size(), 1u);
  EXPECT_EQ(stranger.refCount(), 1);
  EXPECT_EQ(counts.destroyed, 0);
}

// A widget destroyed outside the count (here at the end of its scope) leaves its
// parent's list without a release, so the parent's own end touches nothing gone.
TEST_F(OwnershipTest, ADestroyedChildLeavesItsParentsList) {
  auto* parent = new Widget();
  {
    Probe child(&counts);
    child.setParent(parent);
    // One reference is the widget's initial one and the other belongs to the parent's list.
    EXPECT_EQ(child.refCount(), 2);
  }
  EXPECT_EQ(counts.destroyed, 1);
  EXPECT_TRUE(parent->getChildren().empty());
  parent->release();
}

TEST_F(OwnershipTest, ReleaseChildrenClearsParentsLastFirst) {
  Widget parent;
  auto* a = attach<Probe>(&parent, 0, 0, &counts);
  a->retain();
  attach<Probe>(&parent, 0, 0, &counts);
  // The retained child drops from two references to one and survives without a parent; the other
  // has only the list's reference and is destroyed.
  parent.releaseChildren();
  EXPECT_TRUE(parent.getChildren().empty());
  EXPECT_EQ(counts.destroyed, 1);
  EXPECT_EQ(a->getParent(), nullptr);
  a->release();
  EXPECT_EQ(counts.destroyed, 2);
}

// root "root" { "one" { "target" }, "target" }
class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.name = "root";
    one = attach<Widget>(&root, 0, 0);
    one->name = "one";
    deep = attach<Widget>(one, 0, 0);
    deep->name = "target";
    shallow = attach<Widget>(&root, 0, 0);
    shallow->name = "target";
  }
  Widget root;
  Widget* one = nullptr;
  Widget* deep = nullptr;
  Widget* shallow = nullptr;
};

TEST_F(LookupTest, FindChildTriesItselfFirstThenThePreOrder) {
  EXPECT_EQ(root.findChild("root"), &root);
  // The search goes down into "one" before it moves to the next sibling, so the deeper match is
  // found ahead of the shallow one.
  EXPECT_EQ(root.findChild("target"), deep);
  EXPECT_EQ(root.findChild("one"), one);
  EXPECT_EQ(shallow->findChild("target"), shallow);
  // Names match in full and by case, so neither a different capital nor a leading part is enough.
  EXPECT_EQ(root.findChild("Target"), nullptr);
  EXPECT_EQ(root.findChild("tar"), nullptr);
  // The widget itself is not counted: the three are one, deep and shallow.
  EXPECT_EQ(root.countDescendants(), 3);
  EXPECT_EQ(one->countDescendants(), 1);
}

// root 200 x 200 { a (10, 10) 50 x 50 "a" { a1 (5, 5) 10 x 10 "a1" },
//                  plain (0, 0) 200 x 200 without tooltip, b (100, 100) 50 x 50 "b" }
class TooltipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.width = root.height = 200;
    a = sized(&root, 10, 10, 50, "a");
    a1 = sized(a, 5, 5, 10, "a1");
    // Attached after a, so it lies on top of it and covers the whole root; lacking a tooltip, it
    // must not hide the tooltips beneath.
    plain = sized(&root, 0, 0, 200, "");
    b = sized(&root, 100, 100, 50, "b");
  }
  static Widget* sized(Widget* parent, int32_t x, int32_t y, int32_t size, const char* tip) {
    Widget* w = attach<Widget>(parent, x, y);
    w->width = w->height = size;
    w->tooltip = tip;
    return w;
  }
  Widget root;
  Widget *a = nullptr, *a1 = nullptr, *plain = nullptr, *b = nullptr;
};

TEST_F(TooltipTest, TheTopmostDeepestVisibleWidgetWithATooltipWins) {
  EXPECT_EQ(root.findTooltipWidget(Point{120, 120}), b);
  // The point is (10, 10) inside a, and a1 covers 5 to 14 there, so the deeper widget wins over
  // its parent.
  EXPECT_EQ(root.findTooltipWidget(Point{20, 20}), a1);
  // At (40, 40) inside a the point misses a1, which leaves a itself.
  EXPECT_EQ(root.findTooltipWidget(Point{50, 50}), a);
  // Only plain and the root lie under this point, and neither has a tooltip.
  EXPECT_EQ(root.findTooltipWidget(Point{180, 20}), nullptr);
}

TEST_F(TooltipTest, AFadedSubtreeIsSkippedWhole) {
  // a1 still has full alpha, but the search doesn't enter a hidden parent.
  a->fadeAlpha = 0.0f;
  EXPECT_EQ(root.findTooltipWidget(Point{20, 20}), nullptr);
  a->fadeAlpha = 1.0f;
  // With just the inner widget hidden, the search falls back to its parent.
  a1->fadeAlpha = 0.0f;
  EXPECT_EQ(root.findTooltipWidget(Point{20, 20}), a);
}

TEST(HitTest, APolygonCutsTheCornerOutOfTheRectangle) {
  Widget root;
  root.setPosition(Point{100, 50});
  Widget* w = attach<Widget>(&root, 10, 10);
  w->width = w->height = 100;
  Polygon triangle;
  triangle.setPoints(std::vector<Point>{{0, 0}, {100, 0}, {0, 100}});
  w->setBoundPolygon(triangle);
  EXPECT_TRUE(w->containsLocalPoint(Point{10, 10}));
  // The slanted edge runs along x + y = 100. This point sums to 180, so it is inside the rectangle
  // but outside the triangle.
  EXPECT_FALSE(w->containsLocalPoint(Point{90, 90}));
  EXPECT_FALSE(w->containsLocalPoint(Point{-1, 10}));
  // The widget's screen origin is (110, 60), so this is local (10, 10), and the next point is
  // local (90, 90).
  EXPECT_TRUE(w->containsScreenPoint(Point{120, 70}));
  EXPECT_FALSE(w->containsScreenPoint(Point{200, 150}));
  w->clearBoundPolygon();
  EXPECT_TRUE(w->containsLocalPoint(Point{90, 90}));
  // The rectangle includes its left and top edges but not the right and bottom ones: with a size
  // of 100 the last coordinate inside is 99.
  EXPECT_FALSE(w->containsLocalPoint(Point{100, 10}));
  EXPECT_FALSE(w->containsLocalPoint(Point{10, 100}));
}

TEST(InheritanceTest, PositionOpacityEnableAndVisibilityThroughThreeLevels) {
  Widget root;
  root.setPosition(Point{10, 20});
  root.opacity = 0.5f;
  Widget* mid = attach<Widget>(&root, 1, 2);
  mid->fadeAlpha = 0.5f;
  Widget* leaf = attach<Widget>(mid, 3, 4);
  leaf->opacity = 0.75f;
  // Offsets add up from the root: 10 + 1 + 3 = 14 and 20 + 2 + 4 = 26.
  EXPECT_EQ(leaf->getAbsolutePosition(), (Point{14, 26}));
  EXPECT_EQ(leaf->toScreen(Point{1, 1}), (Point{15, 27}));
  // Opacity and fade alpha both multiply down the tree: 0.5 from the root's opacity, 0.5 from
  // mid's fade and 0.75 from the leaf make 0.1875.
  EXPECT_FLOAT_EQ(leaf->getGlobalOpacity(), 0.1875f);
  EXPECT_TRUE(leaf->isEnabledInHierarchy());
  // Disabling works downwards: mid and leaf are affected, the root is not. Visibility follows the
  // same rule below.
  mid->enable = false;
  EXPECT_FALSE(leaf->isEnabledInHierarchy());
  EXPECT_FALSE(mid->isEnabledInHierarchy());
  EXPECT_TRUE(root.isEnabledInHierarchy());
  EXPECT_TRUE(leaf->isVisibleInHierarchy());
  mid->fadeAlpha = 0.0f;
  EXPECT_FALSE(leaf->isVisibleInHierarchy());
  EXPECT_TRUE(root.isVisibleInHierarchy());
}

TEST(EventPathTest, ATreeWithoutAWindowDropsEvents) {
  Widget root;
  // The inner call returns the middle widget, which becomes the leaf's parent. An event raised on
  // the leaf climbs through it to the root, finds no Window to record it and returns false.
  Widget* leaf = attach<Widget>(attach<Widget>(&root, 0, 0), 0, 0);
  EXPECT_FALSE(leaf->onEvent(kEventClick, nullptr));
  EXPECT_FALSE(root.onEvent(kEventClick, nullptr));
}

}  // namespace
}  // namespace kavrion::ui::test
