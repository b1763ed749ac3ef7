/*
 * Checks the reference count of Unknown through a subclass that reports its own destruction into
 * variables owned by the test. Each object starts with one reference, and the last release
 * destroys it, so no test deletes it. After that only the outside variables may be read.
 */
#include "kavrion/core/Unknown.h"

#include <gtest/gtest.h>

namespace kavrion {
namespace {

// Records what the object looked like while it was being destroyed.
class Probe : public Unknown {
 public:
  explicit Probe(int* destroyed, uint8_t* stateAtDestruction)
      : destroyed_(destroyed), stateAtDestruction_(stateAtDestruction) {}
  // The base part is still alive while this body runs, so state() can be read here for the last
  // time.
  ~Probe() override {
    ++*destroyed_;
    *stateAtDestruction_ = state();
  }

 private:
  int* destroyed_;
  uint8_t* stateAtDestruction_;
};

TEST(UnknownTest, NewObjectHasMarkerStateAndOneReference) {
  int destroyed = 0;
  uint8_t state = 0xFF;
  Probe* probe = new Probe(&destroyed, &state);
  EXPECT_EQ(probe->marker(), 0xBB);
  EXPECT_EQ(probe->state(), Unknown::kStateNew);
  EXPECT_EQ(probe->refCount(), 1);
  EXPECT_EQ(probe->release(), 0u);
  EXPECT_EQ(destroyed, 1);
}

TEST(UnknownTest, SecondReleaseAfterRetainDestroys) {
  int destroyed = 0;
  uint8_t state = 0xFF;
  Probe* probe = new Probe(&destroyed, &state);
  EXPECT_EQ(probe->retain(), 2u);
  EXPECT_EQ(probe->state(), Unknown::kStateHeld);
  EXPECT_EQ(probe->release(), 1u);
  EXPECT_EQ(destroyed, 0);
  // The state does not follow the count back: one reference is left, as at the start, yet it stays
  // held.
  EXPECT_EQ(probe->state(), Unknown::kStateHeld);
  EXPECT_EQ(probe->release(), 0u);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(state, Unknown::kStateDestroying);  // set before the destructor runs
}

TEST(UnknownTest, CountsUpAndDownThroughManyHolders) {
  int destroyed = 0;
  uint8_t state = 0;
  Probe* probe = new Probe(&destroyed, &state);
  // The object already has one reference, so the first retain returns 2. Going to 300 passes what
  // eight bits can count.
  for (uint32_t i = 2; i <= 300; ++i) EXPECT_EQ(probe->retain(), i);
  for (uint32_t i = 299; i >= 1; --i) EXPECT_EQ(probe->release(), i);
  EXPECT_EQ(destroyed, 0);
  probe->release();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace kavrion
