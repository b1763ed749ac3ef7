// Read throughput over the same bytes three ways: every file of the benchmark
// package through the registry (also its stored and its zlib entries alone), the
// loose tree it was packed from through the folder provider, and the loose tree
// through plain CreateFileW/ReadFile. The zlib entries are also inflated with
// zlib's own uncompress, from their stored bytes read with ReadFile and from
// memory. Prints the ratios after Google Benchmark's table. Not a test: run it by
// hand.
#include <benchmark/benchmark.h>

#include <windows.h>  // CreateFileW, ReadFile: the baseline without the engine

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <zlib.h>

#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/filesystem/StorageProvider.h"

namespace {

using namespace kavrion::filesystem;

const std::string kRoot = std::string(ORVU_TEST_BINARY_DIR) + "/package_bench/";

PackageProvider& package() {
  static PackageProvider provider((kRoot + "bench.hpkg").c_str());
  return provider;
}

StorageProvider& folder() {
  static StorageProvider provider((kRoot + "bench").c_str());
  return provider;
}

const std::vector<std::string>& names() {
  static std::vector<std::string> all = [] {
    std::vector<std::string> out;
    for (const kavrion::String* n = package().firstName(); n; n = package().nextName(n->c_str())) {
      out.push_back(n->c_str());
    }
    return out;
  }();
  return all;
}

// The fixture step writes noise (stored) to the odd-numbered files and text (zlib)
// to the even ones: "setN/fileNNN.bin".
std::vector<std::string> namesOfMethod(bool stored) {
  std::vector<std::string> out;
  for (const std::string& name : names()) {
    int number = std::atoi(name.c_str() + name.size() - 7);
    if ((number % 2 == 1) == stored) out.push_back(name);
  }
  return out;
}

// Reads the files through the registry with only the given provider mounted.
void readThroughRegistry(benchmark::State& state, Provider& provider,
                         const std::vector<std::string>& files) {
  addProvider(&provider);
  std::vector<char> buffer;
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& name : files) {
      File* file = open(name.c_str());
      if (!file) {
        state.SkipWithError(("cannot open " + name).c_str());
        break;
      }
      buffer.resize(file->getSize() + 1);
      if (!file->read(buffer.data(), file->getSize())) state.SkipWithError("read failed");
      bytes += file->getSize();
      close(file);
    }
  }
  removeProvider(&provider);
  state.SetBytesProcessed(bytes);
}

void PackageThroughRegistry(benchmark::State& state) {
  readThroughRegistry(state, package(), names());
}

void PackageStoredEntriesOnly(benchmark::State& state) {
  readThroughRegistry(state, package(), namesOfMethod(true));
}

void PackageZlibEntriesOnly(benchmark::State& state) {
  readThroughRegistry(state, package(), namesOfMethod(false));
}

void LooseThroughFolderProvider(benchmark::State& state) {
  readThroughRegistry(state, folder(), names());
}

std::wstring widePath(const std::string& path) {
  wchar_t wide[MAX_PATH];
  if (!MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide, MAX_PATH)) return L"";
  return wide;
}

bool readPlain(const std::string& path, std::vector<char>& buffer, int64_t& bytes) {
  HANDLE handle = CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD size = GetFileSize(handle, nullptr);
  buffer.resize(size + 1);
  DWORD read = 0;
  bool ok = ReadFile(handle, buffer.data(), size, &read, nullptr) && read == size;
  CloseHandle(handle);
  bytes += size;
  return ok;
}

void LooseThroughReadFile(benchmark::State& state) {
  std::vector<char> buffer;
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& name : names()) {
      if (!readPlain(kRoot + "bench/" + name, buffer, bytes)) {
        state.SkipWithError(("cannot read " + name).c_str());
        break;
      }
    }
  }
  state.SetBytesProcessed(bytes);
}

// A zlib entry as the archive holds it, found by walking the archive's headers.
struct ZlibEntry {
  uint32_t offset;
  uint32_t storedSize;
  uint32_t contentSize;
};

uint32_t readU32(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
         uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

const std::vector<ZlibEntry>& zlibEntries() {
  static std::vector<ZlibEntry> all = [] {
    std::vector<ZlibEntry> out;
    std::string archive;
    std::vector<char> buffer;
    int64_t bytes = 0;
    if (!readPlain(kRoot + "bench.hpkg", buffer, bytes)) return out;
    archive.assign(buffer.data(), buffer.size() - 1);
    uint64_t count = readU32(archive, 4) | uint64_t(readU32(archive, 8)) << 32;
    size_t at = 12;
    for (uint64_t i = 0; i < count && at + 21 <= archive.size(); ++i) {
      const uint32_t content = readU32(archive, at + 1), stored = readU32(archive, at + 9);
      const size_t data = at + 21 + readU32(archive, at + 17);
      if (archive[at] == 1) out.push_back({uint32_t(data), stored, content});
      at = data + stored;
    }
    return out;
  }();
  return all;
}

// The best raw way to the same content: the stored bytes with one ReadFile from an
// archive handle that stays open, then uncompress into the destination.
void ZlibUncompressAfterReadFile(benchmark::State& state) {
  HANDLE archive = CreateFileW(widePath(kRoot + "bench.hpkg").c_str(), GENERIC_READ,
                               FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
  if (archive == INVALID_HANDLE_VALUE) {
    state.SkipWithError("cannot open the archive");
    return;
  }
  std::vector<Bytef> stored, content;
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const ZlibEntry& entry : zlibEntries()) {
      stored.resize(entry.storedSize + 1);
      content.resize(entry.contentSize + 1);
      DWORD read = 0;
      uLongf length = entry.contentSize;
      if (SetFilePointer(archive, LONG(entry.offset), nullptr, FILE_BEGIN) ==
              INVALID_SET_FILE_POINTER ||
          !ReadFile(archive, stored.data(), entry.storedSize, &read, nullptr) ||
          read != entry.storedSize ||
          uncompress(content.data(), &length, stored.data(), entry.storedSize) != Z_OK) {
        state.SkipWithError("uncompress failed");
        break;
      }
      bytes += entry.contentSize;
    }
  }
  CloseHandle(archive);
  state.SetBytesProcessed(bytes);
}

// Inflating alone, the stored bytes already in memory: the floor under any reader.
void ZlibUncompressFromMemory(benchmark::State& state) {
  std::vector<char> archive;
  int64_t ignored = 0;
  if (!readPlain(kRoot + "bench.hpkg", archive, ignored)) {
    state.SkipWithError("cannot read the archive");
    return;
  }
  std::vector<Bytef> content;
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const ZlibEntry& entry : zlibEntries()) {
      content.resize(entry.contentSize + 1);
      uLongf length = entry.contentSize;
      if (uncompress(content.data(), &length,
                     reinterpret_cast<const Bytef*>(archive.data()) + entry.offset,
                     entry.storedSize) != Z_OK) {
        state.SkipWithError("uncompress failed");
        break;
      }
      bytes += entry.contentSize;
    }
  }
  state.SetBytesProcessed(bytes);
}

BENCHMARK(PackageThroughRegistry)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(PackageStoredEntriesOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(PackageZlibEntriesOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(LooseThroughFolderProvider)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(LooseThroughReadFile)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(ZlibUncompressAfterReadFile)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(ZlibUncompressFromMemory)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The console table plus each run's throughput, kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto rate = run.counters.find("bytes_per_second");
      if (rate != run.counters.end()) rates[run.run_name.function_name] = rate->second.value;
    }
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("%zu files in %sbench.hpkg\n", names().size(), kRoot.c_str());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [name, rate] : reporter.rates) {
    std::printf("%-28s %9.1f MiB/s\n", name.c_str(), rate / 1048576.0);
  }
  double packed = reporter.rates["PackageThroughRegistry"];
  double loose = reporter.rates["LooseThroughFolderProvider"];
  double plain = reporter.rates["LooseThroughReadFile"];
  if (plain > 0 && loose > 0) {
    std::printf("package / ReadFile:          %.3f\n", packed / plain);
    std::printf("folder provider / ReadFile:  %.3f\n", loose / plain);
    std::printf("package / folder provider:   %.3f\n", packed / loose);
  }
  double zlib = reporter.rates["PackageZlibEntriesOnly"];
  double raw = reporter.rates["ZlibUncompressAfterReadFile"];
  double memory = reporter.rates["ZlibUncompressFromMemory"];
  if (zlib > 0 && raw > 0 && memory > 0) {
    std::printf("zlib entries / ReadFile + uncompress: %.3f\n", zlib / raw);
    std::printf("zlib entries / uncompress in memory:  %.3f\n", zlib / memory);
  }
  benchmark::Shutdown();
  return 0;
}
