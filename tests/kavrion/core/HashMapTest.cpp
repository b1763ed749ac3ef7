/*
 * Checks a chained hash map with text keys, whose nodes callers may create themselves or have made
 * by add. One fixture fills a 16-bucket map with keys chosen to collide, and its tests look at
 * chain links, lookup, refusal of duplicates, erasing and clearing. A node belongs to the map once
 * insert accepts it, and to the caller while it is refused. The remaining tests cover bucket
 * choice, an empty map and the values that nodes hold or point to.
 */
#include "kavrion/core/HashMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/core/Limits.h"

namespace kavrion {
namespace {

using SmallMap = HashMap<int, 16>;
using LargeMap = HashMap<int, limits::kProviderIndexBuckets>;

struct BucketCase {
  const char* key;
  uint32_t bucketOf16;
  uint32_t bucketOf1024;
};

// The buckets are the low bits of the keys' standard CRC-32 values.
TEST(HashMapTest, BucketIsMaskedCrc32OfTheKeyBytes) {
  // A mask selects the bucket, which needs a power of two as the bucket count. For 0xCBF43926 the
  // low 4 bits give 6 and the low 10 bits 0x126, which is 294.
  const BucketCase cases[] = {
      {"123456789", 6, 294},  // CRC-32 0xCBF43926
      {"", 0, 0},             // 0x00000000
      {"a", 3, 579},          // 0xE8B7BE43
      {"abc", 2, 450},        // 0x352441C2
      {"Abc", 2, 802},        // 0x0D690722
  };
  for (const BucketCase& c : cases) {
    EXPECT_EQ(SmallMap::bucketOf(c.key), c.bucketOf16) << c.key;
    EXPECT_EQ(LargeMap::bucketOf(c.key), c.bucketOf1024) << c.key;
  }
}

// Keys of a 16-bucket map: item1, item17 and item20 share bucket 1, item18 is in
// bucket 0 and item34 in bucket 9.
class HashMapChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* key : {"item1", "item34", "item17", "item18", "item20"}) {
      // The value is the key's place in the insertion order, counted from 0, so item17 holds 2.
      SmallMap::Node* node = new SmallMap::Node(key, static_cast<int>(keys_.size()));
      ASSERT_TRUE(map_.insert(node)) << key;
      keys_.push_back(key);
    }
  }

  std::vector<std::string> iterate() const {
    std::vector<std::string> order;
    // first and next walk a chain from its tail back to its head, against the direction of the
    // nodes' own next links.
    for (SmallMap::Node* node = map_.first(); node; node = map_.next(node)) {
      order.push_back(node->key);
    }
    return order;
  }

  SmallMap map_;
  std::vector<const char*> keys_;
};

TEST_F(HashMapChainTest, IteratesBucketsUpwardsAndEachChainNewestFirst) {
  EXPECT_EQ(iterate(), (std::vector<std::string>{"item18", "item20", "item17", "item1", "item34"}));
}

TEST_F(HashMapChainTest, ChainKeepsInsertionOrderFromTheHead) {
  // The oldest node is the head and new ones are linked at the tail, so the links run item1,
  // item17, item20.
  SmallMap::Node* head = map_.find("item1");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->prev, nullptr);
  ASSERT_NE(head->next, nullptr);
  EXPECT_STREQ(head->next->key, "item17");
  EXPECT_EQ(head->next->prev, head);
  ASSERT_NE(head->next->next, nullptr);
  EXPECT_STREQ(head->next->next->key, "item20");
  EXPECT_EQ(head->next->next->next, nullptr);
}

TEST_F(HashMapChainTest, FindComparesTheTextNotThePointer) {
  // A copy at another address, so a match can come only from comparing characters.
  std::string copy = "item17";
  SmallMap::Node* node = map_.find(copy.c_str());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->value, 2);
  EXPECT_EQ(map_.find("ITEM17"), nullptr);  // case-sensitive
  EXPECT_EQ(map_.find("item2"), nullptr);
  // The stored item1 is a prefix of this key; a match needs the full length.
  EXPECT_EQ(map_.find("item1x"), nullptr);
}

TEST_F(HashMapChainTest, InsertRefusesAKeyEqualToAnyNodeOfTheChain) {
  // One key for each position in the chain, since a search that stopped early would miss the
  // duplicate in the middle or at the tail.
  std::string head = "item1", middle = "item17", tail = "item20";
  for (const std::string* key : {&head, &middle, &tail}) {
    SmallMap::Node* refused = new SmallMap::Node(key->c_str(), 99);
    if (map_.insert(refused)) {
      ADD_FAILURE() << "inserted a second " << *key;
      // Going on to the delete below would free a node that the map frees again later.
      continue;  // the map owns it now
    }
    EXPECT_NE(map_.find(key->c_str()), refused) << *key;
    delete refused;  // a refused node stays the caller's
  }
  EXPECT_EQ(iterate().size(), 5u);
}

TEST_F(HashMapChainTest, ErasingTheHeadPromotesTheSecondNode) {
  map_.erase(map_.find("item1"));
  SmallMap::Node* head = map_.find("item17");
  ASSERT_NE(head, nullptr);
  // The new head must drop its link to the erased node, or a walk towards the head would run into
  // freed memory.
  EXPECT_EQ(head->prev, nullptr);
  EXPECT_EQ(map_.find("item1"), nullptr);
  // From the chain's tail, next reaches the head last.
  SmallMap::Node* tail = map_.find("item20");
  EXPECT_EQ(map_.next(tail), head);
  EXPECT_EQ(iterate(), (std::vector<std::string>{"item18", "item20", "item17", "item34"}));
}

TEST_F(HashMapChainTest, ErasingTheMiddleAndTheTailRelinksTheChain) {
  map_.erase(map_.find("item17"));
  // Both pointers are used again after the next erase, which must relink the neighbours without
  // moving them.
  SmallMap::Node* head = map_.find("item1");
  SmallMap::Node* tail = map_.find("item20");
  EXPECT_EQ(head->next, tail);
  EXPECT_EQ(tail->prev, head);
  map_.erase(tail);
  EXPECT_EQ(head->next, nullptr);
  EXPECT_EQ(iterate(), (std::vector<std::string>{"item18", "item1", "item34"}));
}

TEST_F(HashMapChainTest, ErasingALoneNodeEmptiesItsBucket) {
  // Leaves bucket 0 empty and nothing after bucket 1, so the walk has to skip empty buckets at
  // both ends.
  map_.erase(map_.find("item18"));
  map_.erase(map_.find("item34"));
  EXPECT_EQ(iterate(), (std::vector<std::string>{"item20", "item17", "item1"}));
}

TEST_F(HashMapChainTest, ClearEmptiesTheMapForReuse) {
  map_.clear();
  EXPECT_EQ(map_.first(), nullptr);
  EXPECT_EQ(map_.find("item1"), nullptr);
  // add creates the node itself and returns it, or null if the key is already there.
  EXPECT_NE(map_.add("item1", 7), nullptr);
  EXPECT_EQ(iterate(), (std::vector<std::string>{"item1"}));
}

TEST(HashMapTest, EmptyMapHasNoFirstNode) {
  LargeMap map;
  EXPECT_EQ(map.first(), nullptr);
  EXPECT_EQ(map.find("123456789"), nullptr);
}

// The textures map keeps its record inside the node.
TEST(HashMapTest, AddHoldsTheValueInsideTheNodeAndRefusesADuplicate) {
  struct TextureUse {
    void* texture;
    int32_t useCount;
  };
  HashMap<TextureUse, 1024> map;
  // Only its address is used, as a pointer value that can be recognised later.
  int texture = 0;
  HashMap<TextureUse, 1024>::Node* node = map.add("ui/a.png", {&texture, 1});
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(map.find("ui/a.png"), node);
  // find returns the node itself, so a change made through one pointer is seen by later lookups.
  ++node->value.useCount;
  EXPECT_EQ(map.find("ui/a.png")->value.useCount, 2);
  EXPECT_EQ(map.add("ui/a.png", {nullptr, 0}), nullptr);
  // The refused add must not have overwritten the record with its null texture.
  EXPECT_EQ(map.find("ui/a.png")->value.texture, &texture);
}

// Nodes point at values owned elsewhere; clearing must leave those alone.
TEST(HashMapTest, ClearDeletesNodesButNotThePointedValues) {
  struct Item {
    std::string name;
  };
  // The items are locals, so deleting them through the map would be invalid. They are declared
  // before it because the keys passed in are their own characters, which then outlive the map.
  Item a{"a"}, b{"b"};
  HashMap<Item*, 16> map;
  ASSERT_NE(map.add(a.name.c_str(), &a), nullptr);
  ASSERT_NE(map.add(b.name.c_str(), &b), nullptr);
  map.clear();
  EXPECT_EQ(a.name, "a");
  EXPECT_EQ(b.name, "b");
}

}  // namespace
}  // namespace kavrion
