// Shows the engine's look for one built-in skin, for screenshots and for seeing
// every button state at once:
//   skin_gallery NUMBER          a window like the program's, plus default,
//                                pressed, hot and disabled buttons
//   skin_gallery NUMBER --box    a message box
// The engine is the SkinEngine.dll beside the gallery. The skin is attached before
// any window exists, so everything here is skinned by the engine's creation hook.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/skin_data.h"
#include "skin_engine.h"

namespace {

// The RECT carries width and height in right and bottom, not edges: {8, 124, 90, 26} is a 90 by 26
// control at (8, 124) in its parent's client area.
HWND Create(const wchar_t* windowClass, const wchar_t* text, DWORD style, DWORD exStyle, RECT place,
            HWND parent) {
  HWND control = CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                                 place.right, place.bottom, parent, nullptr, nullptr, nullptr);
  // Sets the stock GUI font in place of the default system font. FALSE asks for no redraw, since
  // nothing is shown yet.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return control;
}

// Set by CreateControls and used by ShowStates, so the controls must exist before ShowStates runs.
HWND focusButton = nullptr;
HWND hotButton = nullptr;
HWND pressedButton = nullptr;

void CreateControls(HWND window) {
  constexpr DWORD kEdit = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  // The edit box's parent is the group box, so its place {8, 18, ...} is measured inside the group
  // rather than the window.
  HWND input = Create(L"BUTTON", L"中文区", BS_GROUPBOX, 0, {8, 4, 396, 112}, window);
  Create(L"EDIT", L"你好，世界！\r\n这是皮肤引擎的样子。", kEdit, WS_EX_CLIENTEDGE, {8, 18, 380, 86}, input);
  // Four buttons side by side: ShowStates focuses the first, hovers the default one and holds the
  // third down, and the fourth is disabled, so every state shows at once.
  focusButton = Create(L"BUTTON", L"翻译", WS_TABSTOP | BS_PUSHBUTTON, 0, {8, 124, 90, 26}, window);
  hotButton = Create(L"BUTTON", L"默认", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {110, 124, 90, 26}, window);
  pressedButton = Create(L"BUTTON", L"按下", WS_TABSTOP | BS_PUSHBUTTON, 0, {212, 124, 90, 26}, window);
  HWND disabled = Create(L"BUTTON", L"禁用", WS_TABSTOP | BS_PUSHBUTTON, 0, {314, 124, 90, 26}, window);
  EnableWindow(disabled, FALSE);
  HWND output = Create(L"BUTTON", L"英文区", BS_GROUPBOX, 0, {8, 158, 396, 112}, window);
  Create(L"EDIT", L"Hello, world!\r\nThis is how the skin engine looks.", kEdit, WS_EX_CLIENTEDGE,
         {8, 18, 380, 86}, output);
}

LRESULT CALLBACK GalleryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Closing the window posts WM_QUIT, which ends the loop in main; every other message gets
  // default handling.
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

// Must run after the window is shown. BM_SETSTATE TRUE draws the button held down without a click.
// The real cursor moves to the centre of hotButton, in screen coordinates taken from
// GetWindowRect, so that button draws as hot.
void ShowStates() {
  SetFocus(focusButton);
  SendMessageW(pressedButton, BM_SETSTATE, TRUE, 0);
  RECT hot;
  GetWindowRect(hotButton, &hot);
  SetCursorPos((hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2);
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means a missing or out-of-range skin number; 3 means the engine or its export
  // could not be found.
  if (argc < 2) return 2;
  // atoi gives 0 for text that is not a number, and the range check below then rejects it.
  const int number = std::atoi(argv[1]);
  if (number < 1 || number > kBuiltinSkinCount) return 2;
  HMODULE engine = LoadLibraryA("SkinEngine.dll");
  auto attach = engine ? reinterpret_cast<SkinAttachImageProc>(
                             reinterpret_cast<void*>(GetProcAddress(engine, "SkinAttachImage")))
                       : nullptr;
  if (!attach) return 3;
  const std::string_view image = kBuiltinSkinImages[number - 1];
  // Zero hue, saturation and lightness show the skin as stored. The return value is ignored, so
  // the gallery opens even if the engine refuses the image.
  attach(image.data(), static_cast<int32_t>(image.size()), "", 0, 0, 0);

  const std::wstring title = L"皮肤 " + std::to_wstring(number);
  // The flag must be the second argument. MessageBoxW runs its own modal loop, so main returns as
  // soon as the box is dismissed.
  if (argc > 2 && std::strcmp(argv[2], "--box") == 0) {
    MessageBoxW(nullptr, L"无法连接翻译服务。\n请检查网络后再试一次。", title.c_str(), MB_OK | MB_ICONINFORMATION);
    return 0;
  }

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = GalleryProc;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = L"SkinGallery";
  RegisterClassW(&windowClass);
  // WS_CLIPCHILDREN keeps the parent's painting from drawing over its controls.
  HWND window = CreateWindowExW(0, L"SkinGallery", title.c_str(), WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                                CW_USEDEFAULT, CW_USEDEFAULT, 420, 310, nullptr, nullptr, nullptr, nullptr);
  CreateControls(window);
  ShowWindow(window, SW_SHOW);
  ShowStates();

  MSG message;
  // GetMessageW returns 0 on WM_QUIT and -1 on error, so the loop ends on either.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Handles Tab between the WS_TABSTOP controls and Enter for the default button, and dispatches
    // those messages itself.
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
