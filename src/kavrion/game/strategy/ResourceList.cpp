// ResourceList: merging, sorting and scaling of resource amount lists.
#include "kavrion/game/strategy/ResourceList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kavrion/core/MathUtils.h"

namespace kavrion::game::strategy {
namespace {

bool kindBefore(const Resource& a, const Resource& b) {
  return static_cast<uint32_t>(a.kind) < static_cast<uint32_t>(b.kind);
}

int32_t truncatedProduct(float factor, int32_t amount) {
  float product = factor * static_cast<float>(amount);
  if (std::isnan(product)) return 0;
  // 2147483648.0f is the first float above the int32 range.
  if (product >= 2147483648.0f) return INT32_MAX;
  if (product <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(product);
}

// Nothing when other has no non-zero amount; else step for every entry of other
// (by index and by value: other may be the list itself), then one sort.
template <typename Step>
void mergeEach(ResourceList& list, const ResourceList& other, Step step) {
  if (isResourceListEmpty(other)) return;
  uint32_t n = other.size();
  list.entries.reserve(list.entries.size() + n);
  for (uint32_t i = 0; i < n; ++i) {
    Resource r = other.entries[i];
    step(r);
  }
  list.sort();
}

}  // namespace

int32_t ResourceList::getAmount(int32_t kind) const {
  uint32_t i = indexOf(kind);
  return i < size() ? entries[i].amount : 0;
}

bool ResourceList::covers(const ResourceList& other) const {
  for (const Resource& r : other.entries) {
    if (r.amount != 0 && getAmount(r.kind) < r.amount) return false;
  }
  return true;
}

void ResourceList::add(const Resource& resource, bool sortAfterAppend) {
  if (resource.amount == 0) return;
  uint32_t i = indexOf(resource.kind);
  if (i < size()) {
    // Amounts from data files are trusted only this far: sums saturate.
    entries[i].amount = math::saturatedSum(entries[i].amount, resource.amount);
    return;
  }
  entries.push_back(resource);
  if (sortAfterAppend) sort();
}

ResourceList& ResourceList::addList(const ResourceList& other) {
  mergeEach(*this, other, [this](const Resource& r) {
    if (r.amount != 0) add(r, false);
  });
  return *this;
}

void ResourceList::subtract(const Resource& resource) {
  if (resource.amount == 0) return;
  uint32_t i = indexOf(resource.kind);
  if (i < size()) {
    entries[i].amount = math::saturatedDifference(entries[i].amount, resource.amount);
    return;
  }
  entries.push_back(Resource{resource.kind, math::saturatedDifference(0, resource.amount)});
  sort();
}

ResourceList& ResourceList::subtractList(const ResourceList& other) {
  mergeEach(*this, other, [this](const Resource& r) { subtract(r); });
  return *this;
}

ResourceList& ResourceList::multiply(float factor) {
  for (Resource& r : entries) r.amount = truncatedProduct(factor, r.amount);
  return *this;
}

ResourceList ResourceList::scaled(const ResourceList& list, float factor) {
  ResourceList copy = list;
  copy.multiply(factor);
  return copy;
}

void ResourceList::normalise() {
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const Resource& r) { return r.amount == 0; }),
                entries.end());
  sort();
}

int32_t ResourceList::total() const {
  // Summed with wrap-around, as the int32 amounts of the game never come near it.
  uint32_t sum = 0;
  for (const Resource& r : entries) sum += static_cast<uint32_t>(r.amount);
  return static_cast<int32_t>(sum);
}

uint32_t ResourceList::indexOf(int32_t kind) const {
  uint32_t n = size();
  for (uint32_t i = 0; i < n; ++i) {
    if (entries[i].kind == kind) return i;
  }
  return n;
}

void ResourceList::sort() { std::stable_sort(entries.begin(), entries.end(), kindBefore); }

bool ResourceList::operator==(const ResourceList& other) const {
  if (size() != other.size()) return false;
  for (uint32_t i = 0; i < size(); ++i) {
    if (entries[i].kind != other.entries[i].kind || entries[i].amount != other.entries[i].amount)
      return false;
  }
  return true;
}

bool isResourceListEmpty(const ResourceList& list) {
  for (const Resource& r : list.entries) {
    if (r.amount != 0) return false;
  }
  return true;
}

}  // namespace kavrion::game::strategy
