#include "shell/keyboard.h"

#include "shell/main_window.h"
#include "shell/tab_cycle.h"

namespace {

bool IsDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

bool ClaimedByFocus(const MainWindowControls& controls, WPARAM key) {
  const HWND focus = GetFocus();
  const bool editBoxHasFocus = focus && (focus == controls.编辑框1 || focus == controls.编辑框2);
  return editBoxHasFocus && key == VK_RETURN;
}

void MoveFocus(const MainWindowControls& controls, bool backward) {
  if (HWND next = NextInTabCycle(controls, GetFocus(), backward)) SetFocus(next);
}

}  // namespace

bool PreTranslateMainWindowKey(MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  const HWND mainWindow = MainWindowHandle();
  const MainWindowControls* controls = LiveMainWindowControls();
  if (!mainWindow || !controls) return false;
  if (message.hwnd != mainWindow && !IsChild(mainWindow, message.hwnd)) return false;
  if (ClaimedByFocus(*controls, message.wParam)) return false;

  const bool shift = IsDown(VK_SHIFT);
  const bool otherModifier = IsDown(VK_CONTROL) || IsDown(VK_MENU) || IsDown(VK_LWIN) ||
                             IsDown(VK_RWIN) || message.message == WM_SYSKEYDOWN;
  if (otherModifier) return false;
  switch (message.wParam) {
    case VK_TAB:
      MoveFocus(*controls, shift);
      return true;
    case VK_ESCAPE:
      if (shift) return false;
      SendMessageA(mainWindow, WM_CLOSE, 0, 0);
      return true;
    default:
      return false;
  }
}
