// The registry's order over real folder providers: the program folder below,
// a second folder standing in for a package mounted over it.
#include <string>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "support/FolderFixture.h"

namespace kavrion::filesystem {
namespace {

std::string openText(const char* name) {
  File* file = open(name);
  if (!file) return "<none>";
  std::string text(file->getSize(), '\0');
  // A failed read is recorded without leaving the function, so the file is still closed. The fatal
  // ASSERT form would not compile in a function that returns a value.
  EXPECT_TRUE(file->read(text.data(), file->getSize()));
  close(file);
  return text;
}

using MountOrderTest = kavrion::testing::FolderFixture;

TEST_F(MountOrderTest, TheLastMountedAnswersFirst) {
  writeFile("program/interface/x.tai", "loose");
  writeFile("program/only_loose.txt", "loose");
  writeFile("package/interface/x.tai", "package");
  writeFile("package/only_package.txt", "package");
  StorageProvider program(String(path("program").c_str()));
  StorageProvider package(String(path("package").c_str()));
  ASSERT_TRUE(addProvider(&program));
  ASSERT_TRUE(addProvider(&package));
  ASSERT_TRUE(addProvider(&program));  // already there: nothing changes
  ASSERT_EQ(getProviderCount(), 2u);

  struct MountCase {
    bool packageMounted;
    const char* name;
    const char* text;
  };
  // The order of the rows matters: the package is not added again once removed, so the mounted
  // rows come first. "interface/x.tai" exists in both folders and shows which one answers.
  const MountCase cases[] = {
      {true, "interface/x.tai", "package"}, {true, "only_loose.txt", "loose"},
      {true, "only_package.txt", "package"}, {true, "interface/y.tai", "<none>"},
      {false, "interface/x.tai", "loose"},  {false, "only_package.txt", "<none>"},
      {false, "only_loose.txt", "loose"},
  };
  for (const MountCase& c : cases) {
    // Runs for each unmounted row, so the later ones remove a provider that is already gone.
    if (!c.packageMounted) removeProvider(&package);
    EXPECT_EQ(openText(c.name), c.text) << c.name << (c.packageMounted ? " mounted" : " unmounted");
    EXPECT_EQ(exists(c.name), std::string(c.text) != "<none>") << c.name;
  }
  // The registry must be emptied before the two providers on this stack go out of scope.
  shutdown();
  EXPECT_EQ(getProviderCount(), 0u);
}

}  // namespace
}  // namespace kavrion::filesystem
