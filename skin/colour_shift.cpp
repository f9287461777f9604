#include "colour_shift.h"

#include <algorithm>
#include <cmath>

namespace skin {
namespace {

struct Hsl {
  double hue;  // 0..360
  double saturation, lightness;  // 0..1
};

Hsl ToHsl(Rgb c) {
  const double r = c.red / 255.0, g = c.green / 255.0, b = c.blue / 255.0;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  const double lightness = (high + low) / 2;
  const double chroma = high - low;
  if (chroma == 0) return {0, 0, lightness};
  const double saturation = chroma / (1 - std::fabs(2 * lightness - 1));
  double hue;
  if (high == r) {
    hue = std::fmod((g - b) / chroma, 6.0);
  } else if (high == g) {
    hue = (b - r) / chroma + 2;
  } else {
    hue = (r - g) / chroma + 4;
  }
  hue *= 60;
  if (hue < 0) hue += 360;
  return {hue, saturation, lightness};
}

uint8_t ToByte(double unit) { return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255)); }

Rgb ToRgb(Hsl c) {
  const double chroma = (1 - std::fabs(2 * c.lightness - 1)) * c.saturation;
  const double sector = c.hue / 60;
  const double x = chroma * (1 - std::fabs(std::fmod(sector, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(sector) % 6) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
  }
  const double m = c.lightness - chroma / 2;
  return {ToByte(r + m), ToByte(g + m), ToByte(b + m)};
}

// Moves value (0..1) the given fraction of the way towards 0 (negative) or 1.
double MoveTowardsEnd(double value, int32_t percent) {
  const double fraction = std::clamp(percent, -100, 100) / 100.0;
  return fraction < 0 ? value * (1 + fraction) : value + (1 - value) * fraction;
}

}  // namespace

bool ColourShift::IsNone() const {
  return hueDegrees % 360 == 0 && saturationPercent == 0 && lightnessPercent == 0;
}

Rgb ShiftColour(Rgb colour, const ColourShift& shift) {
  if (shift.IsNone()) return colour;
  Hsl hsl = ToHsl(colour);
  hsl.hue = std::fmod(hsl.hue + shift.hueDegrees % 360 + 360, 360.0);
  hsl.saturation = MoveTowardsEnd(hsl.saturation, shift.saturationPercent);
  hsl.lightness = MoveTowardsEnd(hsl.lightness, shift.lightnessPercent);
  return ToRgb(hsl);
}

Palette ShiftPalette(const Palette& palette, const ColourShift& shift) {
  Palette shifted = palette;
  for (Rgb& colour : shifted.colours) colour = ShiftColour(colour, shift);
  return shifted;
}

}  // namespace skin
