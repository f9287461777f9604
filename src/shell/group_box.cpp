#include "shell/group_box.h"

namespace {

WNDPROC systemButtonProc = nullptr;

// The framed edit box asks its parent, the group box, for its colours: black on
// white. The system group box leaves its inside unpainted, and the main window
// clips its children, so the box paints the window's face itself. Everything
// else is the system button's.
LRESULT CALLBACK GroupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT inside;
    GetClientRect(window, &inside);
    FillRect(reinterpret_cast<HDC>(wParam), &inside, GetSysColorBrush(COLOR_BTNFACE));
    return 1;
  }
  if (message == WM_CTLCOLOREDIT) {
    const auto dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
  }
  return CallWindowProcA(systemButtonProc, window, message, wParam, lParam);
}

}  // namespace

HWND CreateGroupBox(const char* caption, ControlPlace place, HWND parent, HINSTANCE instance) {
  constexpr DWORD kStyle = WS_CHILD | WS_CLIPSIBLINGS | BS_GROUPBOX | BS_LEFT;
  HWND box = CreateChildControl(0, "BUTTON", caption, kStyle, place, parent, instance);
  if (box) {
    systemButtonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GroupBoxProc)));
  }
  return box;
}
