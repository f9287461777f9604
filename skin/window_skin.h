// Skinning of single windows by subclassing: the engine's procedure runs in front
// of the window's own and draws the parts it owns, passing everything else on
// unchanged, so text, focus, keyboard and clicks behave as before.
#pragma once

#include <windows.h>

namespace skin {

// Takes over the look of hwnd when it is a kind the engine draws: captioned
// top-level windows, dialogs inside windows, push buttons, group boxes and edit
// boxes. A window is taken once; others are left alone.
void SkinWindow(HWND hwnd);

// Redraws hwnd, its frame and all its children in the look in force.
void RedrawInSkin(HWND hwnd);

}  // namespace skin
