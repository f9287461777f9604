// Starts a program and reports what it shows, for tests that must see a start
// end to end (run it inside the program's Wine desktop):
//   start_driver RESULT_FILE HOLD_FILE PROGRAM [ARGS...]
// Lines written to RESULT_FILE, each flushed at once:
//   shown CLASS                a top-level window of the program became visible and
//                              has painted (" unpainted" follows when it did not)
//   box SHOWN TITLE_HEX TEXT_HEX ICON
//                              a message box is up; SHOWN is 1 when another window
//                              of the program was visible by then; texts are hex of
//                              their ANSI bytes (the text of every static, joined by \n);
//                              ICON is error, warning, information, question, none,
//                              other, or unpainted when the box did not paint
//   exit CODE | timeout        how the program ended
// After each "shown" or "box" line the driver waits for HOLD_FILE to appear
// (unless HOLD_FILE is "-"), deletes it, then closes the window or answers the box
// with OK, so the test can look at (or photograph) the screen first.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver.h"

namespace {

using driver::ClassOf;
using driver::Hex;
using driver::kPatienceMs;

FILE* result = nullptr;
std::string holdFile;

void Report(const std::string& line) {
  std::fputs((line + "\n").c_str(), result);
  std::fflush(result);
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
    *text += driver::WindowText(child);
  }
  return TRUE;
}

// The pixels of a width x height area drawn by `paint` into a 32-bit bitmap.
template <class Paint>
std::vector<DWORD> PixelsOf(int width, int height, Paint paint) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<DWORD> pixels;
  if (bitmap) {
    HGDIOBJ old = SelectObject(dc, bitmap);
    paint(dc);
    GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    pixels.assign(first, first + static_cast<size_t>(width) * static_cast<size_t>(height));
    SelectObject(dc, old);
    DeleteObject(bitmap);
  }
  DeleteDC(dc);
  return pixels;
}

BOOL CALLBACK FindIconStatic(HWND child, LPARAM param) {
  if (ClassOf(child) == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    *reinterpret_cast<HWND*>(param) = child;
    return FALSE;
  }
  return TRUE;
}

// Which of the system's message-box icons the box shows. An icon handle means
// nothing outside its process, so the icon is read off the screen and compared
// with each system icon drawn here on the same background.
std::string IconKindOnScreen(HWND box) {
  HWND holder = nullptr;
  EnumChildWindows(box, FindIconStatic, reinterpret_cast<LPARAM>(&holder));
  if (!holder || !SendMessageA(holder, STM_GETICON, 0, 0)) return "none";
  RECT area;
  GetWindowRect(holder, &area);
  const int width = area.right - area.left, height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  const std::vector<DWORD> shown =
      PixelsOf(width, height, [&](HDC dc) { BitBlt(dc, 0, 0, width, height, screen, area.left, area.top, SRCCOPY); });
  ReleaseDC(nullptr, screen);
  if (shown.empty()) return "other";
  // A corner lies outside the icon's shape; DIB pixels are 0x00RRGGBB.
  const COLORREF background = RGB(shown[0] >> 16 & 0xFF, shown[0] >> 8 & 0xFF, shown[0] & 0xFF);
  const struct {
    const char* kind;
    LPCSTR icon;
  } kinds[] = {{"error", IDI_ERROR}, {"warning", IDI_WARNING}, {"information", IDI_INFORMATION},
               {"question", IDI_QUESTION}};
  for (const auto& k : kinds) {
    const std::vector<DWORD> drawn = PixelsOf(width, height, [&](HDC dc) {
      const RECT all{0, 0, width, height};
      HBRUSH brush = CreateSolidBrush(background);
      FillRect(dc, &all, brush);
      DeleteObject(brush);
      DrawIconEx(dc, 0, 0, LoadIconA(nullptr, k.icon), 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
    });
    if (drawn == shown) return k.kind;
  }
  return "other";
}

// A box that has just become visible may not have painted its icon yet, and the
// program may be a console program, which has no idle state that would tell when
// its drawing is on the screen: so once the box has painted, the screen is read
// until it shows one of the system's icons. Another icon is only known as such
// when the driver's patience runs out.
std::string IconKind(HWND box) {
  if (!driver::WaitUntilValidated(box, kPatienceMs)) return "unpainted";
  std::string kind = IconKindOnScreen(box);
  for (const DWORD start = GetTickCount(); kind == "other" && GetTickCount() - start < kPatienceMs;) {
    Sleep(50);
    kind = IconKindOnScreen(box);
  }
  return kind;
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
      Report("box " + std::string(mainShown ? "1 " : "0 ") + Hex(driver::WindowText(box)) + " " + Hex(text) + " " +
             IconKind(box));
      WaitForHold();
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
      continue;
    }
    for (HWND w : windows.visible) {
      if (box || isHandled(w)) continue;
      handled.push_back(w);
      // Reported once its picture is complete, so the test may photograph it.
      const bool painted = driver::WaitUntilPainted(process.hProcess, w, kPatienceMs);
      Report("shown " + ClassOf(w) + (painted ? "" : " unpainted"));
      WaitForHold();
      PostMessageA(w, WM_CLOSE, 0, 0);
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  Report("exit " + std::to_string(static_cast<int32_t>(code)));
  return 0;
}
