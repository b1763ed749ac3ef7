/*
 * Exercises a container with its capacity fixed at compile time: adding until full, removing by
 * index, clearing and copying. Most checks use an element type that counts its live instances,
 * since the values alone would not show a slot that was destroyed too late, twice or not at all.
 * The counter is reset before each fixture test and must be back at zero after it.
 */
#include "kavrion/core/FixedArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "kavrion/core/String.h"

namespace kavrion {
namespace {

// Counts live instances, so a test sees which slots hold constructed elements.
struct Tracked {
  static int live;
  explicit Tracked(int v = 0) : value(v) { ++live; }
  Tracked(const Tracked& other) : value(other.value) { ++live; }
  // Assignment overwrites an element that is already alive, so it must not touch the counter.
  Tracked& operator=(const Tracked& other) = default;
  ~Tracked() { --live; }
  int value;
};
int Tracked::live = 0;

class FixedArrayTest : public ::testing::Test {
 protected:
  void SetUp() override { Tracked::live = 0; }
  // Runs after the test body, when its arrays are already destroyed; a count other than 0 means
  // constructions and destructions did not pair up.
  void TearDown() override { EXPECT_EQ(Tracked::live, 0); }
};

TEST_F(FixedArrayTest, AddIsRefusedWhenFull) {
  FixedArray<int, 8> array;
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(array.add(i * 10));
  EXPECT_TRUE(array.isFull());
  EXPECT_FALSE(array.add(80));
  EXPECT_EQ(array.count(), 8u);
  EXPECT_EQ(array[7], 70);
}

struct RemoveCase {
  uint32_t index;
  std::vector<int> left;
};

TEST_F(FixedArrayTest, RemoveAtMovesLaterElementsDown) {
  const RemoveCase cases[] = {
      {0, {2, 3}},
      {1, {1, 3}},
      {2, {1, 2}},
  };
  for (const RemoveCase& c : cases) {
    FixedArray<Tracked, 8> array;
    // The temporary dies at the end of the statement, so only the stored copy stays in the count.
    for (int v : {1, 2, 3}) array.add(Tracked(v));
    EXPECT_TRUE(array.removeAt(c.index));
    std::vector<int> left;
    for (const Tracked& t : array) left.push_back(t.value);
    EXPECT_EQ(left, c.left) << "index " << c.index;
    // Two and not three: the slot vacated at the end must be destroyed, not just left outside the
    // count.
    EXPECT_EQ(Tracked::live, 2) << "index " << c.index;
  }
}

TEST_F(FixedArrayTest, RemoveAtOutsideTheUsedElementsChangesNothing) {
  FixedArray<Tracked, 4> array;
  EXPECT_FALSE(array.removeAt(0));
  array.add(Tracked(5));
  // Index 1 equals the count and index 4 the capacity; both lie just outside.
  EXPECT_FALSE(array.removeAt(1));
  EXPECT_FALSE(array.removeAt(4));
  ASSERT_EQ(array.count(), 1u);
  EXPECT_EQ(array[0].value, 5);
}

TEST_F(FixedArrayTest, ClearDestroysTheUsedElementsOnly) {
  FixedArray<Tracked, 16> array;
  EXPECT_EQ(Tracked::live, 0);  // unused slots hold no elements
  for (int v : {1, 2, 3}) array.add(Tracked(v));
  EXPECT_EQ(Tracked::live, 3);
  array.clear();
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(array.count(), 0u);
  EXPECT_TRUE(array.add(Tracked(4)));
  EXPECT_EQ(array[0].value, 4);
}

TEST_F(FixedArrayTest, StringsAreCopiedInAndFreedByClear) {
  FixedArray<String, 128> files;
  String name("comics/lvl01.xml");
  ASSERT_TRUE(files.add(name));
  name.assign("changed");
  EXPECT_STREQ(files[0].c_str(), "comics/lvl01.xml");
  // Different buffers show that the element owns its text and does not share it with the source.
  EXPECT_NE(files[0].c_str(), name.c_str());
  files.add(String("comics/lvl02.xml"));
  files.removeAt(0);
  EXPECT_STREQ(files[0].c_str(), "comics/lvl02.xml");
  files.clear();
  EXPECT_EQ(files.count(), 0u);
}

TEST_F(FixedArrayTest, CopiesAreIndependent) {
  FixedArray<Tracked, 4> a;
  a.add(Tracked(1));
  a.add(Tracked(2));
  FixedArray<Tracked, 4> b(a);
  b[0].value = 9;
  EXPECT_EQ(a[0].value, 1);
  a = b;
  EXPECT_EQ(a.count(), 2u);
  EXPECT_EQ(a[0].value, 9);
  // Two elements in each array: the assignment must not leave extra instances behind in a.
  EXPECT_EQ(Tracked::live, 4);
}

}  // namespace
}  // namespace kavrion
