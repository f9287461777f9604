// A group box that frames one edit box, which is its child window.
#pragma once

#include "shell/child_control.h"

HWND CreateGroupBox(const char* caption, ControlPlace place, HWND parent, HINSTANCE instance);
