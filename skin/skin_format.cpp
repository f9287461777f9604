/*
 * Checks a .SKN image against the layout in skin_format.h and turns it into a Palette: the header
 * and counts first, then each colour with its reserved byte, then the three trailing bytes and the
 * exact total length. Any mismatch returns nullopt before a Palette is returned, so a caller gets
 * all of an image or nothing.
 */
#include "skin_format.h"

namespace skin {
namespace {

constexpr std::string_view kMagic = ".SKN";
constexpr size_t kHeaderSize = 8;
constexpr size_t kColourSize = 4;

// Little-endian, low byte first: the bytes 01 00 read as 1.
uint16_t ReadU16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

uint8_t ByteAt(std::string_view bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

bool IsPrintableAscii(std::string_view name) {
  for (char c : name) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace

std::optional<Palette> ReadSkinImage(std::string_view image) {
  if (image.size() < kHeaderSize || image.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  if (ReadU16(image, 4) != kFormatVersion || ReadU16(image, 6) != kRoleCount) return std::nullopt;

  // With the 24 roles the tail starts at 8 + 4*24 = 104, and the radius, style and name-length
  // bytes must follow, so an image needs at least 107 bytes.
  const size_t tail = kHeaderSize + kColourSize * kRoleCount;
  if (image.size() < tail + 3) return std::nullopt;

  Palette palette;
  for (int i = 0; i < kRoleCount; ++i) {
    const size_t at = kHeaderSize + kColourSize * i;
    if (ByteAt(image, at + 3) != 0) return std::nullopt;
    palette.colours[i] = Rgb{ByteAt(image, at), ByteAt(image, at + 1), ByteAt(image, at + 2)};
  }

  palette.cornerRadius = ByteAt(image, tail);
  const uint8_t captionStyle = ByteAt(image, tail + 1);
  const uint8_t nameLength = ByteAt(image, tail + 2);
  if (palette.cornerRadius > kMaxCornerRadius || captionStyle > 1 || nameLength > kMaxNameLength) {
    return std::nullopt;
  }
  // The exact-length test also refuses trailing bytes: a 5-character name needs exactly 112 bytes.
  // Once the length matches, the substring is just the name.
  if (image.size() != tail + 3 + nameLength || !IsPrintableAscii(image.substr(tail + 3))) return std::nullopt;

  palette.captionStyle = static_cast<CaptionStyle>(captionStyle);
  return palette;
}

}  // namespace skin
