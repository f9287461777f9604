// The painters: each draws one kind of window in the look in force.
#pragma once

#include <windows.h>

namespace skin {

// What a push button shows; painting again is needed only when this changes.
struct ButtonLook {
  bool pushed = false, focused = false, hot = false, enabled = true, isDefault = false, showFocus = true;
  friend bool operator==(const ButtonLook&, const ButtonLook&) = default;
};

ButtonLook ButtonLookOf(HWND button, bool hot);
void PaintPushButton(HWND button, HDC dc, const ButtonLook& look);

// Paints the group box around (never over) its child windows.
void PaintGroupBox(HWND groupBox, HDC dc);

// Border and title bar of a top-level window; menu bar, scroll bars and client
// area stay the system's.
void PaintWindowFrame(HWND window, bool active);

// The edge of an edit box, in the focus colour while it has the focus.
void PaintEditBorder(HWND edit);

}  // namespace skin
