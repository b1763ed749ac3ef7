// Fuzz target for ".hpkg" package archives. The bytes are written to a scratch
// file (the provider reads archives from storage), mounted in the provider
// registry, and every listed entry is opened through the registry and read whole,
// then again in pieces of growing length after seeks; both reads must agree. A
// whole archive lists every entry its header counts.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"

namespace kavrion::fuzz {
namespace {

// The archive's header and each entry's header, before any name or data.
constexpr size_t kArchiveHeaderBytes = 12;
constexpr size_t kEntryHeaderBytes = 21;

// One scratch archive per process: libFuzzer's jobs may share a folder.
const std::string& scratchPath() {
  static const std::string path = [] {
    const char* folder = std::getenv("TMPDIR");
    std::string p = std::string(folder && *folder ? folder : "/tmp") + "/orvu_fuzz_" +
                    std::to_string(getpid()) + ".hpkg";
    std::atexit([] { std::remove(scratchPath().c_str()); });
    return p;
  }();
  return path;
}

bool writeScratch(const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen(scratchPath().c_str(), "wb");
  if (!out) return false;
  bool written = std::fwrite(data, 1, size, out) == size;
  return std::fclose(out) == 0 && written;
}

void readInPieces(filesystem::File& file, const std::vector<uint8_t>& whole) {
  uint32_t size = file.getSize();
  check(file.seek(0), "seek to the start failed");
  std::vector<uint8_t> piece;
  uint32_t at = 0;
  for (uint32_t n = 1; at < size; ++n) {
    uint32_t take = n < size - at ? n : size - at;
    piece.resize(take);
    check(file.read(piece.data(), take), "a read inside the entry failed");
    check(std::memcmp(piece.data(), whole.data() + at, take) == 0, "pieces differ from the whole");
    at += take;
  }
  uint8_t byte = 0;
  check(!file.read(&byte, 1), "a read past the end succeeded");
  check(file.getPosition() == size, "a failed read moved the position");
  if (size > 0) {
    uint32_t middle = size / 2;
    check(file.seek(middle) && file.read(&byte, 1) && byte == whole[middle],
          "a read after a seek differs from the whole");
  }
  check(file.seek(size), "seek to the end failed");
  check(!file.seek(size + 1u) || size == UINT32_MAX, "seek past the end succeeded");
}

void readEntry(const char* name) {
  check(filesystem::exists(name), "a listed name does not exist");
  LogMark mark;
  filesystem::File* file = filesystem::open(name);
  if (!file) {
    check(mark.logged(), "a listed entry failed to open without a diagnostic");
    return;
  }
  std::vector<uint8_t> whole(file->getSize());
  // A zlib stream is inflated by the first read: a damaged one fails there.
  if (!file->read(whole.data(), file->getSize())) {
    check(mark.logged(), "an opened entry failed to read without a diagnostic");
    check(file->getPosition() == 0, "a failed read moved the position");
    filesystem::close(file);
    return;
  }
  readInPieces(*file, whole);
  filesystem::close(file);
}

}  // namespace
}  // namespace kavrion::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrion;
  fuzz::quietLog();
  if (!fuzz::writeScratch(data, size)) fuzz::fail("cannot write the scratch archive");
  filesystem::PackageProvider provider(String(fuzz::scratchPath().c_str()));
  fuzz::check(filesystem::addProvider(&provider), "the registry refused the provider");
  // Names are copied first: nextName walks the index by the previous name.
  std::vector<std::string> names;
  for (const String* name = provider.firstName(); name; name = provider.nextName(name->c_str())) {
    fuzz::check(names.size() * fuzz::kEntryHeaderBytes + fuzz::kArchiveHeaderBytes <= size,
                "more entries than the archive can hold");
    names.emplace_back(name->c_str());
  }
  filesystem::PackageState state = provider.getState();
  fuzz::check(state != filesystem::PackageState::Missing, "the scratch archive is missing");
  if (state == filesystem::PackageState::Whole) {
    fuzz::check(size >= fuzz::kArchiveHeaderBytes && std::memcmp(data, "hpkg", 4) == 0,
                "a whole archive without an hpkg header");
    uint64_t count = 0;
    for (int i = 7; i >= 0; --i) count = count << 8 | data[4 + i];
    fuzz::check(names.size() == count, "a whole archive lists fewer names than its count");
  }
  for (const std::string& name : names) fuzz::readEntry(name.c_str());
  filesystem::removeProvider(&provider);
  return 0;
}
