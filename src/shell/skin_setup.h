// Skin set-up: puts the skin engine beside the executable and hands it a built-in skin.
#pragma once

#include <cstdint>

void ApplyBuiltinSkin(int32_t number);
