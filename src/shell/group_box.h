// A group box that frames one edit box, which is its child window.
#pragma once

#include "shell/control_place.h"

HWND CreateGroupBox(const char* caption, ControlPlace place, HWND parent, HINSTANCE instance);
