/*
 * Creates a child control at the given place, with no menu or control ID, and gives it the stock
 * GUI font. A null control gets no font message.
 */
#include "shell/child_control.h"

HWND CreateChildControl(DWORD exStyle, const char* windowClass, const char* text, DWORD style,
                        ControlPlace place, HWND parent, HINSTANCE instance) {
  HWND control = CreateWindowExA(exStyle, windowClass, text, style, place.left, place.top,
                                 place.width, place.height, parent, nullptr, instance, nullptr);
  if (control) UseGuiFont(control);
  return control;
}

void UseGuiFont(HWND control) {
  // An lParam of FALSE asks the control not to redraw at once.
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}
