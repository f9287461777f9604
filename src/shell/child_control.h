// Child controls of the main window: where they go and how they are made.
#pragma once

#include <windows.h>

// Pixels relative to the parent's client area.
struct ControlPlace {
  int left;
  int top;
  int width;
  int height;
};

// Creates a child control with the stock GUI font; null when the system refuses.
HWND CreateChildControl(DWORD exStyle, const char* windowClass, const char* text, DWORD style,
                        ControlPlace place, HWND parent, HINSTANCE instance);

// Every control shows the stock GUI font.
void UseGuiFont(HWND control);
