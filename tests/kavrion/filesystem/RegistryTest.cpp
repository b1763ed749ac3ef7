// The provider registry's rules and the shared name index, over in-memory providers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kavrion/filesystem/FileSystem.h"
#include "support/MemoryProvider.h"

namespace kavrion::filesystem {
namespace {

// Tests the global provider registry and the name index that providers share, with providers that
// live in memory. Each LabelProvider fills its files with its own label, so reading a file tells
// which provider answered. Items count themselves in g_itemsAlive while they exist, which shows
// whether the index deletes what it owns or refuses.
int g_itemsAlive = 0;

class CountedItem : public test::MemoryItem {
 public:
  CountedItem(const char* name, const char* bytes) : MemoryItem(name, bytes) { ++g_itemsAlive; }
  ~CountedItem() override { --g_itemsAlive; }
};

// Every file holds its provider's label.
class LabelProvider : public test::MemoryProvider {
 public:
  // Keeps the label pointer without copying it, so the text must outlive the provider, as the
  // literals used here do.
  LabelProvider(const char* label, std::initializer_list<const char*> names) : label_(label) {
    for (const char* name : names) add(name);
  }
  // The new item is handed over for good: putItem keeps it or, when the name is taken, deletes it
  // and returns false.
  bool add(const char* name) { return putItem(new CountedItem(name, label_)); }
  bool exists(const char* name) const override {
    ++existsCalls;
    return MemoryProvider::exists(name);
  }
  // Mutable because exists is const; it shows how far a lookup went through the registry.
  mutable int existsCalls = 0;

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
  // Runs after the test body's local providers are destroyed, so shutdown must not call into
  // providers that are still registered.
  void TearDown() override { shutdown(); }
};

TEST_F(RegistryTest, OpenAsksTheLastAddedFirstAndExistsTheFirstAdded) {
  LabelProvider folder("folder", {"interface/x.tai", "loose.txt"});
  LabelProvider data("data", {"interface/x.tai", "data.xml"});
  LabelProvider localization("localization", {"interface/x.tai"});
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
    // open goes from the last added provider down and exists from the first one up; the answers
    // differ in who is asked, not in whether the name is found.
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
  // folder was added first and has the name, so one call settles it and the other counters stay at
  // 0.
  EXPECT_TRUE(exists("interface/x.tai"));
  EXPECT_EQ(folder.existsCalls, 1);
  EXPECT_EQ(data.existsCalls, 0);
  EXPECT_EQ(localization.existsCalls, 0);
}

TEST_F(RegistryTest, RemovingTheOverrideShowsTheFileBelowAgain) {
  LabelProvider folder("folder", {"interface/x.tai"});
  LabelProvider package("package", {"interface/x.tai"});
  addProvider(&folder);
  addProvider(&package);
  File* file = open("interface/x.tai");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(readAll(file), "package");
  close(file);
  // Closing goes back to the provider that opened the file, which counts it.
  EXPECT_EQ(package.closed, 1);

  EXPECT_TRUE(removeProvider(&package));
  // A provider that is no longer registered is reported with false and changes nothing.
  EXPECT_FALSE(removeProvider(&package));
  file = open("interface/x.tai");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(readAll(file), "folder");
  close(file);
  EXPECT_EQ(folder.closed, 1);
}

TEST_F(RegistryTest, HoldsEightAndIgnoresASecondAddOfTheSameProvider) {
  std::vector<std::unique_ptr<LabelProvider>> providers;
  // The empty list is spelled out with its type because make_unique cannot deduce one from bare
  // braces.
  for (int i = 0; i < 9; ++i) providers.push_back(std::make_unique<LabelProvider>("p", std::initializer_list<const char*>{}));
  EXPECT_FALSE(addProvider(nullptr));
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(addProvider(providers[i].get())) << i;
  EXPECT_FALSE(addProvider(providers[8].get()));
  EXPECT_EQ(getProviderCount(), 8u);

  EXPECT_TRUE(removeProvider(providers[2].get()));
  // Adding a registered provider again succeeds but neither adds an entry nor moves it to the end.
  EXPECT_TRUE(addProvider(providers[0].get()));
  EXPECT_EQ(getProviderCount(), 7u);
  for (uint32_t i = 0; i < 7; ++i) {
    // With index 2 removed, the later ones move down by one: position 2 holds providers[3] and
    // position 6 holds providers[7].
    EXPECT_EQ(getProvider(i), providers[i < 2 ? i : i + 1].get()) << "order kept at " << i;
  }
  // With seven left, index 7 is one past the last and gives null.
  EXPECT_EQ(getProvider(7), nullptr);

  shutdown();
  EXPECT_EQ(getProviderCount(), 0u);
}

TEST(HashBasedProviderTest, RefusesAndDeletesADuplicateName) {
  g_itemsAlive = 0;
  {
    LabelProvider provider("p", {"a.txt"});
    EXPECT_EQ(g_itemsAlive, 1);
    // The second item is built first, which makes two, and then deleted on refusal, which brings
    // the count back to 1.
    EXPECT_FALSE(provider.add("a.txt"));
    EXPECT_EQ(g_itemsAlive, 1);
    // Names are compared with case, so this is a different file.
    EXPECT_TRUE(provider.add("A.txt"));
    EXPECT_EQ(g_itemsAlive, 2);
  }
  // The provider has gone out of scope and must have deleted the items it held.
  EXPECT_EQ(g_itemsAlive, 0);
}

TEST(HashBasedProviderTest, NamesAreVisitedOnceEach) {
  std::set<std::string> expected;
  LabelProvider provider("p", {});
  for (int i = 0; i < 300; ++i) {
    // The running number keeps the names distinct while seven folders share them: 0 and 7 give
    // "dir0/file0.png" and "dir0/file7.png".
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
  // A name that is not in the index has no successor, so a walk cannot go on from it.
  EXPECT_EQ(provider.nextName("not/indexed"), nullptr);
  EXPECT_EQ(provider.nextName(nullptr), nullptr);
  EXPECT_FALSE(provider.exists(nullptr));

  LabelProvider empty("e", {});
  EXPECT_EQ(empty.firstName(), nullptr);
}

}  // namespace
}  // namespace kavrion::filesystem
