// The os file primitives under the storage files and folder providers: what
// opens, what is refused, what a folder listing reports, and the clock.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>  // mkfifo
#endif

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "kavrion/os/Clock.h"
#include "kavrion/os/FileHandle.h"
#include "kavrion/os/FolderScan.h"
#include "support/FolderFixture.h"

namespace kavrion::os {
namespace {

using OsFilesTest = kavrion::testing::FolderFixture;

// The rows pair an access and a creation rule with whether the open must succeed. CreateNew is
// refused for old.bin, which exists, and accepted for new.bin, which does not. Each row has its
// own handle, so one result cannot affect the next.
TEST_F(OsFilesTest, CreationRulesAndRefusals) {
  writeFile("old.bin", "0123");
  writeFile("sub/x.txt", "x");
  struct OpenCase {
    const char* name;
    uint32_t access;
    FileCreation creation;
    bool opens;
  };
  const OpenCase cases[] = {
      {"old.bin", kFileRead, FileCreation::OpenExisting, true},
      {"missing.bin", kFileRead, FileCreation::OpenExisting, false},
      {"old.bin", kFileWrite, FileCreation::CreateNew, false},
      {"new.bin", kFileRead | kFileWrite, FileCreation::CreateNew, true},
      {"sub", kFileRead, FileCreation::OpenExisting, false},  // a folder is no file
      {"sub/", kFileWrite, FileCreation::CreateAlways, false},
  };
  for (const OpenCase& c : cases) {
    FileHandle file;
    EXPECT_EQ(file.open(path(c.name).c_str(), c.access, c.creation), c.opens) << c.name;
    EXPECT_EQ(file.isOpen(), c.opens) << c.name;
    if (c.opens) {
      // A handle that is already open refuses another open. The first row shows that this same
      // path, access and rule succeed on a closed handle, so only the handle's state can be the
      // reason.
      EXPECT_FALSE(file.open(path("old.bin").c_str(), kFileRead, FileCreation::OpenExisting))
          << "a second open on " << c.name;
    }
  }
  FileHandle none;
  EXPECT_FALSE(none.open(nullptr, kFileRead, FileCreation::OpenExisting));
  // CreateAlways needs no existing file, so the length of the name decides here: common file
  // systems allow 255 characters in one path component.
  EXPECT_FALSE(none.open(path(std::string(300, 'n')).c_str(), kFileWrite,
                         FileCreation::CreateAlways));
}

TEST_F(OsFilesTest, WritesReadsSeeksAndSizes) {
  FileHandle file;
  ASSERT_TRUE(file.open(path("f.bin").c_str(), kFileRead | kFileWrite, FileCreation::CreateAlways));
  uint32_t done = 0;
  ASSERT_TRUE(file.write("abcdef", 6, done));
  EXPECT_EQ(done, 6u);
  uint64_t size = 0;
  ASSERT_TRUE(file.getSize(size));
  EXPECT_EQ(size, 6u);
  // The offset counts from the start of the file. After the six bytes written, seek(2) leaves
  // four, so the request for eight returns "cdef".
  ASSERT_TRUE(file.seek(2));
  char buffer[8] = {};
  ASSERT_TRUE(file.read(buffer, 8, done));  // fewer bytes only at the end
  EXPECT_EQ(std::string(buffer, done), "cdef");
  file.close();
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(readFile("f.bin"), "abcdef");
}

#ifndef _WIN32
// Opening a pipe for reading normally blocks until something opens it for writing. Nothing does so
// here, so a regression would hang this test instead of failing it.
TEST_F(OsFilesTest, APipeIsRefusedWithoutWaitingForAWriter) {
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
  FileHandle file;
  EXPECT_FALSE(file.open(path("pipe").c_str(), kFileRead, FileCreation::OpenExisting));
  FolderScan scan;
  ASSERT_TRUE(scan.open((folder_ + "/").c_str()));
  FolderEntry entry;
  while (scan.next(entry)) EXPECT_STRNE(entry.name.c_str(), "pipe");
}
#endif

TEST_F(OsFilesTest, ListingReportsFoldersAndHiddenNames) {
  writeFile("a.txt", "a");
  writeFile("sub/b.txt", "b");
  writeFile(".dot", "x");  // hidden on the native build and under Wine
  std::map<std::string, uint32_t> seen;
  FolderScan scan;
  ASSERT_TRUE(scan.open((folder_ + "/").c_str()));
  FolderEntry entry;
  while (scan.next(entry)) seen[entry.name.c_str()] = entry.attributes;
  seen.erase(".");
  seen.erase("..");
  // The map ignores the order of the listing. b.txt is not expected, because a scan reports the
  // folder sub but does not enter it.
  const std::map<std::string, uint32_t> expected = {
      {"a.txt", 0u}, {"sub", uint32_t(kPathFolder)}, {".dot", uint32_t(kPathHidden)}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(scan.next(entry));
  FolderScan missing;
  EXPECT_FALSE(missing.open(path("none/").c_str()));

  uint32_t attributes = 0;
  ASSERT_TRUE(getPathAttributes(path("sub").c_str(), attributes));
  EXPECT_EQ(attributes, uint32_t(kPathFolder));
  EXPECT_FALSE(getPathAttributes(path("none").c_str(), attributes));
  String absolute;
  EXPECT_TRUE(getAbsolutePath(path("sub").c_str(), absolute));
  EXPECT_FALSE(getAbsolutePath("", absolute));
}

TEST(OsClockTest, CountsMilliseconds) {
  uint32_t start = getTimeMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 it gives 32.
  uint32_t elapsed = getTimeMs() - start;
  // The lower bound leaves 10 ms for a coarse clock. The upper one tolerates a busy machine, yet a
  // clock counting microseconds would give about 30000 and fail.
  EXPECT_GE(elapsed, 20u);
  EXPECT_LT(elapsed, 10000u);
}

}  // namespace
}  // namespace kavrion::os
