// Read throughput over the same bytes three ways: every file of the benchmark
// package through the registry (also its stored and its zlib entries alone), the
// loose tree it was packed from through the folder provider, and the loose tree
// through plain CreateFileW/ReadFile. Prints the ratios after Google Benchmark's
// table. Not a test: run it by hand.
#include <benchmark/benchmark.h>

#include <windows.h>  // CreateFileW, ReadFile: the baseline without the engine

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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

bool readPlain(const std::string& path, std::vector<char>& buffer, int64_t& bytes) {
  wchar_t wide[MAX_PATH];
  if (!MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide, MAX_PATH)) return false;
  HANDLE handle = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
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

BENCHMARK(PackageThroughRegistry)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(PackageStoredEntriesOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(PackageZlibEntriesOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(LooseThroughFolderProvider)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(LooseThroughReadFile)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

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
  benchmark::Shutdown();
  return 0;
}
