// A stand-in for SkinEngine.dll that records every SkinAttachImage call, one line
// each, in skin_attach_calls.txt beside itself:
//   image=null|hex:<bytes> size=<n> text=null|hex:<bytes> numbers=<a>,<b>,<c>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Writes two lowercase hex digits per byte, high nibble first, after the "hex:" prefix; byte 0xA5
// becomes "a5", and size 0 gives just "hex:".
std::string Hex(const void* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out = "hex:";
  for (size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<const uint8_t*>(data)[i];
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out;
}

std::string RecordPath() {
  HMODULE self = nullptr;
  // Finds the module that contains this function, which is this DLL rather than the host program,
  // without taking a reference that would need releasing.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&RecordPath), &self);
  char path[MAX_PATH * 4] = {};
  GetModuleFileNameA(self, path, sizeof path);
  std::string directory = path;
  // With no backslash, rfind gives npos, and npos + 1 wraps to 0, so the file name then stands
  // alone as a relative path.
  return directory.substr(0, directory.rfind('\\') + 1) + "skin_attach_calls.txt";
}

}  // namespace

extern "C" int32_t __stdcall SkinAttachImage(const void* image, int32_t size, const char* text, int32_t a,
                                             int32_t b, int32_t c) {
  // A negative size records no image bytes, while size= still shows the number as given.
  std::string line = "image=" + (image ? Hex(image, size > 0 ? size : 0) : std::string("null"));
  line += " size=" + std::to_string(size);
  line += " text=" + (text ? Hex(text, std::strlen(text)) : std::string("null"));
  line += " numbers=" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "\n";
  // Append mode adds each call's line after the earlier ones. If the file cannot be opened, the
  // call goes unrecorded.
  if (FILE* file = std::fopen(RecordPath().c_str(), "ab")) {
    std::fputs(line.c_str(), file);
    std::fclose(file);
  }
  // Returns 0 on every call, the value the engine tests expect when an image is refused.
  return 0;
}
