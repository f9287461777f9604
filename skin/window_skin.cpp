/*
 * Subclasses chosen windows by replacing their window procedure with SkinProc and keeping the old
 * procedure and a state word in two window properties. SkinWindow fixes the kind once and writes
 * both properties before the procedure is swapped. SkinProc reads them on every message, answers
 * control-colour requests for the window's children, and passes the message to a handler for its
 * kind. Most handlers let the original procedure run first and then paint over its output,
 * checking StillOurs because that call may destroy the window or replace its procedure. On
 * WM_NCDESTROY both properties are removed after the original procedure has run.
 */
#include "window_skin.h"

#include "painters.h"
#include "skin_theme.h"

namespace skin {
namespace {

// The kinds start at 1, so a state word of 0 matches no case in SkinProc's switch.
enum class Kind : uintptr_t { Frame = 1, Container, Button, Edit };

// Per-window state lives in two window properties, so nothing the engine
// allocates can outlive a window or be reached after it is gone.
constexpr wchar_t kProcProp[] = L"SkinEngine.Proc";
constexpr wchar_t kStateProp[] = L"SkinEngine.State";

// State bits beside the kind (low byte).
constexpr uintptr_t kUnicode = 1 << 8;      // subclassed through the wide API
constexpr uintptr_t kHot = 1 << 9;          // mouse over the push button
constexpr uintptr_t kActive = 1 << 10;      // title bar drawn as active
// The look sits from bit 16 up, above the kind byte and the flags. PackLook always sets bit 0, so
// a stored look is never 0, and the first RefreshButton on a button always paints.
constexpr uintptr_t kLookShift = 16;         // last ButtonLook painted, packed

struct WindowState {
  WNDPROC original;
  uintptr_t bits;
  Kind kind() const { return static_cast<Kind>(bits & 0xFF); }
};

// Returns false when no procedure is stored, either because the window was never taken or because
// WM_NCDESTROY has already removed the property. bits is then 0 when its property is absent.
bool ReadState(HWND hwnd, WindowState& state) {
  state.original = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kProcProp));
  state.bits = reinterpret_cast<uintptr_t>(GetPropW(hwnd, kStateProp));
  return state.original != nullptr;
}

void WriteBits(HWND hwnd, uintptr_t bits) { SetPropW(hwnd, kStateProp, reinterpret_cast<HANDLE>(bits)); }

// Uses the same API, wide or ANSI, that SkinWindow used to read and replace the procedure.
LRESULT CallOriginal(HWND hwnd, const WindowState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  return state.bits & kUnicode ? CallWindowProcW(state.original, hwnd, message, wParam, lParam)
                               : CallWindowProcA(state.original, hwnd, message, wParam, lParam);
}

// After a nested call the window may be gone, or taken by another window.
bool StillOurs(HWND hwnd, const WindowState& state) {
  return IsWindow(hwnd) && reinterpret_cast<WNDPROC>(GetPropW(hwnd, kProcProp)) == state.original;
}

// Names longer than 15 characters come back cut short and cannot equal the short names compared
// here.
bool IsClass(HWND hwnd, const wchar_t* name) {
  wchar_t className[16];
  return GetClassNameW(hwnd, className, 16) > 0 && lstrcmpiW(className, name) == 0;
}

// BS_OWNERDRAW, check-box and radio types differ under BS_TYPEMASK, so they stay unskinned, as do
// push buttons showing a bitmap or an icon.
bool IsSkinnedPushButton(LONG style) {
  const LONG type = style & BS_TYPEMASK;
  return (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) && !(style & (BS_BITMAP | BS_ICON));
}

bool IsGroupBox(LONG style) { return (style & BS_TYPEMASK) == BS_GROUPBOX; }

// Sets kind even when it returns false. WS_CAPTION is two bits, and a top-level window needs both.
// Among children, every Button and Edit is taken, and otherwise only dialog-class windows
// (#32770), as containers.
bool KindToSkin(HWND hwnd, Kind& kind) {
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  if (!(style & WS_CHILD)) {
    kind = Kind::Frame;
    return (style & WS_CAPTION) == WS_CAPTION;
  }
  if (IsClass(hwnd, L"Button")) {
    kind = Kind::Button;  // what a button is gets decided at each message: styles can change
    return true;
  }
  if (IsClass(hwnd, L"Edit")) {
    kind = Kind::Edit;
    return true;
  }
  kind = Kind::Container;
  return IsClass(hwnd, L"#32770");
}

// Answers for the controls a skinned window parents; 0 leaves the message to it.
LRESULT ControlColours(UINT message, HDC dc) {
  // When the theme has no brush yet, the cast gives 0 and SkinProc passes the message on, but the
  // text and background colours have already been set on the DC.
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      SetTextColor(dc, ColourOf(Role::EditText));
      SetBkColor(dc, ColourOf(Role::EditBack));
      return reinterpret_cast<LRESULT>(EditBrush());
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORMSGBOX:
      SetTextColor(dc, ColourOf(Role::Text));
      SetBkColor(dc, ColourOf(Role::Face));
      return reinterpret_cast<LRESULT>(FaceBrush());
    default:
      return 0;
  }
}

LRESULT FillBackground(HWND hwnd, HDC dc) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  FillRect(dc, &rect, FaceBrush());
  // Nonzero tells the system the background is erased.
  return 1;
}

// state is a copy; the kActive change below updates it so that the paint after the original call
// uses the new value.
LRESULT FrameMessage(HWND hwnd, WindowState state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return FillBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_NCACTIVATE:
      // Nonzero wParam means the window is becoming active. The flag is saved before the original
      // runs so that PaintWindowFrame, and any later message, sees it.
      state.bits = wParam ? state.bits | kActive : state.bits & ~kActive;
      WriteBits(hwnd, state.bits);
      break;
    case WM_NCPAINT:
    case WM_SETTEXT:
    case WM_SETICON:
    case WM_ENABLE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONUP:
    case WM_NCMOUSEMOVE:
    case WM_NCMOUSELEAVE:
    case WM_SYSCOMMAND:
    case WM_EXITMENULOOP:
      break;
    default:
      return CallOriginal(hwnd, state, message, wParam, lParam);
  }
  // The system draws its own frame in these; ours goes over it afterwards.
  const LRESULT result = CallOriginal(hwnd, state, message, wParam, lParam);
  // An lParam of -1 asks that the frame not be repainted for the change, so ours is skipped too.
  if (message == WM_NCACTIVATE && lParam == -1) return result;
  if (StillOurs(hwnd, state)) PaintWindowFrame(hwnd, state.bits & kActive);
  return result;
}

// For example, a pushed, focused button packs to 1|2|4 = 7.
uintptr_t PackLook(const ButtonLook& look) {
  return uintptr_t{1} | look.pushed << 1 | look.focused << 2 | look.hot << 3 | look.enabled << 4 |
         look.isDefault << 5 | look.showFocus << 6;
}

// Paints the button when its look changed since the last painting (or always).
void RefreshButton(HWND hwnd, bool always) {
  WindowState state;
  if (!ReadState(hwnd, state) || !IsWindowVisible(hwnd)) return;
  const ButtonLook look = ButtonLookOf(hwnd, state.bits & kHot);
  const uintptr_t packed = PackLook(look);
  // Skips the paint when nothing that PackLook records has changed, unless the caller forced it.
  if (!always && (state.bits >> kLookShift) == packed) return;
  // Keeps the low 16 bits (kind, kUnicode, kHot, kActive) and replaces only the stored look.
  WriteBits(hwnd, (state.bits & ((uintptr_t{1} << kLookShift) - 1)) | packed << kLookShift);
  if (HDC dc = GetDC(hwnd)) {
    PaintPushButton(hwnd, dc, look);
    ReleaseDC(hwnd, dc);
  }
}

LRESULT PaintMessage(HWND hwnd, UINT message, WPARAM wParam, void (*paint)(HWND, HDC)) {
  // When a DC comes in wParam, painting goes straight into it. BeginPaint is used only for a
  // normal WM_PAINT.
  if (message == WM_PRINTCLIENT || (message == WM_PAINT && wParam)) {
    paint(hwnd, reinterpret_cast<HDC>(wParam));
    return 0;
  }
  PAINTSTRUCT ps;
  if (HDC dc = BeginPaint(hwnd, &ps)) {
    paint(hwnd, dc);
    EndPaint(hwnd, &ps);
  }
  return 0;
}

// Always paints, but records the look as RefreshButton does, so a later refresh with the same look
// is skipped.
void PaintButtonNow(HWND hwnd, HDC dc) {
  WindowState state;
  if (!ReadState(hwnd, state)) return;
  const ButtonLook look = ButtonLookOf(hwnd, state.bits & kHot);
  WriteBits(hwnd, (state.bits & ((uintptr_t{1} << kLookShift) - 1)) | PackLook(look) << kLookShift);
  PaintPushButton(hwnd, dc, look);
}

LRESULT PushButtonMessage(HWND hwnd, WindowState state, UINT message, WPARAM wParam, LPARAM lParam) {
  // Text, font, UI-state and style changes can alter the drawing without altering the packed look,
  // so they force a repaint.
  bool always = false;
  switch (message) {
    case WM_ERASEBKGND:
      // The painter covers the whole button, so erasing would only flicker.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return PaintMessage(hwnd, message, wParam, PaintButtonNow);
    case WM_MOUSEMOVE:
      // Only the first move sets kHot and asks for WM_MOUSELEAVE. That request ends once the leave
      // is posted, so the next hover asks again.
      if (!(state.bits & kHot)) {
        WriteBits(hwnd, state.bits | kHot);
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
      }
      break;
    case WM_MOUSELEAVE:
      WriteBits(hwnd, state.bits & ~kHot);
      break;
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_UPDATEUISTATE:
    case BM_SETSTYLE:
      always = true;
      break;
    case BM_SETSTATE:
    case BM_CLICK:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CAPTURECHANGED:
    case WM_CHANGEUISTATE:
      break;
    default:
      return CallOriginal(hwnd, state, message, wParam, lParam);
  }
  // The button's own procedure draws on these at once; ours goes over it.
  const LRESULT result = CallOriginal(hwnd, state, message, wParam, lParam);
  // RefreshButton reads the properties again, so it sees the kHot change written above even though
  // state is a stale copy.
  if (StillOurs(hwnd, state)) RefreshButton(hwnd, always);
  return result;
}

// A group box is drawn wholly by PaintGroupBox. Changes that alter its text, font or enabled state
// only invalidate it, and the next WM_PAINT draws it.
LRESULT GroupBoxMessage(HWND hwnd, WindowState state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return PaintMessage(hwnd, message, wParam, PaintGroupBox);
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_ENABLE:
    case WM_UPDATEUISTATE: {
      const LRESULT result = CallOriginal(hwnd, state, message, wParam, lParam);
      if (StillOurs(hwnd, state)) InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    default:
      return CallOriginal(hwnd, state, message, wParam, lParam);
  }
}

// Only the border of an edit box is ours. It is painted again after each message on which the
// original may redraw the non-client area or change focus or state.
LRESULT EditMessage(HWND hwnd, WindowState state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCPAINT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_STYLECHANGED: {
      const LRESULT result = CallOriginal(hwnd, state, message, wParam, lParam);
      if (StillOurs(hwnd, state)) PaintEditBorder(hwnd);
      return result;
    }
    default:
      return CallOriginal(hwnd, state, message, wParam, lParam);
  }
}

LRESULT CALLBACK SkinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowState state;
  // A message arriving after WM_NCDESTROY removed the properties has no original to call, so it
  // goes to DefWindowProcW.
  if (!ReadState(hwnd, state)) return DefWindowProcW(hwnd, message, wParam, lParam);
  // WM_NCDESTROY is the window's last message, so the properties are dropped only after the
  // original has seen it.
  if (message == WM_NCDESTROY) {
    const LRESULT result = CallOriginal(hwnd, state, message, wParam, lParam);
    RemovePropW(hwnd, kProcProp);
    RemovePropW(hwnd, kStateProp);
    return result;
  }
  // Checked before the kind, so any skinned window, whatever its kind, answers for the controls it
  // parents.
  if (LRESULT brush = ControlColours(message, reinterpret_cast<HDC>(wParam))) return brush;

  switch (state.kind()) {
    case Kind::Frame:
      return FrameMessage(hwnd, state, message, wParam, lParam);
    case Kind::Container:
      if (message == WM_ERASEBKGND) return FillBackground(hwnd, reinterpret_cast<HDC>(wParam));
      break;
    case Kind::Button: {
      const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
      if (IsSkinnedPushButton(style)) return PushButtonMessage(hwnd, state, message, wParam, lParam);
      if (IsGroupBox(style)) return GroupBoxMessage(hwnd, state, message, wParam, lParam);
      break;
    }
    case Kind::Edit:
      return EditMessage(hwnd, state, message, wParam, lParam);
  }
  return CallOriginal(hwnd, state, message, wParam, lParam);
}

// True if the window is either the thread's active window or the foreground window.
bool IsActiveWindow(HWND hwnd) { return GetActiveWindow() == hwnd || GetForegroundWindow() == hwnd; }

}  // namespace

void SkinWindow(HWND hwnd) {
  Kind kind;
  // A window that already holds the property is left alone, so reaching it both through the
  // creation hook and through enumeration subclasses it only once.
  if (GetPropW(hwnd, kProcProp) || !KindToSkin(hwnd, kind)) return;
  const bool unicode = IsWindowUnicode(hwnd);
  uintptr_t bits = static_cast<uintptr_t>(kind) | (unicode ? kUnicode : 0);
  // A frame has had no WM_NCACTIVATE yet, so its first active state is taken from the system.
  if (kind == Kind::Frame && IsActiveWindow(hwnd)) bits |= kActive;
  // The properties must be in place before the first message reaches SkinProc.
  const auto original = reinterpret_cast<WNDPROC>(unicode ? GetWindowLongPtrW(hwnd, GWLP_WNDPROC)
                                                          : GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
  // If the procedure cannot be read or stored, the window is not touched.
  if (!original || !SetPropW(hwnd, kProcProp, reinterpret_cast<HANDLE>(original))) return;
  WriteBits(hwnd, bits);
  const auto ours = reinterpret_cast<LONG_PTR>(SkinProc);
  // SetWindowLongPtr returns the previous procedure, which is known to be non-null, so 0 means it
  // failed. The properties are then removed, leaving the window as it was.
  if (!(unicode ? SetWindowLongPtrW(hwnd, GWLP_WNDPROC, ours) : SetWindowLongPtrA(hwnd, GWLP_WNDPROC, ours))) {
    RemovePropW(hwnd, kProcProp);
    RemovePropW(hwnd, kStateProp);
  }
}

void RedrawInSkin(HWND hwnd) {
  // RDW_FRAME adds a WM_NCPAINT so the frame is redrawn, and RDW_ALLCHILDREN includes every
  // descendant.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace skin
