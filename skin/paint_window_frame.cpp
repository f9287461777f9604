#include <algorithm>

#include "gdi_paint.h"
#include "painters.h"
#include "skin_theme.h"

namespace skin {
namespace {

// The rectangles of the frame, in window coordinates.
struct FrameLayout {
  RECT whole;    // the window
  RECT inside;   // what lies within the frame below the title bar: left to the system
  RECT caption;  // the title bar band
};

bool LayOutFrame(HWND window, FrameLayout& layout) {
  RECT screen;
  GetWindowRect(window, &screen);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const int edge = origin.x - screen.left;
  const int clientTop = origin.y - screen.top;
  const int width = screen.right - screen.left, height = screen.bottom - screen.top;
  if (edge <= 0 || clientTop <= edge) return false;

  const bool toolWindow = GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW;
  const int captionHeight = std::min<int>(GetSystemMetrics(toolWindow ? SM_CYSMCAPTION : SM_CYCAPTION), clientTop - edge);
  layout.whole = RECT{0, 0, width, height};
  layout.caption = RECT{edge, edge, width - edge, edge + captionHeight};
  layout.inside = RECT{edge, edge + captionHeight, width - edge, height - edge};
  return true;
}

HICON SmallIconOf(HWND window) {
  for (WPARAM kind : {WPARAM{ICON_SMALL2}, WPARAM{ICON_SMALL}}) {
    if (auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind, 0))) return icon;
  }
  return reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
}

HFONT CreateCaptionFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
  metrics.lfCaptionFont.lfWeight = FW_BOLD;
  return CreateFontIndirectW(&metrics.lfCaptionFont);
}

// The close glyph sits over the system's close box, which keeps doing the work.
void DrawCloseGlyph(HDC dc, const RECT& caption, Rgb colour) {
  const int boxWidth = GetSystemMetrics(SM_CXSIZE) - 2;
  const RECT box{caption.right - 2 - boxWidth, caption.top + 2, caption.right - 2, caption.bottom - 2};
  const int size = std::max(4, std::min<int>(box.right - box.left, box.bottom - box.top) / 2 - 1);
  const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  HPEN pen = CreatePen(PS_SOLID, 2, ToColorRef(colour));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  const int half = size / 2;
  MoveToEx(dc, cx - half, cy - half, nullptr);
  LineTo(dc, cx + half, cy + half);
  MoveToEx(dc, cx + half, cy - half, nullptr);
  LineTo(dc, cx - half, cy + half);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void DrawTitle(HWND window, HDC dc, RECT area, Rgb colour) {
  if (HICON icon = SmallIconOf(window)) {
    const int size = GetSystemMetrics(SM_CXSMICON);
    const int top = area.top + (area.bottom - area.top - size) / 2;
    DrawIconEx(dc, area.left + 4, top, icon, size, size, 0, nullptr, DI_NORMAL);
    area.left += size + 8;
  } else {
    area.left += 6;
  }
  const WindowText title(window);
  if (title.empty()) return;
  HFONT font = CreateCaptionFont();
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ToColorRef(colour));
  DrawTextW(dc, title.data(), title.size(), &area,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (font) {
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
}

}  // namespace

void PaintWindowFrame(HWND window, bool active) {
  FrameLayout layout;
  if (!IsWindowVisible(window) || IsIconic(window) || !LayOutFrame(window, layout)) return;
  HDC target = GetWindowDC(window);
  if (!target) return;
  ExcludeClipRect(target, layout.inside.left, layout.inside.top, layout.inside.right, layout.inside.bottom);
  {
    BufferedDc buffer(target, layout.whole);
    HDC dc = buffer.Dc();
    const Palette& palette = CurrentPalette();
    const Role top = active ? Role::CaptionTop : Role::InactiveCaptionTop;
    const Role bottom = active ? Role::CaptionBottom : Role::InactiveCaptionBottom;
    const Role text = active ? Role::CaptionText : Role::InactiveCaptionText;

    FillSolid(dc, layout.whole, palette[Role::Face]);
    // The title bar reaches up to the outer line, so the top edge reads as part of it.
    const RECT band{1, 1, layout.whole.right - 1, layout.caption.bottom};
    FillVerticalGradient(dc, band, palette[top],
                         palette.captionStyle == CaptionStyle::Gradient ? palette[bottom] : palette[top]);
    OutlineSquare(dc, layout.whole, palette[Role::Border]);

    RECT titleArea = layout.caption;
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    if (style & WS_SYSMENU) {
      DrawCloseGlyph(dc, layout.caption, palette[text]);
      titleArea.right -= GetSystemMetrics(SM_CXSIZE) + 2;
    }
    DrawTitle(window, dc, titleArea, palette[text]);
  }
  ReleaseDC(window, target);
}

}  // namespace skin
