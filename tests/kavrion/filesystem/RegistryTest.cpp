// The provider registry's rules and the shared name index, over in-memory providers.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/HashBasedProvider.h"

namespace kavrion::filesystem {
namespace {

// A file whose content is its provider's label.
class LabelFile : public File {
 public:
  LabelFile(const char* name, Provider* provider, const char* label)
      : File(name, std::strlen(label), provider), label_(label) {}
  bool read(void* destination, uint32_t n) override {
    if (uint64_t(position_) + n > size_) return false;
    std::memcpy(destination, label_ + position_, n);
    position_ += n;
    return true;
  }
  bool write(const void*, uint32_t) override { return false; }
  bool seek(uint32_t offset) override {
    if (offset > size_) return false;
    position_ = offset;
    return true;
  }

 private:
  const char* label_;
};

int g_itemsAlive = 0;

class CountedItem : public HashBasedProviderItem {
 public:
  explicit CountedItem(const char* name) : HashBasedProviderItem(name) { ++g_itemsAlive; }
  ~CountedItem() override { --g_itemsAlive; }
};

class MemoryProvider : public HashBasedProvider {
 public:
  MemoryProvider(const char* label, std::initializer_list<const char*> names) : label_(label) {
    for (const char* name : names) add(name);
  }
  bool add(const char* name) { return addItem(new CountedItem(name)); }
  bool exists(const char* name) const override {
    ++existsCalls;
    return HashBasedProvider::exists(name);
  }
  File* open(const char* name) override {
    return findItem(name) ? new LabelFile(name, this, label_) : nullptr;
  }
  void close(File* file) override {
    ++closeCalls;
    delete file;
  }
  mutable int existsCalls = 0;
  int closeCalls = 0;

 private:
  const char* label_;
};

std::string readAll(File* file) {
  std::string text(file->getSize(), '\0');
  EXPECT_TRUE(file->read(text.data(), file->getSize()));
  return text;
}

// Each test leaves the registry empty.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(getProviderCount(), 0u); }
  void TearDown() override { shutdown(); }
};

TEST_F(RegistryTest, OpenAsksTheLastAddedFirstAndExistsTheFirstAdded) {
  MemoryProvider folder("folder", {"interface/x.tai", "loose.txt"});
  MemoryProvider data("data", {"interface/x.tai", "data.xml"});
  MemoryProvider localization("localization", {"interface/x.tai"});
  ASSERT_TRUE(addProvider(&folder));
  ASSERT_TRUE(addProvider(&data));
  ASSERT_TRUE(addProvider(&localization));

  struct OpenCase {
    const char* name;
    const char* from;  // null: nobody has it
  };
  const OpenCase cases[] = {{"interface/x.tai", "localization"}, {"data.xml", "data"},
                            {"loose.txt", "folder"},             {"missing", nullptr},
                            {"", nullptr},                       {"Interface/X.tai", nullptr},
                            {"interface\\x.tai", nullptr}};
  for (const OpenCase& c : cases) {
    File* file = open(c.name);
    EXPECT_EQ(exists(c.name), c.from != nullptr) << c.name;
    if (!c.from) {
      EXPECT_EQ(file, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(file, nullptr) << c.name;
    EXPECT_EQ(readAll(file), c.from) << c.name;
    EXPECT_STREQ(file->getName().c_str(), c.name);
    close(file);
  }
  EXPECT_EQ(open(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_FALSE(exists(static_cast<const char*>(nullptr)));

  // exists stops at the first provider that has the name.
  folder.existsCalls = data.existsCalls = localization.existsCalls = 0;
  EXPECT_TRUE(exists("interface/x.tai"));
  EXPECT_EQ(folder.existsCalls, 1);
  EXPECT_EQ(data.existsCalls, 0);
  EXPECT_EQ(localization.existsCalls, 0);
}

TEST_F(RegistryTest, RemovingTheOverrideShowsTheFileBelowAgain) {
  MemoryProvider folder("folder", {"interface/x.tai"});
  MemoryProvider package("package", {"interface/x.tai"});
  addProvider(&folder);
  addProvider(&package);
  File* file = open("interface/x.tai");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(readAll(file), "package");
  close(file);
  EXPECT_EQ(package.closeCalls, 1);

  EXPECT_TRUE(removeProvider(&package));
  EXPECT_FALSE(removeProvider(&package));
  file = open("interface/x.tai");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(readAll(file), "folder");
  close(file);
  EXPECT_EQ(folder.closeCalls, 1);
}

TEST_F(RegistryTest, HoldsEightAndIgnoresASecondAddOfTheSameProvider) {
  std::vector<std::unique_ptr<MemoryProvider>> providers;
  for (int i = 0; i < 9; ++i) providers.push_back(std::make_unique<MemoryProvider>("p", std::initializer_list<const char*>{}));
  EXPECT_FALSE(addProvider(nullptr));
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(addProvider(providers[i].get())) << i;
  EXPECT_FALSE(addProvider(providers[8].get()));
  EXPECT_EQ(getProviderCount(), 8u);

  EXPECT_TRUE(removeProvider(providers[2].get()));
  EXPECT_TRUE(addProvider(providers[0].get()));
  EXPECT_EQ(getProviderCount(), 7u);
  for (uint32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(getProvider(i), providers[i < 2 ? i : i + 1].get()) << "order kept at " << i;
  }
  EXPECT_EQ(getProvider(7), nullptr);

  shutdown();
  EXPECT_EQ(getProviderCount(), 0u);
}

TEST(HashBasedProviderTest, RefusesAndDeletesADuplicateName) {
  g_itemsAlive = 0;
  {
    MemoryProvider provider("p", {"a.txt"});
    EXPECT_EQ(g_itemsAlive, 1);
    EXPECT_FALSE(provider.add("a.txt"));
    EXPECT_EQ(g_itemsAlive, 1);
    EXPECT_TRUE(provider.add("A.txt"));
    EXPECT_EQ(g_itemsAlive, 2);
  }
  EXPECT_EQ(g_itemsAlive, 0);
}

TEST(HashBasedProviderTest, NamesAreVisitedOnceEach) {
  std::set<std::string> expected;
  MemoryProvider provider("p", {});
  for (int i = 0; i < 300; ++i) {
    std::string name = "dir" + std::to_string(i % 7) + "/file" + std::to_string(i) + ".png";
    ASSERT_TRUE(provider.add(name.c_str()));
    expected.insert(name);
  }
  std::set<std::string> seen;
  for (const String* name = provider.firstName(); name; name = provider.nextName(name->c_str())) {
    EXPECT_TRUE(seen.insert(name->c_str()).second) << "twice: " << name->c_str();
    ASSERT_LE(seen.size(), expected.size());
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(provider.nextName("not/indexed"), nullptr);
  EXPECT_EQ(provider.nextName(nullptr), nullptr);
  EXPECT_FALSE(provider.exists(nullptr));

  MemoryProvider empty("e", {});
  EXPECT_EQ(empty.firstName(), nullptr);
}

}  // namespace
}  // namespace kavrion::filesystem
