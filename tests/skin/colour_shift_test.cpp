/*
 * Checks skin::ShiftColour and ColourShift::IsNone against fixed colours. Hue shifts of whole
 * turns count as no shift and leave colours unchanged. Each of hue, saturation and lightness moves
 * pure red as expected, and numbers far out of range still give a defined colour.
 */
#include "colour_shift.h"

#include <gtest/gtest.h>

#include <climits>

namespace skin {
namespace {

TEST(ShiftColour, NoShiftKeepsEveryColourExactly) {
  const ColourShift nothing[] = {{0, 0, 0}, {360, 0, 0}, {-720, 0, 0}};
  for (const ColourShift& shift : nothing) {
    EXPECT_TRUE(shift.IsNone());
    for (int v = 0; v < 256; v += 5) {
      // The uint8_t casts wrap modulo 256, so for v = 40 blue is 280 - 256 = 24, and blue varies
      // apart from red and green.
      const Rgb colour{uint8_t(v), uint8_t(255 - v), uint8_t(v * 7)};
      EXPECT_EQ(ShiftColour(colour, shift), colour);
    }
  }
}

TEST(ShiftColour, MovesHueSaturationAndLightness) {
  const Rgb red{255, 0, 0};
  const struct {
    ColourShift shift;
    Rgb in, out;
  } cases[] = {
      {{120, 0, 0}, red, {0, 255, 0}},
      {{-120, 0, 0}, red, {0, 0, 255}},
      {{480, 0, 0}, red, {0, 255, 0}},     // hue wraps
      {{0, -100, 0}, red, {128, 128, 128}},  // all grey
      {{0, 0, 100}, red, {255, 255, 255}},
      {{0, 0, -100}, red, {0, 0, 0}},
      {{0, 0, 1000}, red, {255, 255, 255}},  // clamped to 100
      {{0, 100, 0}, {191, 64, 64}, {255, 0, 0}},
      {{90, 0, 0}, {128, 128, 128}, {128, 128, 128}},  // grey has no hue to turn
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShiftColour(c.in, c.shift), c.out)
        << c.shift.hueDegrees << " " << c.shift.saturationPercent << " " << c.shift.lightnessPercent;
  }
}

TEST(ShiftColour, ExtremeNumbersStayDefined) {
  const ColourShift extremes[] = {{INT_MIN, INT_MIN, INT_MIN}, {INT_MAX, INT_MAX, INT_MAX}};
  for (const ColourShift& shift : extremes) {
    // Lightness of INT_MIN or INT_MAX clamps to -100 or 100 like the 1000 case, so only pure black
    // or white can result, whatever hue and saturation do.
    const Rgb out = ShiftColour({10, 200, 30}, shift);
    EXPECT_TRUE(out == (Rgb{0, 0, 0}) || out == (Rgb{255, 255, 255}));
  }
}

}  // namespace
}  // namespace skin
