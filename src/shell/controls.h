// The main window's five controls: their creation with fixed styles and places,
// and the only three ways the program touches them.
#pragma once

#include <windows.h>

#include "text/text.h"

struct MainWindowControls {
  HWND inputFrame = nullptr;       // 分组框1, frame of the input box
  HWND inputBox = nullptr;         // 编辑框1, child of 分组框1
  HWND translateButton = nullptr;  // 按钮1
  HWND outputFrame = nullptr;      // 分组框2, frame of the output box
  HWND outputBox = nullptr;        // 编辑框2, child of 分组框2
};

// Creates the five controls hidden, each with its parent, then shows them without
// activating any. Null handles where the system refused a control.
MainWindowControls CreateMainWindowControls(HWND mainWindow, HINSTANCE instance);

// The box's whole text as the control holds it (line breaks as CR LF).
Text ReadEditText(HWND editBox);
// Replaces the box's whole text, unchanged; the empty text empties it.
void WriteEditText(HWND editBox, const Text& text);
void WriteCaption(HWND control, const Text& caption);
