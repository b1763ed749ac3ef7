// Packages written by tools/hpkg, read by the engine: the round trip against the
// loose tree they were packed from, and the mount order over the program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "support/PackageTestSupport.h"

namespace kavrion::filesystem {
namespace {

using test::fixturePath;
using test::readLoose;
using test::readRest;

// Checks that archives made by the packer give back the bytes of the loose tree, and that mounted
// providers answer in the right order. PackageRoundTrip opens one archive, takes the names to
// visit from the packer's listing and compares the files with their loose copies: whole, in
// pieces, after seeks and from four threads. PackageMountOrder puts a folder and two packages that
// share a name into the global registry in different orders. The registry hands out pointers to
// the fixtures' own providers, so these have to be removed before the fixture is destroyed.
struct Listed {
  std::string method;
  uint32_t contentSize;
  std::string name;
};

// The packer's own listing of the archive, as the fixture step saved it.
std::vector<Listed> readListing() {
  std::vector<Listed> rows;
  std::ifstream in(fixturePath("tree.list"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Listed row;
    uint32_t storedSize;
    // A row is method, content size, stored size and name. The stored size is read just to get
    // past it; ws skips the gap and getline takes the rest of the line, so a name may contain
    // spaces.
    fields >> row.method >> row.contentSize >> storedSize >> std::ws;
    std::getline(fields, row.name);
    rows.push_back(row);
  }
  return rows;
}

class PackageRoundTrip : public ::testing::Test {
 protected:
  PackageRoundTrip() : package_(fixturePath("tree.hpkg").c_str()), listing_(readListing()) {}

  std::string loose(const std::string& name) {
    std::string content;
    EXPECT_TRUE(readLoose(fixturePath("tree/" + name), content)) << name;
    return content;
  }

  PackageProvider package_;
  std::vector<Listed> listing_;
};

TEST_F(PackageRoundTrip, IndexHoldsExactlyTheListedNamesOfBothMethods) {
  std::set<std::string> listed, methods, indexed;
  for (const Listed& row : listing_) {
    listed.insert(row.name);
    methods.insert(row.method);
  }
  for (const String* name = package_.firstName(); name; name = package_.nextName(name->c_str())) {
    // insert reports false for a name already seen, so a name visited twice fails here; comparing
    // the sets afterwards would hide it.
    EXPECT_TRUE(indexed.insert(name->c_str()).second) << name->c_str();
  }
  EXPECT_EQ(indexed, listed);
  // Also catches an empty or one-sided listing, with which the loops over listing_ in the other
  // tests would prove little or nothing.
  EXPECT_EQ(methods, (std::set<std::string>{"stored", "zlib"}));
}

TEST_F(PackageRoundTrip, EveryFileReadsBackWholeThroughTheRegistry) {
  // From here open, exists and close go through the registry instead of straight to the package.
  ASSERT_TRUE(addProvider(&package_));
  for (const Listed& row : listing_) {
    SCOPED_TRACE(row.name);
    std::string expected = loose(row.name);
    EXPECT_TRUE(exists(row.name.c_str()));
    File* file = open(row.name.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getProvider(), &package_);
    EXPECT_EQ(file->getSize(), expected.size());
    EXPECT_EQ(file->getSize(), row.contentSize);
    std::string content;
    EXPECT_TRUE(readRest(*file, content));
    // Compared as a bool, so a mismatch does not print two whole files.
    EXPECT_TRUE(content == expected);
    char extra;
    // The content has been read to its end, so a single further byte must be refused.
    EXPECT_FALSE(file->read(&extra, 1));
    EXPECT_FALSE(file->write("x", 1));
    close(file);
  }
  // package_ dies with the fixture, so it must not stay registered for the next test.
  EXPECT_TRUE(removeProvider(&package_));
}

// Chunked reads, then random seeks with reads of random length, each compared
// with the same bytes of the loose file.
TEST_F(PackageRoundTrip, PiecesAndSeeksMatchTheLooseFile) {
  // A fixed seed repeats the same offsets and lengths on each run, so a failure can be reproduced.
  std::mt19937 random(1218);
  for (const Listed& row : listing_) {
    SCOPED_TRACE(row.name);
    std::string expected = loose(row.name);
    uint32_t size = uint32_t(expected.size());
    File* file = package_.open(row.name.c_str());
    ASSERT_NE(file, nullptr);
    // Sizes from single bytes to just above 64 KiB, none of which has to divide the file size.
    for (uint32_t chunk : {1u, 7u, 4096u, 65537u}) {
      // Goes back from the end that the previous chunk size reached, so rewinding is tested as
      // well.
      ASSERT_TRUE(file->seek(0));
      std::string piece(chunk, '\0');
      for (uint32_t at = 0; at < size; at += chunk) {
        // The last piece is cut to what is left, because a read past the end fails instead of
        // coming back short. Size 10 with chunk 7 reads 7, then 3.
        uint32_t n = std::min(chunk, size - at);
        ASSERT_TRUE(file->read(&piece[0], n));
        ASSERT_EQ(piece.compare(0, n, expected, at, n), 0) << "chunk " << chunk << " at " << at;
      }
      EXPECT_EQ(file->getPosition(), size);
    }
    for (int i = 0; i < 50; ++i) {
      // The + 1 makes the end itself a possible target; there the length below becomes random() %
      // 1, which is 0.
      uint32_t at = random() % (size + 1);
      uint32_t n = random() % (size - at + 1);
      std::string piece(n, '\0');
      ASSERT_TRUE(file->seek(at));
      // An empty read must succeed even with a null buffer.
      ASSERT_TRUE(file->read(n ? &piece[0] : nullptr, n));
      ASSERT_EQ(piece, expected.substr(at, n)) << "at " << at;
      EXPECT_EQ(file->getPosition(), at + n);
    }
    char byte;
    EXPECT_TRUE(file->seek(size));
    EXPECT_TRUE(file->read(&byte, 0));
    EXPECT_FALSE(file->read(&byte, 1));
    EXPECT_EQ(file->getPosition(), size);
    // Seeking to the end is allowed, one past it is not, and the refused seek leaves the position
    // where it was.
    EXPECT_FALSE(file->seek(size + 1));
    EXPECT_EQ(file->getPosition(), size);
    package_.close(file);
  }
}

// A whole read from the start is served without the file's own buffer; pieces
// before, between and after such reads must still see the same bytes.
TEST_F(PackageRoundTrip, WholeReadsAndPiecesMixInEitherOrder) {
  enum Step { Whole, FirstHalf, Rest, Rewind };
  const std::vector<std::vector<Step>> orders = {
      {Whole, Rewind, Whole},
      {FirstHalf, Rest, Rewind, Whole},
      {Whole, Rewind, FirstHalf, Rest},
      {FirstHalf, Rewind, Whole},
  };
  for (const Listed& row : listing_) {
    std::string expected = loose(row.name);
    // For an odd size the second half is the longer one: size 5 gives 2 and 3. Size 1 gives 0 and
    // 1, so FirstHalf also covers an empty read.
    const uint32_t size = uint32_t(expected.size()), half = size / 2;
    for (size_t o = 0; o < orders.size(); ++o) {
      SCOPED_TRACE(row.name + ", order " + std::to_string(o));
      File* file = package_.open(row.name.c_str());
      ASSERT_NE(file, nullptr);
      for (Step step : orders[o]) {
        if (step == Rewind) {
          ASSERT_TRUE(file->seek(0));
          continue;
        }
        const uint32_t at = step == Rest ? half : 0;
        const uint32_t n = step == Whole ? size : step == FirstHalf ? half : size - half;
        // The orders are written so that the steps before leave the position where this one
        // starts; a read that served the right bytes but forgot to advance fails here.
        ASSERT_EQ(file->getPosition(), at);
        std::string piece(n, '\0');
        ASSERT_TRUE(file->read(n ? &piece[0] : nullptr, n));
        EXPECT_EQ(piece, expected.substr(at, n));
      }
      package_.close(file);
    }
  }
}

// Stored files of one archive read from several threads at once share the one
// archive handle: each seek-and-read pair must stay whole under the archive's lock.
TEST_F(PackageRoundTrip, StoredFilesReadInParallelShareTheArchiveSafely) {
  const char* const names[] = {"large/random.bin", "random.bin", "text/short.txt", "one.bin"};
  std::atomic<int> mismatches{0};
  std::vector<std::thread> readers;
  for (uint32_t t = 0; t < 4; ++t) {
    // The loose copy is read and the file opened on the main thread; the reader gets its own copy
    // of the expected bytes and its own File.
    std::string expected = loose(names[t]);
    File* file = package_.open(names[t]);
    ASSERT_NE(file, nullptr);
    readers.emplace_back([file, expected, t, &mismatches] {
      std::mt19937 random(t);
      uint32_t size = uint32_t(expected.size());
      std::string piece;
      for (int i = 0; i < 3000; ++i) {
        uint32_t at = random() % (size + 1);
        // At most 4095 bytes, cut to what is left after the offset, so no read here may fail.
        uint32_t n = std::min<uint32_t>(random() % 4096, size - at);
        piece.assign(n, '\0');
        if (!file->seek(at) || !file->read(n ? &piece[0] : nullptr, n) ||
            piece.compare(0, n, expected, at, n) != 0) {
          // Threads just count; the one assertion on the result runs on the main thread after the
          // joins.
          ++mismatches;
        }
      }
      // Closing happens on the reader thread too, possibly while other threads still read from the
      // archive.
      file->getProvider()->close(file);
    });
  }
  // The joins come before the counter is read and before the fixture destroys the package the
  // readers use.
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(mismatches.load(), 0);
}

// The program folder and two packages that all hold "interface/x.tai".
class PackageMountOrder : public ::testing::Test {
 protected:
  PackageMountOrder()
      : folder_(fixturePath("program").c_str()),
        first_(fixturePath("over.hpkg").c_str()),
        second_(fixturePath("over2.hpkg").c_str()) {}
  // Runs before the member providers are destroyed, also when an assertion ended the test early,
  // so the registry keeps no pointer to them.
  ~PackageMountOrder() override {
    while (getProviderCount() > 0) removeProvider(getProvider(getProviderCount() - 1));
  }

  // The cast gives both branches the common type Provider*; a key other than f or 1 means second_.
  Provider* byKey(char key) {
    return key == 'f' ? static_cast<Provider*>(&folder_) : key == '1' ? &first_ : &second_;
  }

  // What open of the name reads, or "(null)".
  static std::string openText(const char* name) {
    File* file = open(name);
    if (!file) return "(null)";
    std::string content;
    EXPECT_TRUE(readRest(*file, content));
    close(file);
    return content;
  }

  StorageProvider folder_;
  PackageProvider first_;
  PackageProvider second_;
};

TEST_F(PackageMountOrder, LastMountedAnswersFirst) {
  struct Case {
    const char* mounts;  // f: program folder, 1: over.hpkg, 2: over2.hpkg, in adding order
    const char* name;
    std::string expected;
  };
  std::string packageOnly;
  // 20 times 13 characters, 260 bytes in all.
  for (int i = 0; i < 20; ++i) packageOnly += "only package ";
  const Case cases[] = {
      {"f", "interface/x.tai", "loose"},
      {"f1", "interface/x.tai", "first package"},
      {"1f", "interface/x.tai", "loose"},
      {"f12", "interface/x.tai", "second package"},
      {"f21", "interface/x.tai", "first package"},
      {"f12", "loose_only.txt", "only loose"},
      {"f12", "package_only.txt", packageOnly},
      {"2", "loose_only.txt", "(null)"},
      {"f1", "Interface/x.tai", "(null)"},
      {"f1", "interface\\x.tai", "(null)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mounts) + " " + c.name);
    // Adds from left to right, so the last letter answers first: "f12" gives the second package
    // and "f21" the first. The registry is emptied again after each case.
    for (const char* key = c.mounts; *key; ++key) ASSERT_TRUE(addProvider(byKey(*key)));
    EXPECT_EQ(openText(c.name), c.expected);
    // open and exists walk the registry separately and have to agree on whether the name is there.
    EXPECT_EQ(exists(c.name), c.expected != "(null)");
    while (getProviderCount() > 0) removeProvider(getProvider(getProviderCount() - 1));
  }
}

TEST_F(PackageMountOrder, UnmountingBringsTheLooseFileBack) {
  ASSERT_TRUE(addProvider(&folder_));
  ASSERT_TRUE(addProvider(&first_));
  EXPECT_EQ(openText("interface/x.tai"), "first package");
  ASSERT_TRUE(removeProvider(&first_));
  EXPECT_EQ(openText("interface/x.tai"), "loose");
  EXPECT_TRUE(exists("interface/x.tai"));
  EXPECT_FALSE(exists("package_only.txt"));
  // A removed provider can be added again and still knows its names, so unmounting must not clear
  // its index.
  ASSERT_TRUE(addProvider(&first_));
  EXPECT_EQ(openText("interface/x.tai"), "first package");
  EXPECT_TRUE(exists("package_only.txt"));
}

TEST_F(PackageMountOrder, FileRemembersTheProviderThatOpenedIt) {
  ASSERT_TRUE(addProvider(&folder_));
  ASSERT_TRUE(addProvider(&first_));
  File* file = open("interface/x.tai");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getProvider(), &first_);
  close(file);
  // The folder answers although the package is mounted above it, so the file must name the
  // provider that opened it, not the last one added.
  file = open("loose_only.txt");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getProvider(), &folder_);
  close(file);
}

}  // namespace
}  // namespace kavrion::filesystem
