// Start-up: from process creation to the first presented frame of orvu2game.exe
// ("--frames 1": it ends after that frame), against the demo scene, which also
// creates the device, loads textures from the packages and presents one frame
// ("--frames 1"), and kavrion_window_sample from process creation to its shown
// window (which is then closed). The first two are timed until their window is
// gone: both destroy it right after the frame and the device's release, before the
// rest of their shutdown, which may still wait for the crash report's symbol
// handler. Runs alternate between the three so that all see the same machine; the
// medians and the game's ratio to the demo scene are the counters.
#include <benchmark/benchmark.h>
#include <windows.h>  // CreateProcessW, FindWindowW, PostMessageW

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr DWORD kTimeoutMs = 60000;

std::wstring wide(const char* text) {
  std::wstring out;
  for (const char* p = text; *p; ++p) out += static_cast<wchar_t>(*p == '/' ? '\\' : *p);
  return out;
}

std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

enum class Until { WindowShown, WindowGone };

// Milliseconds from creation until the program's window shows (then it is sent
// WM_CLOSE) or until the window it showed is gone; the process is then waited for,
// untimed. -1 on failure.
double runOnce(const char* exe, const wchar_t* arguments, Until until) {
  std::wstring path = wide(exe);
  std::wstring line = L"\"" + path + L"\" " + arguments;
  std::wstring folder = folderOf(path);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &process)) {
    return -1.0;
  }
  HWND shown = nullptr;
  bool reached = false;
  for (DWORD waited = 0; waited < kTimeoutMs && !reached; ++waited) {
    if (!shown) {
      HWND window = FindWindowW(L"KavrionEngine Window", nullptr);
      if (window && IsWindowVisible(window)) shown = window;
    }
    reached = until == Until::WindowShown ? shown != nullptr : shown && !IsWindow(shown);
    if (reached) {
      QueryPerformanceCounter(&end);
      if (until == Until::WindowShown) PostMessageW(shown, WM_CLOSE, 0, 0);
    } else if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0 && !shown) {
      break;
    }
  }
  bool ended = WaitForSingleObject(process.hProcess, kTimeoutMs) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!ended || !reached) return -1.0;
  return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n == 0 ? 0.0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

void BM_StartToFirstFrameGameVsDemoScene(benchmark::State& state) {
  std::vector<double> game, demo, sample;
  for (auto _ : state) {
    double g = runOnce(ORVU_GAME_EXE, L"--frames 1", Until::WindowGone);
    double d = runOnce(ORVU_DEMO_SCENE_EXE, L"--frames 1", Until::WindowGone);
    double s = runOnce(ORVU_WINDOW_SAMPLE_EXE, L"", Until::WindowShown);
    if (g < 0 || d < 0 || s < 0) {
      state.SkipWithError("a program did not start or end in time");
      return;
    }
    game.push_back(g);
    demo.push_back(d);
    sample.push_back(s);
  }
  double g = median(game), d = median(demo);
  state.counters["game_median_ms"] = g;
  state.counters["demo_scene_median_ms"] = d;
  state.counters["window_sample_median_ms"] = median(sample);
  state.counters["game_to_demo_scene"] = d > 0 ? g / d : 0;
}
BENCHMARK(BM_StartToFirstFrameGameVsDemoScene)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
