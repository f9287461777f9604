#include <algorithm>

#include "gdi_paint.h"
#include "painters.h"
#include "skin_theme.h"

namespace skin {
namespace {

// Draws the caption where the button's alignment styles put it.
void DrawCaption(HWND button, HDC dc, RECT area, UINT prefixFlag) {
  const WindowText text(button);
  if (text.empty()) return;
  const LONG style = GetWindowLongW(button, GWL_STYLE);
  UINT format = prefixFlag;
  switch (style & BS_CENTER) {
    case BS_LEFT: format |= DT_LEFT; break;
    case BS_RIGHT: format |= DT_RIGHT; break;
    default: format |= DT_CENTER; break;
  }
  if (!(style & BS_MULTILINE)) {
    format |= DT_SINGLELINE;
  } else {
    format |= DT_WORDBREAK;
  }
  RECT measured = area;
  DrawTextW(dc, text.data(), text.size(), &measured, format | DT_CALCRECT);
  const int height = measured.bottom - measured.top;
  switch (style & BS_VCENTER) {
    case BS_TOP: break;
    case BS_BOTTOM: area.top = area.bottom - height; break;
    default: area.top += (area.bottom - area.top - height) / 2; break;
  }
  area.bottom = area.top + height;
  DrawTextW(dc, text.data(), text.size(), &area, format);
}

}  // namespace

ButtonLook ButtonLookOf(HWND button, bool hot) {
  const LRESULT state = SendMessageW(button, BM_GETSTATE, 0, 0);
  ButtonLook look;
  look.pushed = state & BST_PUSHED;
  look.focused = GetFocus() == button;
  look.hot = hot;
  look.enabled = IsWindowEnabled(button);
  look.isDefault = (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  look.showFocus = ShowsFocusCue(button);
  return look;
}

void PaintPushButton(HWND button, HDC target, const ButtonLook& look) {
  RECT rect;
  GetClientRect(button, &rect);
  BufferedDc buffer(target, rect);
  HDC dc = buffer.Dc();
  const Palette& palette = CurrentPalette();
  const int radius = std::min<int>(palette.cornerRadius, std::min(rect.right, rect.bottom) / 2);

  // The corners outside the rounding show the face the button stands on.
  FillSolid(dc, rect, palette[Role::Face]);
  Role top = Role::ButtonTop, bottom = Role::ButtonBottom;
  if (look.enabled && look.pushed) {
    top = Role::PressedTop, bottom = Role::PressedBottom;
  } else if (look.enabled && look.hot) {
    top = Role::HotTop, bottom = Role::HotBottom;
  }
  // The outline is the rim of a filled rounded shape, so its corners meet the face cleanly.
  const bool ringed = look.enabled && ((look.focused && look.showFocus) || look.isDefault);
  const int rim = look.enabled && look.focused && look.showFocus ? 2 : 1;
  {
    RoundClip clip(dc, rect, radius);
    FillSolid(dc, rect, palette[ringed ? Role::FocusRing : Role::ButtonBorder]);
  }
  {
    const RECT inner{rect.left + rim, rect.top + rim, rect.right - rim, rect.bottom - rim};
    RoundClip clip(dc, inner, std::max(radius - rim, 0));
    FillVerticalGradient(dc, inner, palette[top], palette[bottom]);
  }

  HGDIOBJ oldFont = SelectObject(dc, ControlFont(button));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColourOf(look.enabled ? Role::ButtonText : Role::DisabledText));
  RECT area{rect.left + 4, rect.top + 2, rect.right - 4, rect.bottom - 2};
  if (look.pushed) OffsetRect(&area, 1, 1);
  DrawCaption(button, dc, area, TextPrefixFlag(button));
  SelectObject(dc, oldFont);
}

}  // namespace skin
