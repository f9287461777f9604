// SkinEngine.dll in a process of its own (one per test case): what it refuses,
// what it skins, that the skinned controls behave as before, and that it draws
// in the skin's colours. Needs a display; the engine is the one beside this test.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "shell/skin_data.h"
#include "skin_engine.h"
#include "skin_format.h"

namespace {

using skin::Role;

constexpr int kApplied = 28;

std::string_view Image(int number) { return kBuiltinSkinImages[number - 1]; }

COLORREF ColourOf(int number, Role role) {
  const skin::Rgb c = (*skin::ReadSkinImage(Image(number)))[role];
  return RGB(c.red, c.green, c.blue);
}

// A captioned window with a group box framing an edit box, and a push button:
// the program's window in small.
struct Form {
  HWND window = nullptr, group = nullptr, edit = nullptr, button = nullptr;
  int clicks = 0;

  Form() {
    static const bool registered = [] {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = Proc;
      windowClass.lpszClassName = L"SkinTestForm";
      return RegisterClassW(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    window = CreateWindowExW(0, L"SkinTestForm", L"表单", WS_CAPTION | WS_SYSMENU, 10, 10, 320, 240, nullptr,
                             nullptr, nullptr, this);
    group = Child(window, L"BUTTON", L"中文区", BS_GROUPBOX, 0, 0, 300, 120);
    edit = Child(group, L"EDIT", L"", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 8, 16, 280, 96, WS_EX_CLIENTEDGE);
    button = Child(window, L"BUTTON", L"翻译", WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE, 96, 130, 120, 24);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
  }
  ~Form() {
    if (IsWindow(window)) DestroyWindow(window);
  }

  static HWND Child(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, int x, int y, int w,
                    int h, DWORD exStyle = 0) {
    return CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                           nullptr, nullptr);
  }

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && form) ++form->clicks;
    return DefWindowProcW(window, message, wParam, lParam);
  }
};

bool IsSkinned(HWND window) {
  return static_cast<ULONG_PTR>(GetWindowLongPtrW(window, GWLP_WNDPROC)) != GetClassLongPtrW(window, GCLP_WNDPROC);
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// What a window paints (WM_PRINTCLIENT, after WM_ERASEBKGND for its background) at one point.
COLORREF PaintedAt(HWND window, int x, int y, bool background = false) {
  RECT client;
  GetClientRect(window, &client);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  if (background) {
    SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  } else {
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  }
  const COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return colour;
}

// The background colour a parent sets for a child control's WM_CTLCOLOR* message.
COLORREF ControlBackground(HWND parent, UINT message, HWND control) {
  HDC dc = CreateCompatibleDC(nullptr);
  SetBkColor(dc, RGB(1, 2, 3));
  SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  const COLORREF colour = GetBkColor(dc);
  DeleteDC(dc);
  return colour;
}

class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA("SkinEngine.dll");
    ASSERT_TRUE(module);
    attach = reinterpret_cast<SkinAttachImageProc>(reinterpret_cast<void*>(GetProcAddress(module, "SkinAttachImage")));
    ASSERT_TRUE(attach);
  }

  int32_t Attach(int number, int32_t hue = 0, int32_t saturation = 0, int32_t lightness = 0) {
    return attach(Image(number).data(), static_cast<int32_t>(Image(number).size()), "", hue, saturation,
                  lightness);
  }

  HMODULE module = nullptr;
  SkinAttachImageProc attach = nullptr;
};

TEST_F(Engine, RefusesMissingOrDamagedImagesAndChangesNothing) {
  const std::string valid(Image(kApplied));
  const struct {
    const char* what;
    const void* image;
    int32_t size;
  } cases[] = {
      {"null image, size 0", nullptr, 0},
      {"null image with a size", nullptr, 100},
      {"size 0", valid.data(), 0},
      {"negative size", valid.data(), -5},
      {"cut short", valid.data(), static_cast<int32_t>(valid.size() - 1)},
      {"not a skin", "MZ\x90\0", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(attach(c.image, c.size, "", 0, 0, 0), 0) << c.what;
  EXPECT_EQ(attach(valid.data(), 0, nullptr, 7, 7, 7), 0);

  Form form;
  for (HWND w : {form.window, form.group, form.edit, form.button}) EXPECT_FALSE(IsSkinned(w));
}

TEST_F(Engine, SkinsTheThreadsWindowsNowAndLater) {
  Form before;
  ASSERT_EQ(Attach(kApplied), 1);
  Form after;
  for (const Form* form : {&before, &after}) {
    for (HWND w : {form->window, form->group, form->edit, form->button}) EXPECT_TRUE(IsSkinned(w));
    EXPECT_EQ(ControlBackground(form->group, WM_CTLCOLOREDIT, form->edit), ColourOf(kApplied, Role::EditBack));
    EXPECT_EQ(ControlBackground(form->window, WM_CTLCOLORSTATIC, form->group), ColourOf(kApplied, Role::Face));
  }
}

bool boxSkinned = false;

BOOL CALLBACK AnswerBox(HWND window, LPARAM) {
  wchar_t name[16];
  if (GetClassNameW(window, name, 16) && lstrcmpW(name, L"#32770") == 0) {
    boxSkinned = IsSkinned(window);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  }
  return TRUE;
}

void CALLBACK LookAtBox(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  EnumThreadWindows(GetCurrentThreadId(), AnswerBox, 0);
}

TEST_F(Engine, SkinsMessageBoxes) {
  ASSERT_EQ(Attach(kApplied), 1);
  // The box is modal: look at it from a timer inside its loop, then answer it.
  SetTimer(nullptr, 0, 100, LookAtBox);
  EXPECT_EQ(MessageBoxW(nullptr, L"text", L"title", MB_OK), IDOK);
  EXPECT_TRUE(boxSkinned);
}

TEST_F(Engine, SkinnedControlsBehaveAsBefore) {
  Form form;
  ASSERT_EQ(Attach(kApplied), 1);

  // Texts, in both character sets.
  for (HWND w : {form.window, form.group, form.edit, form.button}) {
    SetWindowTextW(w, L"你好 world");
    wchar_t wide[32] = {};
    GetWindowTextW(w, wide, 32);
    EXPECT_STREQ(wide, L"你好 world");
    SetWindowTextA(w, "\xb7\xad\xd2\xeb");  // 翻译 in GBK
    char ansi[32] = {};
    GetWindowTextA(w, ansi, 32);
    EXPECT_STREQ(ansi, "\xb7\xad\xd2\xeb");
  }

  // Clicks, by message and by keyboard on the focused button.
  SendMessageW(form.button, BM_CLICK, 0, 0);
  EXPECT_EQ(form.clicks, 1);
  SetFocus(form.button);
  EXPECT_EQ(GetFocus(), form.button);
  EXPECT_TRUE(SendMessageW(form.button, BM_GETSTATE, 0, 0) & BST_FOCUS);
  SendMessageW(form.button, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageW(form.button, WM_KEYUP, VK_SPACE, 0xC0000001);
  Pump();
  EXPECT_EQ(form.clicks, 2);

  // Typing into the edit box, Enter included.
  SetFocus(form.edit);
  EXPECT_EQ(GetFocus(), form.edit);
  EXPECT_FALSE(SendMessageW(form.button, BM_GETSTATE, 0, 0) & BST_FOCUS);
  SetWindowTextW(form.edit, L"");
  for (wchar_t c : {L'a', L'中', L'\r', L'b'}) SendMessageW(form.edit, WM_CHAR, c, 1);
  wchar_t typed[16] = {};
  GetWindowTextW(form.edit, typed, 16);
  EXPECT_STREQ(typed, L"a中\r\nb");

  DestroyWindow(form.window);
  EXPECT_FALSE(IsWindow(form.button));
}

TEST_F(Engine, DrawsInTheSkinsColoursAndTint) {
  Form form;
  ASSERT_EQ(Attach(kApplied), 1);
  RECT button;
  GetClientRect(form.button, &button);
  const COLORREF face = ColourOf(kApplied, Role::Face);
  EXPECT_EQ(PaintedAt(form.window, 1, 200, true), face);
  EXPECT_EQ(PaintedAt(form.group, 3, 60), face);  // left of the framed edit box
  const COLORREF middle = PaintedAt(form.button, 4, button.bottom / 2);
  const COLORREF top = ColourOf(kApplied, Role::ButtonTop), bottom = ColourOf(kApplied, Role::ButtonBottom);
  EXPECT_GE(GetGValue(middle), std::min(GetGValue(top), GetGValue(bottom)));
  EXPECT_LE(GetGValue(middle), std::max(GetGValue(top), GetGValue(bottom)));
  EXPECT_NE(middle, GetSysColor(COLOR_BTNFACE));

  // Lightness -100 turns every colour black; another skin brings its own face.
  ASSERT_EQ(Attach(kApplied, 0, 0, -100), 1);
  EXPECT_EQ(PaintedAt(form.window, 1, 200, true), RGB(0, 0, 0));
  ASSERT_EQ(Attach(12), 1);
  EXPECT_EQ(PaintedAt(form.group, 3, 60), ColourOf(12, Role::Face));
}

// The middle of a vertical gradient: each channel near the mean of its ends.
bool NearMiddle(COLORREF colour, COLORREF top, COLORREF bottom) {
  constexpr int kTolerance = 4;
  const auto closeToMean = [](int c, int a, int b) { return std::abs(2 * c - a - b) <= 2 * kTolerance; };
  return closeToMean(GetRValue(colour), GetRValue(top), GetRValue(bottom)) &&
         closeToMean(GetGValue(colour), GetGValue(top), GetGValue(bottom)) &&
         closeToMean(GetBValue(colour), GetBValue(top), GetBValue(bottom));
}

// The colour of a window's outermost frame pixel, left edge, half-way down.
COLORREF EdgeOf(HWND window) {
  RECT outer;
  GetWindowRect(window, &outer);
  HDC dc = GetWindowDC(window);
  const COLORREF colour = GetPixel(dc, 0, (outer.bottom - outer.top) / 2);
  ReleaseDC(window, dc);
  return colour;
}

TEST_F(Engine, DrawsEveryButtonStateAndTheEditBorder) {
  Form form;
  ASSERT_EQ(Attach(kApplied), 1);
  Pump();  // the frames are painted again in the skin's colours
  const auto colour = [](Role role) { return ColourOf(kApplied, role); };
  RECT button;
  GetClientRect(form.button, &button);
  const int middle = button.bottom / 2;
  const auto fill = [&] { return PaintedAt(form.button, 4, middle); };
  // The skin gives each state a gradient of its own.
  const auto middleOf = [&](Role top, Role bottom) { return NearMiddle(fill(), colour(top), colour(bottom)); };
  ASSERT_FALSE(NearMiddle(colour(Role::HotTop), colour(Role::ButtonTop), colour(Role::ButtonBottom)) &&
               NearMiddle(colour(Role::HotBottom), colour(Role::ButtonTop), colour(Role::ButtonBottom)));

  EXPECT_TRUE(middleOf(Role::ButtonTop, Role::ButtonBottom)) << std::hex << fill();
  SendMessageW(form.button, WM_MOUSEMOVE, 0, MAKELPARAM(4, middle));  // under the mouse
  EXPECT_TRUE(middleOf(Role::HotTop, Role::HotBottom)) << std::hex << fill();
  EXPECT_FALSE(middleOf(Role::ButtonTop, Role::ButtonBottom));
  SendMessageW(form.button, WM_MOUSELEAVE, 0, 0);
  SendMessageW(form.button, BM_SETSTATE, TRUE, 0);  // held down
  EXPECT_TRUE(middleOf(Role::PressedTop, Role::PressedBottom)) << std::hex << fill();
  EXPECT_FALSE(middleOf(Role::HotTop, Role::HotBottom));
  SendMessageW(form.button, BM_SETSTATE, FALSE, 0);
  EXPECT_TRUE(middleOf(Role::ButtonTop, Role::ButtonBottom)) << std::hex << fill();

  // Focused, with focus cues shown: a ring two pixels wide; the edit box's border
  // takes the ring's colour while the box has the focus.
  SendMessageW(form.window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  SetFocus(form.button);
  Pump();
  EXPECT_EQ(PaintedAt(form.button, 1, middle), colour(Role::FocusRing));
  EXPECT_EQ(EdgeOf(form.edit), colour(Role::EditBorder));
  SetFocus(form.edit);
  Pump();
  EXPECT_EQ(PaintedAt(form.button, 0, middle), colour(Role::ButtonBorder));
  EXPECT_NE(PaintedAt(form.button, 1, middle), colour(Role::FocusRing));
  EXPECT_EQ(EdgeOf(form.edit), colour(Role::FocusRing));
}

TEST_F(Engine, StaysLoadedWhileSkinnedWindowsMayCallIt) {
  Form form;
  ASSERT_EQ(Attach(kApplied), 1);
  FreeLibrary(module);
  EXPECT_TRUE(GetModuleHandleA("SkinEngine.dll"));
  Form later;
  EXPECT_TRUE(IsSkinned(later.button));
  SendMessageW(form.button, BM_CLICK, 0, 0);
  EXPECT_EQ(form.clicks, 1);
  RedrawWindow(form.window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace
