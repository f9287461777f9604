// Where a child control goes: pixels relative to its parent's client area.
#pragma once

#include <windows.h>

struct ControlPlace {
  int left;
  int top;
  int width;
  int height;
};

// Creates a child control with the stock GUI font; null when the system refuses.
HWND CreateChildControl(DWORD exStyle, const char* windowClass, const char* text, DWORD style,
                        ControlPlace place, HWND parent, HINSTANCE instance);
