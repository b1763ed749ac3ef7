// Hand-made archives, most of them broken: the provider never crashes or hangs,
// indexes only what it can serve, and gives false or null with a diagnostic.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "support/PackageTestSupport.h"

namespace kavrion::filesystem {
namespace {

using test::archive;
using test::entry;
using test::readRest;
using test::storedEntry;
using test::writeLoose;

// Builds small archives in memory, writes them to disk and mounts them with a PackageProvider, to
// pin down what the provider indexes, reports and reads when the bytes are wrong. One table drives
// most of it: a row gives the archive bytes, the expected index size and state, and the names to
// probe. The log hook collects diagnostics in the shared g_log, which has to be emptied before a
// step whose messages are to be judged. Two further tests cover an archive that is not there and
// the bounds of reads in stored entries.
std::vector<std::string> g_log;
void keepLine(const char* line) { g_log.push_back(line); }

// 60 times 18 characters make 1080 bytes, repetitive enough that the deflated form is far shorter
// than the text.
std::string text() {
  std::string out;
  for (int i = 0; i < 60; ++i) out += "compressible text ";
  return out;
}

std::string deflated(const std::string& content) {
  // compressBound gives the largest size the output can need; compress2 then replaces size with
  // the number of bytes written, and the string is cut to that.
  uLongf size = compressBound(uLong(content.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&out[0]), &size,
                      reinterpret_cast<const Bytef*>(content.data()), uLong(content.size()), 9),
            Z_OK);
  out.resize(size);
  return out;
}

// Spares the two header bytes and the four checksum bytes at the end and changes every third byte
// between them, so the stream still starts like zlib and fails further in. The stream needs at
// least four bytes, because the subtraction is unsigned.
std::string damaged(std::string stream) {
  for (size_t i = 2; i < stream.size() - 4; i += 3) stream[i] = char(stream[i] ^ 0x5A);
  return stream;
}

constexpr uint64_t k4G = uint64_t(1) << 32;
constexpr uint64_t kMax64 = ~uint64_t(0);
// Marks a failed open or read in the expected contents, which keeps it apart from an entry that
// reads as an empty string.
const char* const kNull = "(null)";
constexpr PackageState kWhole = PackageState::Whole;
constexpr PackageState kDamaged = PackageState::Damaged;

struct Probe {
  const char* name;
  // True together with a content of kNull means an entry that is listed in the index but cannot be
  // read.
  bool exists;
  std::string content;  // what open reads, or kNull
};

struct Case {
  const char* label;
  std::string bytes;
  uint32_t names;  // index size
  // Judged right after mounting, so a fault inside a zlib stream can leave it Whole.
  PackageState state;
  std::vector<Probe> probes;
};

// Sizes are cut to 32 bits before they are judged: 2^32 + 3 counts as 3 and is valid for three
// stored bytes, while 2^64 - 1 counts as 2^32 - 1. For a zlib entry that is far above 1032 times
// the stored size, the most deflate can expand to, so the entry is dropped.
std::vector<Case> cases() {
  const std::string t = text();
  const std::string z = deflated(t);
  const std::string a = storedEntry("a", "A");
  const std::string b = storedEntry("b", "bee");
  const uint64_t tn = t.size(), zn = z.size();
  const std::string zEntry = entry(1, tn, zn, "z", z);
  // Bytes 17 to 20 of the entry are overwritten with E8 03 00 00, little-endian 1000, as the name
  // length, although two bytes of name follow.
  const std::string longName = entry(0, 0, 0, "bc", "").replace(17, 4, "\xE8\3\0\0", 4);
  // A dropped entry does not end the scan while its stored size still leads to the next one: after
  // s with content size 4 and stored size 3, b is found. With stored size 2^32 - 1 the next entry
  // would lie past the end, so b is lost, but s stays because its one content byte is there. A
  // zlib stream that fits the archive but does not inflate to its content size leaves the state
  // Whole and fails when it is read.
  return {
      {"a whole archive", archive(2, {a, zEntry}), 2, kWhole, {{"a", true, "A"}, {"z", true, t}}},
      {"shorter than the header", "hpk", 0, kDamaged, {{"a", false, kNull}}},
      {"magic without a count", "hpkg\1\0\0", 0, kDamaged, {}},
      {"wrong magic", "hpkx" + archive(1, {a}).substr(4), 0, kDamaged, {{"a", false, kNull}}},
      {"zero entries", archive(0, {}), 0, kWhole, {}},
      {"count beyond the entries", archive(3, {a, zEntry}), 2, kDamaged,
       {{"a", true, "A"}, {"z", true, t}}},
      {"count near 2^64", archive(kMax64, {a}), 1, kDamaged, {{"a", true, "A"}}},
      {"header cut short", archive(2, {a, std::string("\0\1\0", 3)}), 1, kDamaged,
       {{"a", true, "A"}}},
      {"name passing the end", archive(2, {a, longName}), 1, kDamaged, {{"a", true, "A"}}},
      {"name with a back-slash", archive(1, {storedEntry("dir\\x.txt", "X")}), 1, kWhole,
       {{"dir/x.txt", true, "X"}, {"dir\\x.txt", false, kNull}}},
      {"unknown method", archive(2, {entry(2, 1, 1, "m", "M"), b}), 2, kDamaged,
       {{"m", true, kNull}, {"b", true, "bee"}}},
      {"truncated zlib stream", archive(1, {entry(1, tn, zn - 5, "z", z.substr(0, zn - 5))}), 1,
       kWhole, {{"z", true, kNull}}},
      {"zlib stream passing the archive end", archive(1, {zEntry}).substr(0, 7 + zEntry.size()),
       1, kDamaged, {{"z", true, kNull}}},
      {"damaged zlib stream", archive(1, {entry(1, tn, zn, "z", damaged(z))}), 1, kWhole,
       {{"z", true, kNull}}},
      {"zlib stream longer than its content size", archive(1, {entry(1, tn - 1, zn, "z", z)}), 1,
       kWhole, {{"z", true, kNull}}},
      {"zlib stream shorter than its content size", archive(1, {entry(1, tn + 1, zn, "z", z)}), 1,
       kWhole, {{"z", true, kNull}}},
      {"zlib entry without a stream", archive(1, {entry(1, 0, 0, "z", "")}), 1, kWhole,
       {{"z", true, kNull}}},
      {"zlib content above 1032 times stored", archive(2, {entry(1, 1032 * zn + 1, zn, "z", z), b}),
       1, kDamaged, {{"z", false, kNull}, {"b", true, "bee"}}},
      {"stored content above the stored size", archive(2, {entry(0, 4, 3, "s", "abc"), b}), 1,
       kDamaged, {{"s", false, kNull}, {"b", true, "bee"}}},
      {"content size 2^32 - 1", archive(2, {entry(0, k4G - 1, 3, "s", "abc"), b}), 1, kDamaged,
       {{"s", false, kNull}, {"b", true, "bee"}}},
      // Only the low 32 bits of a size count.
      {"content size 2^32 + 3", archive(2, {entry(0, k4G + 3, 3, "s", "abc"), b}), 2, kWhole,
       {{"s", true, "abc"}, {"b", true, "bee"}}},
      {"content size near 2^64", archive(2, {entry(1, kMax64, zn, "z", z), b}), 1, kDamaged,
       {{"z", false, kNull}, {"b", true, "bee"}}},
      {"stored size 2^32 + 1", archive(2, {entry(0, 1, k4G + 1, "s", "X"), b}), 2, kWhole,
       {{"s", true, "X"}, {"b", true, "bee"}}},
      {"stored size 2^32 - 1", archive(2, {entry(0, 1, k4G - 1, "s", "X"), b}), 1, kDamaged,
       {{"s", true, "X"}, {"b", false, kNull}}},
      {"stored size near 2^64", archive(2, {entry(0, 1, kMax64, "s", "X"), b}), 1, kDamaged,
       {{"s", true, "X"}, {"b", false, kNull}}},
      {"duplicate names", archive(3, {storedEntry("d", "first"), storedEntry("d", "second"), b}),
       2, kDamaged, {{"d", true, "first"}, {"b", true, "bee"}}},
      {"entry without a name", archive(2, {storedEntry("", "nameless"), b}), 1, kDamaged,
       {{"b", true, "bee"}}},
      {"empty stored entry", archive(1, {storedEntry("e", "")}), 1, kWhole, {{"e", true, ""}}},
      {"bytes after the last entry", archive(1, {a}) + "xyz", 1, kDamaged, {{"a", true, "A"}}},
      {"count below the entries", archive(1, {a, b}), 1, kDamaged,
       {{"a", true, "A"}, {"b", false, kNull}}},
      {"stored content below the stored size", archive(2, {entry(0, 2, 3, "c", "xyz"), b}), 2,
       kDamaged, {{"c", true, "xy"}, {"b", true, "bee"}}},
      // Cut inside the last entry's stored bytes, as a download that stopped early.
      {"last stored entry cut short", archive(2, {b, storedEntry("s", "abcdef")}).substr(0, 62),
       1, kDamaged, {{"b", true, "bee"}, {"s", false, kNull}}},
      {"last zlib entry cut short", archive(2, {b, zEntry}).substr(0, 32 + zEntry.size()), 2,
       kDamaged, {{"b", true, "bee"}, {"z", true, kNull}}},
  };
}

// Walks the index by handing back the name just received; null ends the walk.
uint32_t countNames(const Provider& provider) {
  uint32_t n = 0;
  for (const String* name = provider.firstName(); name; name = provider.nextName(name->c_str())) {
    ++n;
  }
  return n;
}

// What open of the name reads, or kNull when it does not open or its read fails;
// either must come with a diagnostic.
std::string openText(PackageProvider& provider, const char* name) {
  // Drops the mount messages, so that a diagnostic found below comes from this open or read.
  g_log.clear();
  File* file = provider.open(name);
  std::string content;
  // A null file gives false without a read, so both kinds of failure take the same way out.
  bool read = file && readRest(*file, content);
  if (file) provider.close(file);
  if (!read) {
    // A name outside the index may fail without a message; a listed one owes a reason.
    if (provider.exists(name)) {
      EXPECT_FALSE(g_log.empty()) << "no diagnostic for " << name;
    }
    return kNull;
  }
  return content;
}

TEST(PackageMalformed, TableGivesFalseOrNullAndKeepsWhatItCanServe) {
  setLogHook(keepLine);
  int index = 0;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.label);
    std::string path = "malformed_" + std::to_string(index++) + ".hpkg";
    ASSERT_TRUE(writeLoose(path, c.bytes));
    // Emptied right before mounting, because the check on g_log below is about the constructor's
    // messages.
    g_log.clear();
    PackageProvider provider(path.c_str());
    EXPECT_EQ(provider.getState(), c.state);
    // A damaged archive says why; a whole one mounts quietly.
    EXPECT_EQ(g_log.empty(), c.state == kWhole);
    EXPECT_EQ(countNames(provider), c.names);
    for (const Probe& probe : c.probes) {
      SCOPED_TRACE(probe.name);
      EXPECT_EQ(provider.exists(probe.name), probe.exists);
      EXPECT_EQ(openText(provider, probe.name), probe.content);
    }
  }
  setLogHook(nullptr);
}

TEST(PackageMalformed, ArchiveThatCannotBeOpenedHasAnEmptyIndex) {
  setLogHook(keepLine);
  g_log.clear();
  PackageProvider provider("no_such_archive.hpkg");
  // An archive that cannot be opened has a state of its own, apart from Damaged.
  EXPECT_EQ(provider.getState(), PackageState::Missing);
  EXPECT_EQ(provider.firstName(), nullptr);
  EXPECT_FALSE(g_log.empty());
  setLogHook(nullptr);
}

// The next entry's bytes follow directly: a stored entry's reads must stop at its
// own content, also when its stored size says there is more.
TEST(PackageMalformed, StoredReadsAndSeeksStopAtTheContentEnd) {
  ASSERT_TRUE(writeLoose("bounded.hpkg",
                         archive(3, {storedEntry("a", "abc"), entry(0, 2, 3, "c", "xyz"),
                                     storedEntry("b", "NEXT")})));
  PackageProvider provider("bounded.hpkg");
  File* file = provider.open("a");
  ASSERT_NE(file, nullptr);
  char bytes[8] = {};
  // Four bytes are asked of three: the read fails as a whole and leaves the position at 0, where a
  // short read would have moved it.
  EXPECT_FALSE(file->read(bytes, 4));
  EXPECT_EQ(file->getPosition(), 0u);
  EXPECT_TRUE(file->seek(1));
  EXPECT_TRUE(file->read(bytes, 2));
  EXPECT_EQ(std::string(bytes, 2), "bc");
  // The seek to 1 and the two bytes read put the position at 3, the content end, so one more byte
  // is refused.
  EXPECT_FALSE(file->read(bytes, 1));
  EXPECT_FALSE(file->seek(4));
  EXPECT_EQ(file->getPosition(), 3u);
  EXPECT_FALSE(file->read(nullptr, 1));
  provider.close(file);

  file = provider.open("c");
  ASSERT_NE(file, nullptr);
  // Entry c has content size 2 and stored size 3: the file ends after "xy" and the stored "z" is
  // out of reach.
  EXPECT_EQ(file->getSize(), 2u);
  EXPECT_FALSE(file->read(bytes, 3));
  // Getting "xy" from the start shows that the refused read did not move the position.
  EXPECT_TRUE(file->read(bytes, 2));
  EXPECT_EQ(std::string(bytes, 2), "xy");
  provider.close(file);
}

}  // namespace
}  // namespace kavrion::filesystem
