// The name index shared by the folder and package providers.
#include "kavrion/filesystem/HashBasedProvider.h"

namespace kavrion::filesystem {

HashBasedProvider::~HashBasedProvider() {
  // The next node is found by its key, which lives in the item: step before deleting.
  for (Index::Node* node = index_.first(); node;) {
    Index::Node* next = index_.next(node);
    delete node->value;
    node->value = nullptr;
    node = next;
  }
  index_.clear();
}

bool HashBasedProvider::exists(const char* name) const { return findItem(name) != nullptr; }

const String* HashBasedProvider::firstName() const {
  Index::Node* node = index_.first();
  return node ? &node->value->getName() : nullptr;
}

const String* HashBasedProvider::nextName(const char* name) const {
  if (!name) return nullptr;
  Index::Node* node = index_.find(name);
  if (!node) return nullptr;
  node = index_.next(node);
  return node ? &node->value->getName() : nullptr;
}

bool HashBasedProvider::addItem(HashBasedProviderItem* item) {
  if (!item) return false;
  auto* node = new Index::Node(item->getName().c_str(), item);
  if (index_.insert(node)) return true;
  delete node;
  delete item;
  return false;
}

HashBasedProviderItem* HashBasedProvider::findItem(const char* name) const {
  if (!name) return nullptr;
  Index::Node* node = index_.find(name);
  return node ? node->value : nullptr;
}

}  // namespace kavrion::filesystem
