#include "shell/controls.h"

#include <string>

#include "shell/captions.h"
#include "shell/child_control.h"
#include "shell/group_box.h"

namespace {

// A Unicode window, although the program reads and writes it in the ANSI code
// page: the message loop hands a typed double-byte character over as two ANSI
// WM_CHAR halves, which the system joins again only for a Unicode window (an ANSI
// edit control of some systems takes each half for a character of its own).
HWND CreateEditBox(ControlPlace place, HWND parent, HINSTANCE instance) {
  constexpr DWORD kStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | ES_LEFT | ES_MULTILINE |
                           ES_AUTOVSCROLL | ES_WANTRETURN;
  HWND box = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", kStyle, place.left, place.top,
                             place.width, place.height, parent, nullptr, instance, nullptr);
  if (box) {
    UseGuiFont(box);
    SendMessageA(box, EM_LIMITTEXT, 0, 0);  // 0: the largest limit the control has
    SendMessageA(box, EM_SETSEL, 0, 0);
    SendMessageA(box, EM_SCROLLCARET, 0, 0);
  }
  return box;
}

HWND CreateTranslateButton(ControlPlace place, HWND parent, HINSTANCE instance) {
  constexpr DWORD kStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON |
                           BS_MULTILINE | BS_CENTER | BS_VCENTER;
  return CreateChildControl(0, "BUTTON", captions::kTranslate, kStyle, place, parent, instance);
}

}  // namespace

MainWindowControls CreateMainWindowControls(HWND mainWindow, HINSTANCE instance) {
  MainWindowControls c;
  c.分组框1 = CreateGroupBox(captions::kInputFrame, {0, 0, 312, 144}, mainWindow, instance);
  c.编辑框1 = CreateEditBox({8, 16, 296, 120}, c.分组框1, instance);
  c.按钮1 = CreateTranslateButton({96, 152, 120, 24}, mainWindow, instance);
  c.分组框2 = CreateGroupBox(captions::kOutputFrame, {0, 176, 312, 152}, mainWindow, instance);
  c.编辑框2 = CreateEditBox({8, 16, 296, 128}, c.分组框2, instance);
  for (HWND control : {c.分组框1, c.编辑框1, c.按钮1, c.分组框2, c.编辑框2}) {
    if (control) ShowWindow(control, SW_SHOWNA);
  }
  return c;
}

Text ReadEditText(HWND editBox) {
  const int length = GetWindowTextLengthA(editBox);
  if (length <= 0) return Text();
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(editBox, buffer.data(), length + 1);
  return Text(std::string_view(buffer.data(), static_cast<size_t>(copied > 0 ? copied : 0)));
}

void WriteEditText(HWND editBox, const Text& text) { SetWindowTextA(editBox, text.CString()); }

void WriteCaption(HWND control, const Text& caption) { SetWindowTextA(control, caption.CString()); }
