// The main window's five controls: their creation with fixed styles and places,
// and the only three ways the program touches them.
#pragma once

#include <windows.h>

#include "text/text.h"

// The controls keep their form names.
struct MainWindowControls {
  HWND 分组框1 = nullptr;  // frame of the input box
  HWND 编辑框1 = nullptr;  // the input box, a child of 分组框1
  HWND 按钮1 = nullptr;    // the translate button
  HWND 分组框2 = nullptr;  // frame of the output box
  HWND 编辑框2 = nullptr;  // the output box, a child of 分组框2
};

// Creates the five controls hidden, each with its parent, then shows them without
// activating any. Null handles where the system refused a control.
MainWindowControls CreateMainWindowControls(HWND mainWindow, HINSTANCE instance);

// The box's whole text as the control holds it (line breaks as CR LF).
Text ReadEditText(HWND editBox);
// Replaces the box's whole text, unchanged; the empty text empties it.
void WriteEditText(HWND editBox, const Text& text);
void WriteCaption(HWND control, const Text& caption);
