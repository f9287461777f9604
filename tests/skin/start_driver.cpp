// Starts a program and reports what it shows, for tests that must see a start
// end to end (run it inside the program's Wine desktop):
//   start_driver RESULT_FILE HOLD_FILE PROGRAM [ARGS...]
// Lines written to RESULT_FILE, each flushed at once:
//   shown CLASS                a top-level window of the program became visible
//   box SHOWN TITLE_HEX TEXT_HEX
//                              a message box is up; SHOWN is 1 when another window
//                              of the program was visible by then; texts are hex of
//                              their ANSI bytes (the text of every static, joined by \n)
//   exit CODE | timeout        how the program ended
// After each "shown" or "box" line the driver waits for HOLD_FILE to appear
// (unless HOLD_FILE is "-"), deletes it, then closes the window or answers the box
// with OK, so the test can look at (or photograph) the screen first.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD kPatienceMs = 60000;

FILE* result = nullptr;
std::string holdFile;

void Report(const std::string& line) {
  std::fputs((line + "\n").c_str(), result);
  std::fflush(result);
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : bytes) {
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out;
}

std::string TextOf(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

struct Windows {
  DWORD processId;
  std::vector<HWND> visible;
};

BOOL CALLBACK CollectVisible(HWND window, LPARAM param) {
  auto* windows = reinterpret_cast<Windows*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == windows->processId && IsWindowVisible(window)) windows->visible.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM param) {
  auto* text = reinterpret_cast<std::string*>(param);
  if (ClassOf(child) == "Static" && GetWindowTextLengthA(child) > 0) {
    if (!text->empty()) *text += '\n';
    *text += TextOf(child);
  }
  return TRUE;
}

void WaitForHold() {
  if (holdFile == "-") return;
  for (DWORD waited = 0; waited < kPatienceMs; waited += 50) {
    if (DeleteFileA(holdFile.c_str())) return;
    Sleep(50);
  }
}

std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 3; i < argc; ++i) {
    if (!line.empty()) line += ' ';
    line += '"' + std::string(argv[i]) + '"';
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: start_driver RESULT_FILE HOLD_FILE PROGRAM [ARGS...]\n");
    return 2;
  }
  result = std::fopen(argv[1], "w");
  if (!result) return 2;
  holdFile = argv[2];

  std::string command = CommandLine(argc, argv);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    Report("cannot-start " + std::to_string(GetLastError()));
    return 1;
  }

  bool mainShown = false;
  std::vector<HWND> handled;
  auto isHandled = [&](HWND w) {
    for (HWND h : handled) if (h == w) return true;
    return false;
  };
  const DWORD start = GetTickCount();
  while (WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
    if (GetTickCount() - start > kPatienceMs) {
      Report("timeout");
      TerminateProcess(process.hProcess, 3);
      return 1;
    }
    Windows windows{process.dwProcessId, {}};
    EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&windows));
    HWND box = nullptr;
    for (HWND w : windows.visible) {
      if (ClassOf(w) == "#32770") {
        box = w;
      } else {
        mainShown = true;
      }
    }
    if (box && !isHandled(box)) {
      handled.push_back(box);
      std::string text;
      EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&text));
      Report("box " + std::string(mainShown ? "1 " : "0 ") + Hex(TextOf(box)) + " " + Hex(text));
      WaitForHold();
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
      continue;
    }
    for (HWND w : windows.visible) {
      if (box || isHandled(w)) continue;
      handled.push_back(w);
      Report("shown " + ClassOf(w));
      WaitForHold();
      PostMessageA(w, WM_CLOSE, 0, 0);
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  Report("exit " + std::to_string(static_cast<int32_t>(code)));
  return 0;
}
