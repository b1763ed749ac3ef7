// The strategy framework's value types: the action name table, resource list
// operations as a table of (start list, operation, argument) -> result, action cost
// emptiness, action targets against a counted probe, and colour attributes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/game/strategy/ActionTarget.h"
#include "kavrion/game/strategy/ColorAttribute.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/game/strategy/ResourceList.h"

namespace kavrion::game::strategy {
namespace {

// Checks the strategy value types through small tables of inputs and expected results. Lists are
// compared as text, so order, zero entries and repeated kinds count, and a failure prints both
// lists: entries {2,5} and {5,1} read [{2,5} {5,1}]. Each row of the resource list table works on
// its own copy of a start list, while names, costs and colours loop over local rows. Action
// targets are watched through a probe whose destructor sets a flag, which shows both the reference
// count and the moment of deletion.
std::string text(const ResourceList& list) {
  std::string out = "[";
  for (const Resource& r : list.entries) {
    // Before the first entry the text holds only the bracket, so a size above 1 means an entry is
    // already there and needs a space after it. An empty list gives [].
    if (out.size() > 1) out += " ";
    out += "{" + std::to_string(r.kind) + "," + std::to_string(r.amount) + "}";
  }
  return out + "]";
}

// The single actions are one bit each: bits 0 to 5, then 8 to 15. The row for all, 0x1FF3F, also
// has bit 16, which no single row has.
TEST(ActionNames, EveryRowBothWays) {
  const struct {
    const char* name;
    uint32_t value;
  } rows[] = {{"default", 1},      {"build", 2},        {"repair", 4},      {"upgrade", 8},
              {"destroy", 16},     {"stop_fire", 32},   {"produce1", 256},  {"produce2", 512},
              {"produce3", 1024},  {"produce4", 2048},  {"produce5", 4096}, {"produce6", 8192},
              {"produce7", 16384}, {"produce8", 32768}, {"all", 0x1FF3F}};
  for (const auto& row : rows) {
    EXPECT_EQ(actionFromName(row.name), row.value) << row.name;
    EXPECT_STREQ(actionName(row.value), row.name);
  }
  // Only this direction knows the name none; it is left out of the rows because its value 0 is
  // also the answer for a name that was not found.
  EXPECT_STREQ(actionName(0), "none");
}

TEST(ActionNames, UnknownNamesAndCombinations) {
  EXPECT_EQ(actionFromName("none"), 0u);
  // The lookup is exact: neither a capital nor a trailing space is forgiven.
  EXPECT_EQ(actionFromName("Build"), 0u);
  EXPECT_EQ(actionFromName("build "), 0u);
  EXPECT_EQ(actionFromName(""), 0u);
  EXPECT_EQ(actionFromName(nullptr), 0u);
  // 3 is default and build together. A combination has no name and gives null, unlike 0 above, so
  // a caller must check before printing.
  EXPECT_EQ(actionName(3), nullptr);
  EXPECT_EQ(actionName(64), nullptr);
  // This is every single action combined, 0x3F plus 0xFF00, but without bit 16 it is not the value
  // of all.
  EXPECT_EQ(actionName(0xFF3F), nullptr);
}

// One row of the table. The operation is a function object, so a row may make several calls, and
// the label also becomes the test's name.
struct ListCase {
  const char* label;
  ResourceList start;
  std::function<void(ResourceList&)> operation;
  ResourceList expected;
};

class ResourceListOperations : public ::testing::TestWithParam<ListCase> {};

TEST_P(ResourceListOperations, GiveTheEntriesInOrder) {
  const ListCase& c = GetParam();
  // The parameter is shared and const, so the operation gets a copy.
  ResourceList list = c.start;
  c.operation(list);
  EXPECT_EQ(text(list), text(c.expected)) << c.label;
}

// The kinds stand in falling order on purpose: a row that sorts gives 1 before 3, and a row that
// must not sort keeps 3 before 1.
const ResourceList kUnsorted = {{3, 1}, {1, 2}};

// The full test name joins prefix, suite, test and label, as in
// Table/ResourceListOperations.GiveTheEntriesInOrder/SubtractTwice.
INSTANTIATE_TEST_SUITE_P(
    Table, ResourceListOperations,
    ::testing::Values(ListCase{"add merges into the first entry of the kind",
                               {{2, 1}, {5, 1}, {2, 9}},
                               [](ResourceList& l) {
                                 // Kind 2 occurs twice. The first entry takes the amount, 1 + 4 =
                                 // 5, and the later one keeps its 9.
                                 l.add({2, 4}, true);
                               },
                               {{2, 5}, {5, 1}, {2, 9}}},
                      ListCase{"add of amount 0 changes nothing", kUnsorted,
                               [](ResourceList& l) {
                                 // A zero amount neither appends an entry nor sorts, although
                                 // sorting is asked for here.
                                 l.add({7, 0}, true);
                               },
                               kUnsorted},
                      ListCase{"add appends without sort",
                               kUnsorted,
                               [](ResourceList& l) {
                                 l.add({0, 4}, false);
                               },
                               {{3, 1}, {1, 2}, {0, 4}}},
                      ListCase{"add appends and sorts",
                               kUnsorted,
                               [](ResourceList& l) {
                                 // The second argument asks for a sort after appending; the row
                                 // before passes false and finds the new entry at the end.
                                 l.add({0, 4}, true);
                               },
                               {{0, 4}, {1, 2}, {3, 1}}},
                      ListCase{"add merging does not sort",
                               kUnsorted,
                               [](ResourceList& l) {
                                 // Kind 1 is present, so 2 + 1 = 3 is written in place. The sort
                                 // flag counts only when an entry is appended.
                                 l.add({1, 1}, true);
                               },
                               {{3, 1}, {1, 3}}},
                      ListCase{"addList of zero amounts leaves the list unsorted", kUnsorted,
                               [](ResourceList& l) {
                                 l.addList({{0, 0}, {9, 0}});
                               },
                               kUnsorted},
                      ListCase{"addList of one non-zero entry sorts the whole list",
                               kUnsorted,
                               [](ResourceList& l) {
                                 // Kind 9 would come last in any case; the proof of the sort is
                                 // that 1 now stands before 3.
                                 l.addList({{0, 0}, {9, 2}});
                               },
                               {{1, 2}, {3, 1}, {9, 2}}},
                      ListCase{"addList merges and skips zeros",
                               {{1, 5}},
                               [](ResourceList& l) {
                                 // The merge leaves 5 - 5 = 0 and keeps that entry, while the zero
                                 // of kind 2 is skipped and never appended. So a zero in a list
                                 // can come from a sum but not from an argument.
                                 l.addList({{1, -5}, {2, 0}, {4, 1}});
                               },
                               {{1, 0}, {4, 1}}},
                      ListCase{"addList of itself doubles",
                               {{2, 3}, {1, 1}},
                               [](ResourceList& l) { l.addList(l); },
                               {{1, 2}, {2, 6}}},
                      ListCase{"subtract from an empty list appends the negative",
                               {},
                               [](ResourceList& l) {
                                 // Subtracting adds the negated amount, so a kind that is missing
                                 // starts from 0 and goes into debt.
                                 l.subtract({7, 5});
                               },
                               {{7, -5}}},
                      ListCase{"subtract twice",
                               {},
                               [](ResourceList& l) {
                                 l.subtract({7, 5});
                                 // The second call finds the entry of -5 and merges into it
                                 // instead of appending another.
                                 l.subtract({7, 5});
                               },
                               {{7, -10}}},
                      ListCase{"subtract to zero keeps the entry",
                               {{1, 3}, {4, 2}},
                               [](ResourceList& l) {
                                 l.subtract({1, 3});
                               },
                               {{1, 0}, {4, 2}}},
                      ListCase{"subtract appending sorts",
                               kUnsorted,
                               [](ResourceList& l) {
                                 // There is no sort flag here: appending the new kind sorts the
                                 // whole list.
                                 l.subtract({2, 1});
                               },
                               {{1, 2}, {2, -1}, {3, 1}}},
                      ListCase{"subtractList of zeros does nothing", kUnsorted,
                               [](ResourceList& l) {
                                 l.subtractList({{5, 0}});
                               },
                               kUnsorted},
                      ListCase{"subtractList pays and sorts",
                               kUnsorted,
                               [](ResourceList& l) {
                                 // Kind 3 merges to 1 - 1 = 0 and stays, kind 0 is appended as -2,
                                 // and the sort then puts it first.
                                 l.subtractList({{3, 1}, {0, 2}});
                               },
                               {{0, -2}, {1, 2}, {3, 0}}},
                      ListCase{"kinds sort as unsigned",
                               {{-1, 1}, {5, 1}, {0, 1}},
                               [](ResourceList& l) { l.sort(); },
                               {{0, 1}, {5, 1}, {-1, 1}}},
                      ListCase{"sort is stable",
                               {{2, 1}, {1, 1}, {2, 2}, {1, 2}},
                               [](ResourceList& l) { l.sort(); },
                               {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
                      ListCase{"normalise removes zeros and sorts",
                               {{4, 0}, {3, 1}, {0, 0}, {1, 2}},
                               [](ResourceList& l) { l.normalise(); },
                               {{1, 2}, {3, 1}}},
                      ListCase{"multiply truncates toward zero",
                               {{0, 3}, {1, -3}, {2, 1}},
                               [](ResourceList& l) { l.multiply(2.5f); },
                               {{0, 7}, {1, -7}, {2, 2}}},
                      ListCase{"multiply by a negative factor",
                               {{0, 3}},
                               [](ResourceList& l) { l.multiply(-0.5f); },
                               {{0, -1}}},
                      ListCase{"multiply saturates and a NaN product gives 0",
                               {{0, 2000000000}, {1, -5}, {2, 0}},
                               [](ResourceList& l) {
                                 // Three edge cases at once: a positive amount gives plus infinity
                                 // and stops at INT32_MAX, a negative one stops at INT32_MIN, and
                                 // 0 times infinity is NaN, which becomes 0.
                                 l.multiply(std::numeric_limits<float>::infinity());
                               },
                               {{0, INT32_MAX}, {1, INT32_MIN}, {2, 0}}},
                      ListCase{"sums saturate instead of overflowing",
                               {{0, INT32_MAX - 1}, {1, INT32_MIN + 1}},
                               [](ResourceList& l) {
                                 // INT32_MAX - 1 + 5 does not fit, and signed overflow is
                                 // undefined in C++, so the sum has to stop at the limit.
                                 l.add({0, 5}, false);
                                 l.subtract({1, 5});
                               },
                               {{0, INT32_MAX}, {1, INT32_MIN}}}),
    [](const ::testing::TestParamInfo<ListCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names and wants them
      // unique. Blanks and hyphens are dropped and the next letter is raised, so "sort is stable"
      // gives SortIsStable. A new label must keep to these characters.
      std::string name;
      bool capital = true;
      for (const char* p = info.param.label; *p; ++p) {
        if (*p == ' ' || *p == '-') {
          capital = true;
          continue;
        }
        name += capital ? static_cast<char>(std::toupper(*p)) : *p;
        capital = false;
      }
      return name;
    });

TEST(ResourceListQueries, AmountsCoversAndEmptiness) {
  ResourceList stock = {{0, 5}, {2, -1}};
  EXPECT_EQ(stock.getAmount(0), 5);
  // A missing kind reads as 0, so getAmount alone cannot tell it from a kind stored with 0.
  EXPECT_EQ(stock.getAmount(1), 0);
  EXPECT_EQ(stock.indexOf(2), 1u);
  // A kind that is not found gives the list's size, here 2, which must not be used as an index.
  EXPECT_EQ(stock.indexOf(9), 2u);
  EXPECT_EQ(stock.total(), 4);

  ResourceList five = {{0, 5}};
  // Five of kind 0 is just enough, and asking for 0 of a missing kind is met.
  EXPECT_TRUE(five.covers({{0, 5}, {1, 0}}));
  EXPECT_FALSE(five.covers({{1, 1}}));
  EXPECT_FALSE(five.covers({{0, 6}}));
  EXPECT_TRUE(five.covers({{3, -2}}));  // a missing kind counts as 0
  EXPECT_TRUE(five.covers({}));

  EXPECT_TRUE(isResourceListEmpty({}));
  EXPECT_TRUE(isResourceListEmpty({{1, 0}, {2, 0}}));
  // Emptiness looks for an amount other than 0, so a debt also counts as content.
  EXPECT_FALSE(isResourceListEmpty({{1, 0}, {2, -1}}));

  ResourceList paid = {{1, 3}};
  paid.subtract({1, 3});
  EXPECT_EQ(paid.getAmount(1), 0);
  EXPECT_TRUE(isResourceListEmpty(paid));
  // The paid entry stays behind with amount 0; size therefore says nothing about emptiness.
  EXPECT_EQ(paid.size(), 1u);
}

TEST(ResourceListQueries, ScaledCopiesAndLeavesTheSource) {
  ResourceList source = {{0, 10}, {1, 3}};
  // 3 x 0.5 = 1.5 is cut to 1, the same rounding as in multiply.
  ResourceList half = ResourceList::scaled(source, 0.5f);
  EXPECT_EQ(text(half), "[{0,5} {1,1}]");
  EXPECT_EQ(text(source), "[{0,10} {1,3}]");
}

// A cost is empty when workers is 0 or less, whatever the lists hold, or when neither list has an
// amount other than 0. The row with 2 workers and an amount of -1 is therefore not empty.
TEST(ActionCostEmpty, WorkersOrNeitherList) {
  ActionCost defaults;
  EXPECT_EQ(defaults.speed, 0.0f);
  EXPECT_EQ(defaults.workers, 1);
  EXPECT_TRUE(defaults.isEmpty());

  const struct {
    int32_t workers;
    ResourceList cost, drop;
    bool empty;
  } cases[] = {
      {1, {{0, 1}}, {}, false},      {1, {}, {{2, 3}}, false}, {1, {{0, 0}}, {{2, 0}}, true},
      {0, {{0, 1}}, {{2, 3}}, true}, {-1, {{0, 1}}, {}, true}, {2, {{0, -1}}, {}, false},
  };
  for (const auto& c : cases) {
    ActionCost cost;
    cost.workers = c.workers;
    cost.cost = c.cost;
    cost.drop = c.drop;
    EXPECT_EQ(cost.isEmpty(), c.empty) << c.workers << " " << text(c.cost) << " " << text(c.drop);
  }
}

// A level object that says when it goes.
class Probe : public LevelObject {
 public:
  // The flag belongs to the test and must outlive the probe, since the destructor writes through
  // the pointer.
  explicit Probe(bool* destroyed) : LevelObject(Point{}, Point{1, 1}), destroyed_(destroyed) {}
  ~Probe() override { *destroyed_ = true; }
  const ActionCost* getActionCost(uint32_t) override { return nullptr; }
  uint32_t getAvailableActions() override { return 0; }

 private:
  bool* destroyed_;
};

TEST(ActionTargets, HoldOneReferenceEach) {
  bool gone = false;
  auto* probe = new Probe(&gone);
  {
    ActionTarget empty;
    EXPECT_EQ(empty.object, nullptr);
    EXPECT_EQ(empty.action, 0);
    EXPECT_EQ(empty.point, 0);

    // The creator holds the first reference and the target adds its own, which makes 2.
    ActionTarget a(probe, 2, 1);
    EXPECT_EQ(probe->refCount(), 2);
    ActionTarget b(a);
    EXPECT_EQ(probe->refCount(), 3);
    EXPECT_EQ(b.action, 2);
    EXPECT_EQ(b.point, 1);
    ActionTarget c;
    c.assign(a);
    EXPECT_EQ(probe->refCount(), 4);
    // Assigning an empty target gives up the reference c held and leaves it with a null object.
    c.assign(empty);
    EXPECT_EQ(probe->refCount(), 3);
    EXPECT_EQ(c.object, nullptr);
    // This reference belongs to no target's destructor, so it has to be released by hand below or
    // the probe would outlive the test.
    b.retain();
    EXPECT_EQ(probe->refCount(), 4);
    probe->release();  // the extra one of retain
  }
  // At the end of the block a and b gave back their references; c and empty held none. The
  // creator's is left.
  EXPECT_EQ(probe->refCount(), 1);
  EXPECT_FALSE(gone);
  probe->release();
  EXPECT_TRUE(gone);
}

TEST(ActionTargets, SelfAssignmentKeepsTheLastReference) {
  bool gone = false;
  ActionTarget target(new Probe(&gone), 4, 0);
  target.object->release();  // the target holds the only reference now
  ASSERT_EQ(target.object->refCount(), 1);
  // With a count of 1, releasing the old object before retaining the new one would delete it, as
  // both are the same.
  target.assign(target);
  ASSERT_FALSE(gone);
  EXPECT_EQ(target.object->refCount(), 1);
  EXPECT_EQ(target.action, 4);
  ActionTarget& same = target;  // through an alias: the compilers flag a plain self-assignment
  target = same;
  EXPECT_FALSE(gone);
  target.reset();
  EXPECT_TRUE(gone);
  EXPECT_EQ(target.object, nullptr);
}

// A missing attribute gives plain 0, while one that is present, even if empty or unreadable, gives
// 0xFF in the top byte. That tells "no colour" from black.
TEST(ColorAttributes, HexadecimalAlwaysOpaque) {
  // Leading blanks, a sign and 0x are accepted, and reading stops at the first character that is
  // not hexadecimal, so 12zz gives 0x12. Nine digits overflow to all bits set, -2 wraps to
  // 0xFFFFFFFE, and a given alpha such as 0x12 is replaced.
  const struct {
    const char* xml;
    uint32_t colour;
  } cases[] = {
      {"<c/>", 0},
      {"<c v='ff8040'/>", 0xFFFF8040u},
      {"<c v='0x12345678'/>", 0xFF345678u},
      {"<c v='  80ABCDEF'/>", 0xFFABCDEFu},
      {"<c v='12zz'/>", 0xFF000012u},
      {"<c v=''/>", 0xFF000000u},
      {"<c v='green'/>", 0xFF000000u},
      {"<c v='123456789'/>", 0xFFFFFFFFu},
      {"<c v='-1'/>", 0xFFFFFFFFu},
      {"<c v='-2'/>", 0xFFFFFFFEu},
      {"<c v='+0X10'/>", 0xFF000010u},
      {"<c v='0x'/>", 0xFF000000u},
  };
  for (const auto& c : cases) {
    // The attribute is only a handle into the document, which must live until the colour has been
    // read.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.xml)) << c.xml;
    EXPECT_EQ(readColorAttribute(doc.child("c").attribute("v")), c.colour) << c.xml;
  }
}

}  // namespace
}  // namespace kavrion::game::strategy
