// The palette in force and the GDI objects made from it. One per process: the
// engine skins a single GUI thread.
#pragma once

#include <windows.h>

#include "skin_format.h"

namespace skin {

bool HasTheme();
// Puts a new palette in force; the brushes of the old one are deleted.
void SetTheme(const Palette& palette);
const Palette& CurrentPalette();

COLORREF ColourOf(Role role);
COLORREF ToColorRef(Rgb colour);
// Brushes for WM_CTLCOLOR* answers; they live as long as the palette.
HBRUSH FaceBrush();
HBRUSH EditBrush();

}  // namespace skin
