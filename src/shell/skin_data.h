// The bytes the program carries for the skin set-up, generated at build time:
// the skin engine DLL as the build made it, and the built-in skin images packed
// from src/resources/skins (image n at index n - 1).
#pragma once

#include <string_view>

inline constexpr int kBuiltinSkinCount = FANYI_BUILTIN_SKIN_COUNT;  // src/resources/skins.cmake

extern const std::string_view kSkinEngineImage;
extern const std::string_view kBuiltinSkinImages[kBuiltinSkinCount];
