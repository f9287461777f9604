// The three numbers of SkinAttachImage: a shift of every skin colour in hue,
// saturation and lightness, so one image can serve in several tints.
#pragma once

#include <cstdint>

#include "skin_format.h"

namespace skin {

struct ColourShift {
  int32_t hueDegrees = 0;         // any value; taken modulo 360
  int32_t saturationPercent = 0;  // -100..100, clamped: towards grey (<0) or full colour (>0)
  int32_t lightnessPercent = 0;   // -100..100, clamped: towards black (<0) or white (>0)

  // True when the shift changes no colour at all.
  bool IsNone() const;
};

// Every colour shifted; with no shift the palette comes back unchanged, bit for bit.
Palette ShiftPalette(const Palette& palette, const ColourShift& shift);
Rgb ShiftColour(Rgb colour, const ColourShift& shift);

}  // namespace skin
