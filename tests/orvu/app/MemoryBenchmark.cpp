// Memory: the commit charge of the demo scene, the game at its main menu and the
// first level (the test entry on levels/lvl00.xml), each read 60 s after its start
// with GetProcessMemoryInfo, all in one run side by side; prints each figure and
// its ratio to the demo scene's. The demo scene runs twice: in its own 800 x 450
// window and over the whole screen as the game does, its back buffers then of the
// game's size (the second ratio). Not a test: tools/bench runs it.
#include <windows.h>  // CreateProcessW, TerminateProcess
// psapi.h needs windows.h first.
#include <psapi.h>    // GetProcessMemoryInfo

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr DWORD kSettleMs = 60000;

struct Program {
  const char* label;
  const char* exe;
  const wchar_t* arguments;
  PROCESS_INFORMATION process = {};
  double megabytes = -1.0;
};

std::wstring wide(const char* text) {
  std::wstring out;
  for (const char* p = text; *p; ++p) out += static_cast<wchar_t>(*p == '/' ? '\\' : *p);
  return out;
}

bool start(Program& program) {
  std::wstring path = wide(program.exe);
  std::wstring line = L"\"" + path + L"\" " + program.arguments;
  std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  return CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &program.process) != 0;
}

// Wine leaves PrivateUsage 0 and reports the commit charge as PagefileUsage.
double commitCharge(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return -1.0;
  }
  const SIZE_T bytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
  return static_cast<double>(bytes) / 1e6;
}

}  // namespace

int main() {
  Program programs[] = {
      {"demo scene", ORVU_DEMO_SCENE_EXE, L""},
      {"demo, full", ORVU_DEMO_SCENE_EXE, L"--window fullscreen"},
      {"main menu", ORVU_GAME_EXE, L""},
      {"first level", ORVU_LEVEL_ENTRY_EXE, L"levels/lvl00.xml"},
  };
  // One after the other: each has the machine to itself for its minute.
  for (Program& program : programs) {
    if (!start(program)) {
      std::printf("%s: cannot start %s\n", program.label, program.exe);
      return 1;
    }
    const bool ended = WaitForSingleObject(program.process.hProcess, kSettleMs) == WAIT_OBJECT_0;
    if (!ended) program.megabytes = commitCharge(program.process.hProcess);
    TerminateProcess(program.process.hProcess, 0);
    WaitForSingleObject(program.process.hProcess, 10000);
    CloseHandle(program.process.hThread);
    CloseHandle(program.process.hProcess);
    if (program.megabytes < 0) {
      std::printf("%s: %s\n", program.label, ended ? "ended before 60 s" : "no memory figure");
      return 1;
    }
  }
  const double demo = programs[0].megabytes;
  const double demoAtGameSize = programs[1].megabytes;
  for (const Program& program : programs) {
    std::printf("%-12s commit charge at 60 s %7.1f MB   to the demo scene %.3f"
                "   full screen %.3f\n",
                program.label, program.megabytes, program.megabytes / demo,
                program.megabytes / demoAtGameSize);
  }
  return 0;
}
