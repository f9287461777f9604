// What the test drivers (gui_driver.cpp, start_driver.cpp) share: texts as hex of
// their ANSI bytes, window classes and texts, screen colours, and waiting until
// a program's windows are on the screen as it painted them.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace driver {

// How long a driver waits for anything before it gives up: long, because a busy
// machine can make a Wine program take many seconds for a step.
constexpr DWORD kPatienceMs = 120000;

inline std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out;
}

inline std::string Unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

inline std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The window's text as its ANSI bytes. Asked with a time limit, so a program that
// hangs cannot hang the driver.
inline std::string WindowText(HWND window) {
  static char buffer[1 << 20];
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL,
                           5000, &length)) {
    return "";
  }
  return std::string(buffer, length);
}

inline std::string RgbText(COLORREF colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

// Opens a program's process with the rights the drivers use: waiting for its end
// or its idleness, reading its exit code, ending it.
inline HANDLE OpenProgram(DWORD processId) {
  return OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, processId);
}

namespace detail {
inline BOOL CALLBACK FindUnpainted(HWND child, LPARAM found) {
  if (!GetUpdateRect(child, nullptr, FALSE)) return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}
}  // namespace detail

// Waits until no window of the tree of `window` has an update region left: each
// has painted, or is painting. False when that takes longer than `ms`.
inline bool WaitUntilValidated(HWND window, DWORD ms) {
  for (const DWORD start = GetTickCount();;) {
    bool unpainted = GetUpdateRect(window, nullptr, FALSE) != FALSE;
    if (!unpainted) EnumChildWindows(window, detail::FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    if (!unpainted) return true;
    if (GetTickCount() - start > ms) return false;
    Sleep(10);
  }
}

// Waits until `window` and its descendants have painted and what they painted
// is on the screen: no window of the tree has an update region left, and then the
// program has gone idle, which under Wine it does only after handing its drawing
// to the display. False when that takes longer than `ms`, or when the program is
// one without an idle state to wait for (a console program).
inline bool WaitUntilPainted(HANDLE process, HWND window, DWORD ms) {
  const DWORD start = GetTickCount();
  if (!WaitUntilValidated(window, ms)) return false;
  const DWORD elapsed = GetTickCount() - start;
  return WaitForInputIdle(process, elapsed < ms ? ms - elapsed : 0) == 0;
}

}  // namespace driver
