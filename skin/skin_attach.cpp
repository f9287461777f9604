#include <windows.h>

#include "colour_shift.h"
#include "skin_engine.h"
#include "skin_format.h"
#include "skin_theme.h"
#include "thread_skin.h"

namespace {

// Skinned windows call into this library for as long as they live, possibly past
// the moment the program releases it, so once it has skinned anything it stays.
void StayLoaded() {
  HMODULE self;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&StayLoaded), &self);
}

}  // namespace

extern "C" int32_t __stdcall SkinAttachImage(const void* image, int32_t size, const char*, int32_t hueDegrees,
                                             int32_t saturationPercent, int32_t lightnessPercent) {
  if (!image || size <= 0) return 0;
  const auto palette = skin::ReadSkinImage({static_cast<const char*>(image), static_cast<size_t>(size)});
  if (!palette) return 0;
  skin::SetTheme(skin::ShiftPalette(*palette, {hueDegrees, saturationPercent, lightnessPercent}));
  StayLoaded();
  skin::SkinCallingThread();
  return 1;
}

// Programs bind the export through SkinAttachImageProc; the two must agree.
[[maybe_unused]] static constexpr SkinAttachImageProc kExportedAs = &SkinAttachImage;
