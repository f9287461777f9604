// The code-page seam on Windows: kernel32's converters, without flags, so bad
// input gets the code page's own replacement rather than an error.
#include <windows.h>

#include <climits>

#include "translate/code_page.h"

namespace {

// kernel32 counts in int; a Text never comes near that, longer input converts to nothing.
bool FitsInt(size_t size) { return size > 0 && size <= INT_MAX; }

}  // namespace

std::u16string AnsiToWide(std::string_view ansi) {
  if (!FitsInt(ansi.size())) return {};
  const int size = static_cast<int>(ansi.size());
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
  if (units <= 0) return {};
  std::u16string wide(static_cast<size_t>(units), u'\0');
  const int written = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, reinterpret_cast<wchar_t*>(wide.data()), units);
  wide.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return wide;
}

namespace {

std::string WideToCodePage(UINT codePage, std::u16string_view wide) {
  if (!FitsInt(wide.size())) return {};
  const auto* units = reinterpret_cast<const wchar_t*>(wide.data());
  const int size = static_cast<int>(wide.size());
  const int bytes = WideCharToMultiByte(codePage, 0, units, size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<size_t>(bytes), '\0');
  const int written = WideCharToMultiByte(codePage, 0, units, size, out.data(), bytes, nullptr, nullptr);
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

}  // namespace

std::string WideToUtf8(std::u16string_view wide) { return WideToCodePage(CP_UTF8, wide); }

std::string WideToAnsi(std::u16string_view wide) {
  return WideToCodePage(CP_ACP, wide.substr(0, wide.find(u'\0')));
}
