#pragma once
// Amount lists of resources: the level's stock, action costs and yields, the
// objects' pending drop lists and task targets. The operations that add or
// subtract merge into the first entry of a kind and append a kind only when no
// entry has it; sorting orders by kind as unsigned numbers, stably. Entries that
// reach 0 stay until normalise removes them, so "empty" means that no entry has a
// non-zero amount, not that the list has no entries.
#include <cstdint>
#include <vector>

namespace kavrion::game::strategy {

struct Resource {
  int32_t kind = 0;  // index into the game's resource table
  int32_t amount = 0;
};

class ResourceList {
 public:
  ResourceList() = default;
  ResourceList(std::initializer_list<Resource> resources) : entries(resources) {}

  // The first entry of that kind; 0 when the kind is missing.
  int32_t getAmount(int32_t kind) const;
  // Every non-zero entry of other is matched by at least its amount here (signed;
  // a missing kind counts as 0, so a negative requirement passes).
  bool covers(const ResourceList& other) const;
  // Amount 0: nothing. Merges into the first entry of the kind or appends; sorts
  // after an append when sort is set.
  void add(const Resource& resource, bool sort);
  // Nothing at all (not even a sort) when other has no non-zero amount; else adds
  // each non-zero entry and sorts once.
  ResourceList& addList(const ResourceList& other);
  // Amount 0: nothing. A missing kind is appended as {kind, -amount}, then sorted.
  void subtract(const Resource& resource);
  ResourceList& subtractList(const ResourceList& other);
  // Every amount becomes factor x amount in single precision, truncated toward
  // zero (2.5 x 3 = 7, -0.5 x 3 = -1); beyond the int32 range it saturates, and a
  // NaN product gives 0. Sums saturate at the int32 limits.
  ResourceList& multiply(float factor);
  static ResourceList scaled(const ResourceList& list, float factor);
  // Removes the zero entries, keeping the others' order, then sorts.
  void normalise();
  int32_t total() const;
  // The first entry of that kind; the entry count when missing.
  uint32_t indexOf(int32_t kind) const;
  void sort();

  uint32_t size() const { return static_cast<uint32_t>(entries.size()); }
  bool operator==(const ResourceList& other) const;
  bool operator!=(const ResourceList& other) const { return !(*this == other); }

  std::vector<Resource> entries;
};

// No entry has a non-zero amount (true for a list without entries).
bool isResourceListEmpty(const ResourceList& list);

}  // namespace kavrion::game::strategy
