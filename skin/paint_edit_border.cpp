#include <algorithm>

#include "gdi_paint.h"
#include "painters.h"
#include "skin_theme.h"

namespace skin {

void PaintEditBorder(HWND edit) {
  RECT screen;
  GetWindowRect(edit, &screen);
  POINT origin{0, 0};
  ClientToScreen(edit, &origin);
  // Only the edge (client edge or border) is ours; scroll bars lie inside it.
  const int thickness = std::min(origin.x - screen.left, origin.y - screen.top);
  if (thickness <= 0 || !IsWindowVisible(edit)) return;
  HDC dc = GetWindowDC(edit);
  if (!dc) return;

  const Palette& palette = CurrentPalette();
  const bool focused = GetFocus() == edit;
  // Read-only and disabled boxes sit on the face colour (WM_CTLCOLORSTATIC).
  const bool plain = !IsWindowEnabled(edit) || (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY);
  RECT ring{0, 0, screen.right - screen.left, screen.bottom - screen.top};
  OutlineSquare(dc, ring, palette[focused ? Role::FocusRing : Role::EditBorder]);
  for (int i = 1; i < thickness; ++i) {
    InflateRect(&ring, -1, -1);
    const Role fill = focused && i == 1 ? Role::FocusRing : plain ? Role::Face : Role::EditBack;
    OutlineSquare(dc, ring, palette[fill]);
  }
  ReleaseDC(edit, dc);
}

}  // namespace skin
