#include <algorithm>

#include "gdi_paint.h"
#include "painters.h"
#include "skin_theme.h"

namespace skin {
namespace {

// A group box usually parents the controls it frames; they paint themselves.
void KeepOffChildren(HWND parent, HDC dc) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  }
}

}  // namespace

void PaintGroupBox(HWND groupBox, HDC target) {
  RECT rect;
  GetClientRect(groupBox, &rect);
  const int saved = SaveDC(target);
  KeepOffChildren(groupBox, target);
  {
    BufferedDc buffer(target, rect);
    HDC dc = buffer.Dc();
    const Palette& palette = CurrentPalette();
    FillSolid(dc, rect, palette[Role::Face]);

    HGDIOBJ oldFont = SelectObject(dc, ControlFont(groupBox));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int radius = std::min<int>(palette.cornerRadius, std::min(rect.right, rect.bottom) / 2);
    RECT frame = rect;
    frame.top += metrics.tmHeight / 2;
    OutlineRounded(dc, frame, radius, palette[Role::GroupLine]);

    const WindowText text(groupBox);
    if (!text.empty()) {
      const UINT format = DT_SINGLELINE | TextPrefixFlag(groupBox);
      RECT measured{0, 0, rect.right, metrics.tmHeight};
      DrawTextW(dc, text.data(), text.size(), &measured, format | DT_CALCRECT);
      const int width = std::min<int>(measured.right, rect.right - 16);
      const LONG style = GetWindowLongW(groupBox, GWL_STYLE);
      int left = 8 + std::max(radius - 4, 0);
      if ((style & BS_CENTER) == BS_CENTER) {
        left = (rect.right - width) / 2;
      } else if ((style & BS_CENTER) == BS_RIGHT) {
        left = rect.right - left - width;
      }
      // The caption interrupts the frame line, with a little air on both sides.
      FillSolid(dc, RECT{left - 3, rect.top, left + width + 3, rect.top + metrics.tmHeight}, palette[Role::Face]);
      RECT caption{left, rect.top, left + width, rect.top + metrics.tmHeight};
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, ColourOf(IsWindowEnabled(groupBox) ? Role::GroupText : Role::DisabledText));
      DrawTextW(dc, text.data(), text.size(), &caption, format | DT_END_ELLIPSIS);
    }
    SelectObject(dc, oldFont);
  }
  RestoreDC(target, saved);
}

}  // namespace skin
