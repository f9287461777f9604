#include "shell/main_window.h"

#include "shell/captions.h"
#include "shell/event_handlers.h"
#include "shell/tab_cycle.h"
#include "text/fatal.h"

namespace {

constexpr char kWindowClass[] = "FanyiMainWindow";
constexpr int kOuterWidth = 318;
constexpr int kOuterHeight = 363;

HWND mainWindow = nullptr;
MainWindowControls controls;
// The control that had the focus when the window was last deactivated.
HWND focusToRestore = nullptr;

void FocusControlOnActivation() {
  const bool restorable = focusToRestore && IsWindowVisible(focusToRestore) &&
                          IsWindowEnabled(focusToRestore);
  if (HWND target = restorable ? focusToRestore : FirstInTabCycle(controls)) SetFocus(target);
}

void PaintBackground(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      PaintBackground(window, reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_CTLCOLORSTATIC: {  // the group boxes' captions
      const auto dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT));
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == controls.按钮1 && HIWORD(wParam) == BN_CLICKED) {
        OnTranslateClicked();
        return 0;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window, focus)) focusToRestore = focus;
      } else if (!HIWORD(wParam)) {  // not while minimised
        FocusControlOnActivation();
      }
      return 0;
    case WM_SETFOCUS:  // the window itself must not keep the focus
      FocusControlOnActivation();
      return 0;
    case WM_DESTROY:
      mainWindow = nullptr;
      controls = MainWindowControls();
      focusToRestore = nullptr;
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExA(&windowClass);
}

void SetIcons(HWND window, HINSTANCE instance) {
  const auto load = [instance](int widthMetric, int heightMetric) {
    return reinterpret_cast<LPARAM>(LoadImageA(instance, "DEFAULT_ICON", IMAGE_ICON,
                                               GetSystemMetrics(widthMetric),
                                               GetSystemMetrics(heightMetric), 0));
  };
  SendMessageA(window, WM_SETICON, ICON_BIG, load(SM_CXICON, SM_CYICON));
  SendMessageA(window, WM_SETICON, ICON_SMALL, load(SM_CXSMICON, SM_CYSMICON));
}

void EnforceOuterSize(HWND window) {
  RECT outer;
  GetWindowRect(window, &outer);
  if (outer.right - outer.left != kOuterWidth || outer.bottom - outer.top != kOuterHeight) {
    SetWindowPos(window, nullptr, 0, 0, kOuterWidth, kOuterHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace

void LoadMainWindow(HINSTANCE instance) {
  RegisterMainWindowClass(instance);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kOuterWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kOuterHeight) / 2;
  HWND window = CreateWindowExA(0, kWindowClass, "", WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                                left, top, kOuterWidth, kOuterHeight, nullptr, nullptr, instance,
                                nullptr);
  if (!window) FailFatally(captions::kWindowLoadFailed);
  mainWindow = window;
  EnforceOuterSize(window);
  SetIcons(window, instance);
  controls = CreateMainWindowControls(window, instance);

  OnMainWindowCreated();
  if (mainWindow) ShowWindow(mainWindow, SW_SHOW);
}

HWND MainWindowHandle() { return mainWindow; }

const MainWindowControls* LiveMainWindowControls() { return mainWindow ? &controls : nullptr; }
