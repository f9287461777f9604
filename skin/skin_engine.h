// SkinEngine.dll: the one entry point programs bind by name ("SkinAttachImage",
// undecorated on both architectures).
#pragma once

#include <cstdint>

// Gives every window of the calling thread the look of a .SKN skin image (see
// skin_format.h), now and for the windows it creates later. The image is copied;
// the caller may free it on return.
//   image, size   the .SKN bytes; a null image, size <= 0 or a malformed image
//                 changes nothing
//   text          reserved; ignored (may be null or empty)
//   hueDegrees, saturationPercent, lightnessPercent
//                 a tint applied to every colour of the image (colour_shift.h);
//                 0, 0, 0 draws the image as it is
// Returns 1 when the image was taken, 0 when it was refused.
using SkinAttachImageProc = int32_t(__stdcall*)(const void* image, int32_t size, const char* text,
                                                int32_t hueDegrees, int32_t saturationPercent,
                                                int32_t lightnessPercent);
