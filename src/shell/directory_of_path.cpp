#include "shell/run_directory.h"
#include "text/ansi_lead_bytes.h"

std::string_view DirectoryOfPath(std::string_view path) {
  size_t lastBackslash = std::string_view::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<uint8_t>(path[i]);
    if (byte == '\\') {
      lastBackslash = i;
    } else if (IsAnsiLeadByte(byte)) {
      ++i;  // its trail byte may be 0x5C
    }
  }
  return lastBackslash == std::string_view::npos ? std::string_view() : path.substr(0, lastBackslash);
}
