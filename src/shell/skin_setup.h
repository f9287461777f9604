// Skin set-up: puts the skin engine beside the executable and hands it a built-in skin.
#pragma once

#include <cstdint>

// Writes the engine image to the engine path (run directory + "\SkinEngine.dll"),
// hidden, when no entry of that name exists there; an existing entry is left
// untouched, whatever it holds.
void ReleaseSkinEngine();

// Makes sure the engine file is there, then hands the engine built-in skin image
// `number` (1..kBuiltinSkinCount; any other number hands a null image of size 0).
// Binding the engine function fails fatally: error box, exit code -1.
void ApplyBuiltinSkin(int32_t number);
