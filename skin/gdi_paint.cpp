#include "gdi_paint.h"

#include "skin_theme.h"

namespace skin {

void FillSolid(HDC dc, const RECT& rect, Rgb colour) {
  // ExtTextOut with ETO_OPAQUE fills without creating a brush.
  SetBkColor(dc, ToColorRef(colour));
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void FillVerticalGradient(HDC dc, const RECT& rect, Rgb top, Rgb bottom) {
  const int height = rect.bottom - rect.top;
  if (height <= 0) return;
  for (int y = 0; y < height; ++y) {
    const int weight = height > 1 ? y * 256 / (height - 1) : 0;
    auto mix = [weight](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * weight / 256); };
    const RECT line{rect.left, rect.top + y, rect.right, rect.top + y + 1};
    FillSolid(dc, line, Rgb{mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue)});
  }
}

RoundClip::RoundClip(HDC dc, const RECT& rect, int radius) : dc_(dc), saved_(SaveDC(dc)) {
  // The region's right and bottom edges are exclusive, hence the +1.
  HRGN region = CreateRoundRectRgn(rect.left, rect.top, rect.right + 1, rect.bottom + 1, radius * 2, radius * 2);
  if (region) {
    ExtSelectClipRgn(dc, region, RGN_AND);
    DeleteObject(region);
  }
}

RoundClip::~RoundClip() { RestoreDC(dc_, saved_); }

void OutlineRounded(HDC dc, const RECT& rect, int radius, Rgb colour) {
  if (radius <= 0) return OutlineSquare(dc, rect, colour);
  HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(colour));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, radius * 2, radius * 2);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void OutlineSquare(HDC dc, const RECT& rect, Rgb colour) {
  FillSolid(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, colour);
  FillSolid(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
  FillSolid(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
  FillSolid(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

WindowText::WindowText(HWND hwnd) {
  const int capacity = GetWindowTextLengthW(hwnd) + 1;
  if (capacity <= 1) return;
  text_ = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, capacity * sizeof(wchar_t)));
  if (text_) length_ = GetWindowTextW(hwnd, text_, capacity);
}

WindowText::~WindowText() {
  if (text_) HeapFree(GetProcessHeap(), 0, text_);
}

UINT TextPrefixFlag(HWND hwnd) {
  return (SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0;
}

bool ShowsFocusCue(HWND hwnd) { return !(SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS); }

HFONT ControlFont(HWND hwnd) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

BufferedDc::BufferedDc(HDC target, const RECT& rect) : target_(target), rect_(rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  buffer_ = CreateCompatibleDC(target);
  bitmap_ = buffer_ ? CreateCompatibleBitmap(target, width, height) : nullptr;
  if (!bitmap_) {
    if (buffer_) DeleteDC(buffer_);
    buffer_ = nullptr;
    return;
  }
  oldBitmap_ = SelectObject(buffer_, bitmap_);
  SetWindowOrgEx(buffer_, rect.left, rect.top, nullptr);
}

BufferedDc::~BufferedDc() {
  if (!buffer_) return;
  BitBlt(target_, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, buffer_, rect_.left,
         rect_.top, SRCCOPY);
  SelectObject(buffer_, oldBitmap_);
  DeleteObject(bitmap_);
  DeleteDC(buffer_);
}

}  // namespace skin
