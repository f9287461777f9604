// The main window's keyboard handling, run on each message before it is
// translated and dispatched.
#pragma once

#include <windows.h>

// Tab and Shift+Tab walk the tab cycle, Esc closes the main window; an edit box
// with the focus keeps Enter for itself. True when the message was used up here.
bool PreTranslateMainWindowKey(MSG& message);
