// Small GDI drawing helpers shared by the painters.
#pragma once

#include <windows.h>

#include "skin_format.h"

namespace skin {

void FillSolid(HDC dc, const RECT& rect, Rgb colour);
// Blends from top to bottom, one band of lines per colour step.
void FillVerticalGradient(HDC dc, const RECT& rect, Rgb top, Rgb bottom);
// Clips dc to a rounded rectangle for the life of the object, then restores it.
class RoundClip {
 public:
  RoundClip(HDC dc, const RECT& rect, int radius);
  ~RoundClip();
  RoundClip(const RoundClip&) = delete;
  RoundClip& operator=(const RoundClip&) = delete;

 private:
  HDC dc_;
  int saved_;
};
// A one-pixel outline along the inside of rect, rounded by radius.
void OutlineRounded(HDC dc, const RECT& rect, int radius, Rgb colour);
// A one-pixel outline along the inside of rect, square.
void OutlineSquare(HDC dc, const RECT& rect, Rgb colour);

// A window's text, read once, in a buffer from the process heap: the engine keeps
// clear of the C++ runtime so that the program carries a small image.
class WindowText {
 public:
  explicit WindowText(HWND hwnd);
  ~WindowText();
  WindowText(const WindowText&) = delete;
  WindowText& operator=(const WindowText&) = delete;

  const wchar_t* data() const { return text_; }
  int size() const { return length_; }
  bool empty() const { return length_ == 0; }

 private:
  wchar_t* text_ = nullptr;
  int length_ = 0;
};

// Prefix (mnemonic) and focus cues as the keyboard state asks for them.
UINT TextPrefixFlag(HWND hwnd);
bool ShowsFocusCue(HWND hwnd);

// The font a control draws with: its WM_GETFONT answer, else the stock GUI font.
HFONT ControlFont(HWND hwnd);

// Paints into memory and copies the result to the target DC when it goes, so a
// control is never seen half-drawn.
class BufferedDc {
 public:
  BufferedDc(HDC target, const RECT& rect);
  ~BufferedDc();
  BufferedDc(const BufferedDc&) = delete;
  BufferedDc& operator=(const BufferedDc&) = delete;

  // The DC to draw into: the buffer, or the target itself when no buffer could be had.
  HDC Dc() const { return buffer_ ? buffer_ : target_; }

 private:
  HDC target_;
  RECT rect_;
  HDC buffer_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
};

}  // namespace skin
