// Times programs from process creation to their first visible top-level window,
// from inside their Wine desktop, then closes each window and waits for a clean
// exit. The programs take turns, each round starting with the next one, so all see
// the same state of the machine and none is always first.
//   start_timer RESULT_FILE RUNS PROGRAM...
// A PROGRAM written "fresh:PATH" has the SkinEngine.dll beside it deleted before
// each run, so every run is a first start. Lines written to RESULT_FILE:
//   run INDEX MS          one start of PROGRAM number INDEX (from 0)
//   fail INDEX REASON     a start that showed no window in time or exited non-zero
//   done
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD kPatienceMs = 30000;

struct Program {
  std::string path;
  std::string engineToDelete;  // empty unless every run must be a first start
};

struct Search {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

Program ParseProgram(const std::string& argument) {
  const std::string fresh = "fresh:";
  if (argument.rfind(fresh, 0) != 0) return {argument, ""};
  std::string path = argument.substr(fresh.size());
  const size_t slash = path.find_last_of("\\/");
  return {path, (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "SkinEngine.dll"};
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
  return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// One start: the milliseconds to a visible window, or a reason on failure.
std::string TimeOneStart(const Program& program, double& ms) {
  if (!program.engineToDelete.empty()) {
    SetFileAttributesA(program.engineToDelete.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(program.engineToDelete.c_str());
  }
  std::string commandLine = "\"" + program.path + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  LARGE_INTEGER frequency, started, shown;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&started);
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return "CreateProcess failed " + std::to_string(GetLastError());
  }
  Search search = {process.dwProcessId, nullptr};
  std::string failure;
  for (;;) {
    EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
    QueryPerformanceCounter(&shown);
    if (search.found) break;
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
      failure = "ended without a window";
      break;
    }
    if (Milliseconds(started, shown, frequency) > kPatienceMs) {
      failure = "no window";
      TerminateProcess(process.hProcess, 1);
      break;
    }
    Sleep(1);
  }
  ms = Milliseconds(started, shown, frequency);
  if (search.found) PostMessageA(search.found, WM_CLOSE, 0, 0);
  DWORD exitCode = 0;
  if (WaitForSingleObject(process.hProcess, kPatienceMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    if (failure.empty()) failure = "did not exit";
  } else if (GetExitCodeProcess(process.hProcess, &exitCode) && exitCode != 0 && failure.empty()) {
    failure = "exit code " + std::to_string(static_cast<int>(exitCode));
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return failure;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: start_timer RESULT_FILE RUNS PROGRAM...\n");
    return 2;
  }
  FILE* result = std::fopen(argv[1], "w");
  if (!result) return 2;
  const int runs = std::atoi(argv[2]);
  std::vector<Program> programs;
  for (int i = 3; i < argc; ++i) programs.push_back(ParseProgram(argv[i]));
  int status = 0;
  for (int run = 0; run < runs; ++run) {
    for (size_t turn = 0; turn < programs.size(); ++turn) {
      const size_t index = (static_cast<size_t>(run) + turn) % programs.size();
      double ms = 0;
      const std::string failure = TimeOneStart(programs[index], ms);
      if (failure.empty()) {
        std::fprintf(result, "run %zu %.3f\n", index, ms);
      } else {
        std::fprintf(result, "fail %zu %s\n", index, failure.c_str());
        status = 1;
      }
      std::fflush(result);
    }
  }
  std::fputs("done\n", result);
  std::fclose(result);
  return status;
}
