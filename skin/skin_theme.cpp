/*
 * Holds the one palette in force and the face and edit-background brushes made from it. SetTheme
 * replaces all three together, and the getters hand them to painting code and WM_CTLCOLOR answers.
 */
#include "skin_theme.h"

namespace skin {
namespace {

struct Theme {
  Palette palette;
  HBRUSH face = nullptr;
  HBRUSH edit = nullptr;
};

Theme theme;
bool hasTheme = false;

}  // namespace

bool HasTheme() { return hasTheme; }

void SetTheme(const Palette& palette) {
  // The new brushes are stored before the old ones are deleted, so the theme never holds a deleted
  // handle.
  Theme old = theme;
  theme.palette = palette;
  theme.face = CreateSolidBrush(ToColorRef(palette[Role::Face]));
  theme.edit = CreateSolidBrush(ToColorRef(palette[Role::EditBack]));
  hasTheme = true;
  if (old.face) DeleteObject(old.face);
  if (old.edit) DeleteObject(old.edit);
}

const Palette& CurrentPalette() { return theme.palette; }

COLORREF ToColorRef(Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }
COLORREF ColourOf(Role role) { return ToColorRef(theme.palette[role]); }
HBRUSH FaceBrush() { return theme.face; }
HBRUSH EditBrush() { return theme.edit; }

}  // namespace skin
