// The main window: its class, its loading with the five controls, and its
// messages (colours, the button's click, focus, closing).
#pragma once

#include <windows.h>

#include "shell/controls.h"

// Creates the main window hidden, creates and shows its controls, raises the
// created event and then shows the window. Fatal when the window cannot be made.
void LoadMainWindow(HINSTANCE instance);

// Null once the main window has been destroyed, so that a command that outlived
// the window leaves the destroyed controls alone.
HWND MainWindowHandle();
const MainWindowControls* LiveMainWindowControls();
