// The .SKN skin image: what the engine draws with, read from the bytes a program
// hands to SkinAttachImage. Portable: no Windows types, so it can be checked anywhere.
//
// Layout, version 1 (multi-byte numbers little-endian):
//
//   offset   size  field
//   0        4     magic ".SKN" (2E 53 4B 4E)
//   4        2     format version, 1
//   6        2     colour count n; exactly kRoleCount in version 1
//   8        4*n   colours in Role order, each red, green, blue, reserved (0)
//   8+4n     1     corner radius of push buttons and group frames in pixels, 0..12
//   9+4n     1     caption style: 0 flat (top colour only), 1 vertical gradient
//   10+4n    1     name length m, 0..64
//   11+4n    m     skin name, printable ASCII; only for people looking at the bytes
//
// The image must end right after the name. Anything else (short, long, another
// version, a non-zero reserved byte, a value out of range) rejects the whole image,
// so a damaged image never half-changes the look.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace skin {

enum class Role : uint8_t {
  Face,                  // window, dialog and group-box background
  Text,                  // static text on the face
  CaptionTop,            // active title bar, top of the gradient
  CaptionBottom,         // active title bar, bottom of the gradient
  CaptionText,           // active title text and close glyph
  InactiveCaptionTop,
  InactiveCaptionBottom,
  InactiveCaptionText,
  Border,                // outer frame of top-level windows
  GroupLine,             // group-box frame line
  GroupText,             // group-box caption
  ButtonTop,             // push button face, top of the gradient
  ButtonBottom,
  ButtonText,
  ButtonBorder,
  HotTop,                // push button under the mouse
  HotBottom,
  PressedTop,            // push button held down
  PressedBottom,
  FocusRing,             // focused push button outline, focused edit border
  EditBack,              // edit box background
  EditText,
  EditBorder,            // edit box border without focus
  DisabledText,
  Count
};

inline constexpr int kRoleCount = static_cast<int>(Role::Count);
inline constexpr uint16_t kFormatVersion = 1;
inline constexpr uint8_t kMaxCornerRadius = 12;
inline constexpr uint8_t kMaxNameLength = 64;

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

enum class CaptionStyle : uint8_t { Flat = 0, Gradient = 1 };

struct Palette {
  Rgb colours[kRoleCount];
  uint8_t cornerRadius = 0;
  CaptionStyle captionStyle = CaptionStyle::Flat;

  const Rgb& operator[](Role role) const { return colours[static_cast<int>(role)]; }
  Rgb& operator[](Role role) { return colours[static_cast<int>(role)]; }
};

// The palette of a well-formed image; nullopt for anything else, including an
// empty view (a null image).
std::optional<Palette> ReadSkinImage(std::string_view image);

}  // namespace skin
