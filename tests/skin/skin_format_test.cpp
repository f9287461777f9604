/*
 * Tests skin::ReadSkinImage on hand-built images and on the built-in skins. ValidImage lays out
 * the format the reader accepts: a four-byte magic, a two-byte version, a colour count, one
 * four-byte entry per role, then corner radius, caption style and a length-prefixed name. Each
 * malformed case changes one part of that layout and expects the whole image to be refused. The
 * built-in checks require every shipped image to parse and to differ from the others, and skin
 * 28's texts to contrast with their grounds.
 */
#include "skin_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "shell/skin_data.h"

namespace skin {
namespace {

// A well-formed version 1 image: every role a colour of its own, the given tail.
std::string ValidImage(uint8_t radius = 4, uint8_t captionStyle = 1, std::string name = "Test") {
  std::string image = ".SKN";
  // Version 1 is written low byte first, so offset 4 holds the version and offset 5 must stay
  // zero.
  image += '\x01', image += '\x00';
  // The count at offset 6 must equal kRoleCount exactly; offset 7 is a zero byte, so the colours
  // start at offset 8.
  image += static_cast<char>(kRoleCount), image += '\x00';
  for (int i = 0; i < kRoleCount; ++i) {
    // Role i gets red i, green 100 + i and blue 200 + i, so no two roles share a colour and the
    // test below can tell which entry landed where.
    image += static_cast<char>(i), image += static_cast<char>(100 + i), image += static_cast<char>(200 + i);
    // Each entry's fourth byte is reserved, and the reader refuses any value but zero.
    image += '\0';
  }
  image += static_cast<char>(radius), image += static_cast<char>(captionStyle);
  // A single length byte comes before the name, and the reader requires it to match the bytes that
  // follow exactly.
  image += static_cast<char>(name.size());
  return image + name;
}

TEST(ReadSkinImage, ReadsEveryRoleAndTheStyle) {
  const auto palette = ReadSkinImage(ValidImage(7, 0));
  ASSERT_TRUE(palette);
  for (int i = 0; i < kRoleCount; ++i) {
    EXPECT_EQ(palette->colours[i], (Rgb{uint8_t(i), uint8_t(100 + i), uint8_t(200 + i)})) << "role " << i;
  }
  EXPECT_EQ(palette->cornerRadius, 7);
  EXPECT_EQ(palette->captionStyle, CaptionStyle::Flat);
  EXPECT_TRUE(ReadSkinImage(ValidImage(kMaxCornerRadius, 1, std::string(kMaxNameLength, 'n'))));
  // A zero radius and an empty name are accepted, as are the largest radius and name length above,
  // so both ends of each range are valid.
  EXPECT_TRUE(ReadSkinImage(ValidImage(0, 0, "")));
}

// Every one of these must be refused whole, so a damaged image never half-applies.
TEST(ReadSkinImage, RefusesMalformedImages) {
  const std::string valid = ValidImage();
  // Offset of the corner-radius byte: 8 header bytes plus 4 per role. Caption style follows at
  // tail + 1 and the name length at tail + 2.
  const size_t tail = 8 + 4 * kRoleCount;
  // Copies the valid image and replaces one byte, so each case differs from a valid image in one
  // place only.
  auto with = [&](size_t at, char byte) {
    std::string image = valid;
    image[at] = byte;
    return image;
  };
  const struct {
    const char* what;
    std::string image;
  } cases[] = {
      {"empty", ""},
      {"magic only", ".SKN"},
      {"other magic", with(0, 'X')},
      {"lower-case magic", with(1, 's')},
      {"version 0", with(4, 0)},
      {"version 2", with(4, 2)},
      {"version high byte", with(5, 1)},
      {"fewer colours", with(6, static_cast<char>(kRoleCount - 1))},
      {"more colours", with(6, static_cast<char>(kRoleCount + 1))},
      {"reserved colour byte", with(8 + 3, 1)},
      {"corner radius too large", with(tail, static_cast<char>(kMaxCornerRadius + 1))},
      {"unknown caption style", with(tail + 1, 2)},
      {"name longer than the image", with(tail + 2, 5)},
      {"name shorter than the image", with(tail + 2, 3)},
      {"name length too large", ValidImage(4, 1, std::string(kMaxNameLength + 1, 'n'))},
      {"control byte in name", ValidImage(4, 1, "a\nb")},
      {"high byte in name", ValidImage(4, 1, "a\xC4")},
      {"cut in the colours", valid.substr(0, 20)},
      {"cut before the tail", valid.substr(0, tail)},
      {"cut in the name", valid.substr(0, valid.size() - 1)},
      {"trailing byte", valid + '\0'},
  };
  // ReadSkinImage's result converts to false when refused, the same test that ASSERT_TRUE uses for
  // success above.
  for (const auto& c : cases) EXPECT_FALSE(ReadSkinImage(c.image)) << c.what;
}

TEST(BuiltinSkins, AllAreWellFormedAndDistinct) {
  for (int i = 0; i < kBuiltinSkinCount; ++i) {
    const std::string_view image = kBuiltinSkinImages[i];
    EXPECT_EQ(image.substr(0, 4), ".SKN") << "skin " << i + 1;
    const auto palette = ReadSkinImage(image);
    ASSERT_TRUE(palette) << "skin " << i + 1;
    // Each image is compared with every earlier one, so any duplicate pair is reported with both
    // skin numbers, counted from 1.
    for (int j = 0; j < i; ++j) EXPECT_NE(image, kBuiltinSkinImages[j]) << "skins " << j + 1 << " and " << i + 1;
  }
}

TEST(BuiltinSkins, TheAppliedSkinKeepsTextReadable) {
  // Skin 28 is the one the program shows: its texts must stand out from their grounds.
  const auto palette = ReadSkinImage(kBuiltinSkinImages[27]);
  ASSERT_TRUE(palette);
  // The Rec. 709 luma weights applied to raw 0 to 255 values, without gamma correction. A pair
  // passes only when its difference exceeds 90, roughly a third of the range.
  auto luminance = [](Rgb c) { return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue; };
  const std::pair<Role, Role> pairs[] = {{Role::Text, Role::Face},
                                         {Role::EditText, Role::EditBack},
                                         {Role::ButtonText, Role::ButtonBottom},
                                         {Role::CaptionText, Role::CaptionTop},
                                         {Role::GroupText, Role::Face}};
  // Buttons and captions are checked against only one end of their gradients, ButtonBottom and
  // CaptionTop.
  for (auto [text, ground] : pairs) {
    EXPECT_GT(std::abs(luminance((*palette)[text]) - luminance((*palette)[ground])), 90)
        << "roles " << int(text) << " on " << int(ground);
  }
}

}  // namespace
}  // namespace skin
