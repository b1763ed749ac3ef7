#pragma once
// The shared base of the folder and package providers: a 1024-bucket name index
// answering exists, firstName and nextName. Derived providers fill the index in
// their constructors with addItem and implement open and close; the index never
// changes afterwards.
#include "kavrion/core/HashMap.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/String.h"
#include "kavrion/filesystem/Provider.h"

namespace kavrion::filesystem {

// One indexed file. Derived providers add what they need to open it; the index key
// points into name, so the item lives as long as its index node.
class HashBasedProviderItem {
 public:
  explicit HashBasedProviderItem(const String& name) : name_(name) {}
  HashBasedProviderItem(const HashBasedProviderItem&) = delete;
  HashBasedProviderItem& operator=(const HashBasedProviderItem&) = delete;
  virtual ~HashBasedProviderItem() = default;

  const String& getName() const { return name_; }

 private:
  String name_;
};

class HashBasedProvider : public Provider {
 public:
  HashBasedProvider() = default;
  // Deletes every item and index node, in index order.
  ~HashBasedProvider() override;

  bool exists(const char* name) const override;
  const String* firstName() const override;
  const String* nextName(const char* name) const override;

 protected:
  // Links an item under its name and takes ownership of it. A name already indexed
  // is refused: the item is deleted and the result is false.
  bool addItem(HashBasedProviderItem* item);

  // The item indexed under the exact name, or null (also for null).
  HashBasedProviderItem* findItem(const char* name) const;

 private:
  using Index = HashMap<HashBasedProviderItem*, limits::kProviderIndexBuckets>;
  Index index_;
};

}  // namespace kavrion::filesystem
