// The tab cycle of the main window: translate button, input box, output box, and
// round again. The group boxes are not in it.
#pragma once

#include <windows.h>

#include "shell/controls.h"

// The control after (or, backward, before) `from` that is visible and enabled,
// wrapping at the ends. From a window outside the cycle, the first (or last) such
// control. Null when none qualifies.
HWND NextInTabCycle(const MainWindowControls& controls, HWND from, bool backward);

// The first control of the cycle that is visible and enabled; null when none is.
HWND FirstInTabCycle(const MainWindowControls& controls);
