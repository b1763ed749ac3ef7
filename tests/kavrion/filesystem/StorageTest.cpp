// Folder providers and storage files on the real disk.
#ifdef _WIN32
#include <windows.h>  // SetFileAttributesW, GetFileAttributesW
#endif

#include <set>
#include <string>

#include "kavrion/core/Limits.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "support/FolderFixture.h"

namespace kavrion::filesystem {
namespace {

using Folder = kavrion::testing::FolderFixture;

// Runs StorageProvider and StorageFile against real folders made by the fixture. The folder tests
// compare the index with the files written, and check that lookups go by the indexed name alone,
// with no help from the operating system's path rules. The file tests cover positions, bounds and
// what each open mode does to an existing or an absent file. Files from a provider are closed
// through it; those from openStorageFile belong to the caller.
std::set<std::string> indexedNames(const Provider& provider) {
  std::set<std::string> names;
  for (const String* name = provider.firstName(); name; name = provider.nextName(name->c_str())) {
    names.insert(name->c_str());
  }
  return names;
}

// Sets the hidden attribute; false where the file system has none.
bool hide(const std::string& path) {
#ifdef _WIN32
  // Widens byte by byte, which is right for ASCII paths only.
  std::wstring wide(path.begin(), path.end());
  // Adds the flag to the attributes already set instead of replacing them.
  SetFileAttributesW(wide.c_str(), GetFileAttributesW(wide.c_str()) | FILE_ATTRIBUTE_HIDDEN);
  // Reads the attribute back, so the answer is what the file system kept, not what was asked for.
  return GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN;
#else
  (void)path;
  // The caller then expects the entry to be indexed.
  return false;
#endif
}

std::string readAll(File* file) {
  std::string text(file->getSize(), '\0');
  EXPECT_TRUE(file->read(text.data(), file->getSize()));
  return text;
}

using FolderIndexTest = Folder;

TEST_F(FolderIndexTest, IndexesCaseSensitiveSlashNamesAndSkipsHiddenAndToolFolders) {
  writeFile("Data/A.png", "png");
  writeFile("Data/Sub/b.txt", "b");
  // The explicit length keeps the leading zero byte, at which a plain literal would end.
  writeFile("top.bin", std::string("\0\1\2", 3));
  // UTF-8 bytes in the name; the index has to return them unchanged, and open has to accept them.
  writeFile("Data/gr\xC3\xBC\xC3\x9F.txt", "utf8");
  // Names that start with a dot are skipped, files as well as folders, together with what the
  // folders contain.
  writeFile(".svn/entries", "x");
  writeFile(".cvs/entries", "x");
  writeFile(".dotfolder/inside.txt", "x");
  writeFile(".dotfile", "x");
  writeFile("flagged/inside.txt", "x");
  writeFile("flagged.txt", "x");
  std::set<std::string> expected = {"Data/A.png", "Data/Sub/b.txt", "top.bin",
                                    "Data/gr\xC3\xBC\xC3\x9F.txt"};
  // A file system without DOS attributes keeps the flagged entries visible.
  if (!hide(path("flagged"))) expected.insert("flagged/inside.txt");
  if (!hide(path("flagged.txt"))) expected.insert("flagged.txt");

  StorageProvider provider(String(folder_.c_str()));
  EXPECT_EQ(indexedNames(provider), expected);

  String root(folder_.c_str());
  // The provider reports its root with forward slashes and one at the end, so the expected value
  // is built the same way.
  root.append("/");
  fixSlashes(root);
  EXPECT_STREQ(provider.getRoot().c_str(), root.c_str());

  EXPECT_TRUE(provider.exists("Data/A.png"));
  // The operating system could resolve some of these to the real file, but a name must match the
  // indexed spelling exactly.
  for (const char* name : {"data/a.png", "Data\\A.png", "DATA/A.PNG", "./Data/A.png", "/Data/A.png"}) {
    EXPECT_FALSE(provider.exists(name)) << name;
    EXPECT_EQ(provider.open(name), nullptr) << name;
  }
  File* file = provider.open("top.bin");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(readAll(file), std::string("\0\1\2", 3));
  EXPECT_EQ(file->getProvider(), &provider);
  EXPECT_STREQ(file->getName().c_str(), "top.bin");
  // Files opened through the provider are read-only.
  EXPECT_FALSE(file->write("x", 1));
  provider.close(file);
  file = provider.open("Data/gr\xC3\xBC\xC3\x9F.txt");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(readAll(file), "utf8");
  provider.close(file);
}

TEST_F(FolderIndexTest, RelativeRootIsMadeAbsolute) {
  writeFile("r/x.txt", "x");
  // Cuts the binary directory and the separator after it from the front: "/bin/t" under "/bin"
  // becomes "t", then "t/r".
  std::string relative = folder_.substr(std::string(ORVU_TEST_BINARY_DIR).size() + 1) + "/r";
  StorageProvider provider(String(relative.c_str()));  // the tests run in the binary dir
  String root(path("r/").c_str());
  fixSlashes(root);
  EXPECT_STREQ(provider.getRoot().c_str(), root.c_str());
  // Names are relative to the root, so "r/" is not part of them.
  EXPECT_EQ(indexedNames(provider), std::set<std::string>{"x.txt"});
}

TEST_F(FolderIndexTest, AFolderThatCannotBeEnteredGivesAnEmptyIndex) {
  writeFile("plain.txt", "x");
  // An absent folder, a plain file, a relative path that leads nowhere and an empty string must
  // end the same way.
  for (std::string root :
       {path("missing"), path("plain.txt"), std::string("no/such/folder"), std::string()}) {
    StorageProvider provider(String(root.c_str()));
    EXPECT_EQ(provider.firstName(), nullptr) << root;
    EXPECT_TRUE(provider.getRoot().isEmpty()) << root;
    // Never the current directory, which holds this test program.
    EXPECT_EQ(provider.open("kavrion_filesystem_storage_tests.exe"), nullptr);
  }
}

TEST_F(FolderIndexTest, NamesOutsideTheRootAreNotFound) {
  writeFile("outside.txt", "secret");
  writeFile("root/sub/inside.txt", "inside");
  StorageProvider provider(String(path("root").c_str()));
  // Shows that the index is filled; otherwise the refusals below would prove nothing.
  ASSERT_TRUE(provider.exists("sub/inside.txt"));
  // Registered so that the global open is tested with the same names as the provider itself.
  ASSERT_TRUE(addProvider(&provider));
  // On disk "../outside.txt" leads from the root to the real file written above, so a provider
  // that passed names on to the system would open it.
  for (const char* name : {"../outside.txt", "sub/../../outside.txt", "sub/../inside.txt",
                           "sub\\..\\..\\outside.txt", "Z:/outside.txt"}) {
    EXPECT_FALSE(provider.exists(name)) << name;
    EXPECT_EQ(provider.open(name), nullptr) << name;
    EXPECT_EQ(open(name), nullptr) << name;
  }
  // The provider is local, so it has to leave the registry before the test ends.
  removeProvider(&provider);
}

using StorageFileTest = Folder;

TEST_F(StorageFileTest, ReadsAndSeeksStayInsideTheFile) {
  writeFile("ten.bin", "0123456789");
  StorageFile* file = openStorageFile(path("ten.bin").c_str(), StorageMode::Read);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getSize(), 10u);
  // Opened directly by path, so no provider stands behind the file.
  EXPECT_EQ(file->getProvider(), nullptr);
  char buffer[16] = {};
  ASSERT_TRUE(file->read(buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(file->getPosition(), 4u);
  // From position 4 there are 6 bytes left, so 7 are refused and the 6 can still be read
  // afterwards.
  EXPECT_FALSE(file->read(buffer, 7));  // one byte too many: no short read
  EXPECT_EQ(file->getPosition(), 4u);
  ASSERT_TRUE(file->read(buffer, 6));
  EXPECT_EQ(std::string(buffer, 6), "456789");
  EXPECT_TRUE(file->read(buffer, 0));   // nothing at the end is fine
  EXPECT_FALSE(file->read(buffer, 1));
  // 10 is the last valid position in a file of 10 bytes; the refused seek does not move it.
  EXPECT_FALSE(file->seek(11));
  EXPECT_EQ(file->getPosition(), 10u);
  ASSERT_TRUE(file->seek(3));
  ASSERT_TRUE(file->read(buffer, 2));
  EXPECT_EQ(std::string(buffer, 2), "34");
  ASSERT_TRUE(file->seek(10));
  EXPECT_FALSE(file->read(nullptr, 1));
  EXPECT_FALSE(file->write("x", 1));  // opened for reading only
  EXPECT_EQ(file->getSize(), 10u);
  // The global close has to accept a file without a provider.
  close(file);
}

TEST_F(StorageFileTest, ModesOpenCreateTruncateAndAppend) {
  struct ModeCase {
    StorageMode mode;
    bool existing;            // the file holds "0123456789" before the open
    bool opens;
    uint32_t startPosition;
    const char* afterWriting;  // content after writing "ab"; null: writing fails
  };
  // Read is the one mode here that does not create an absent file. Write and ReadWriteNew empty an
  // existing one, ReadWrite keeps it and starts at 0, and the append modes start at its end.
  const ModeCase cases[] = {
      {StorageMode::Read, true, true, 0, nullptr},
      {StorageMode::Read, false, false, 0, nullptr},
      {StorageMode::Write, true, true, 0, "ab"},
      {StorageMode::Write, false, true, 0, "ab"},
      {StorageMode::Append, true, true, 10, "0123456789ab"},
      {StorageMode::Append, false, true, 0, "ab"},
      {StorageMode::ReadWrite, true, true, 0, "ab23456789"},
      {StorageMode::ReadWrite, false, true, 0, "ab"},
      {StorageMode::ReadWriteNew, true, true, 0, "ab"},
      {StorageMode::ReadWriteAppend, true, true, 10, "0123456789ab"},
      {StorageMode::ReadWriteAppend, false, true, 0, "ab"},
  };
  int n = 0;
  for (const ModeCase& c : cases) {
    // A fresh name for each case, so a file that should be absent is not left over from an earlier
    // one.
    std::string name = "mode" + std::to_string(n++) + ".bin";
    if (c.existing) writeFile(name, "0123456789");
    StorageFile* file = openStorageFile(path(name).c_str(), c.mode);
    SCOPED_TRACE(name);
    ASSERT_EQ(file != nullptr, c.opens);
    if (!file) continue;
    EXPECT_EQ(file->getPosition(), c.startPosition);
    bool wrote = file->write("ab", 2);
    EXPECT_EQ(wrote, c.afterWriting != nullptr);
    if (wrote) {
      // ReadWrite overwrites the first two of ten bytes, so the size stays 10; appending makes it
      // 12.
      EXPECT_EQ(file->getSize(), std::string(c.afterWriting).size());
    }
    // Deleting closes the file, so that its content can be read back from disk below.
    delete file;
    if (c.afterWriting) {
      EXPECT_EQ(readFile(name), c.afterWriting);
    }
  }
}

TEST_F(StorageFileTest, AppendingFiveBytesToTenGivesFifteen) {
  writeFile("log.txt", "0123456789");
  StorageFile* file = openStorageFile(path("log.txt").c_str(), StorageMode::Append);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getPosition(), 10u);
  ASSERT_TRUE(file->write("abcde", 5));
  // Size and position both move from 10 to 15 while the file is still open.
  EXPECT_EQ(file->getSize(), 15u);
  EXPECT_EQ(file->getPosition(), 15u);
  delete file;
  EXPECT_EQ(readFile("log.txt"), "0123456789abcde");
}

TEST_F(StorageFileTest, APathBeyondTheLimitIsRefusedNotCut) {
  // The name alone has kMaxPath characters, so with the folder in front the path is over the limit
  // whatever the folder is.
  std::string longName = path(std::string(limits::kMaxPath, 'n'));
  // What a buffer of kMaxPath characters would keep with its terminator. A file of this name would
  // mean the path had been shortened and the wrong file created.
  std::string cut = longName.substr(0, limits::kMaxPath - 1);
  EXPECT_EQ(openStorageFile(longName.c_str(), StorageMode::Write), nullptr);
  EXPECT_FALSE(std::filesystem::exists(cut));
  // An empty or null path is refused with null even in a mode that creates files.
  EXPECT_EQ(openStorageFile("", StorageMode::Write), nullptr);
  EXPECT_EQ(openStorageFile(nullptr, StorageMode::Write), nullptr);
}

}  // namespace
}  // namespace kavrion::filesystem
