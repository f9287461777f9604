// The window's own texts, in the GBK code page the program is written for.
// Byte escapes keep them exact whatever the compiler's source charset.
#pragma once

namespace captions {
inline constexpr char kInputFrame[] = "\xD6\xD0\xCE\xC4\xC7\xF8";        // 中文区
inline constexpr char kOutputFrame[] = "\xD3\xA2\xCE\xC4\xC7\xF8";       // 英文区
inline constexpr char kTranslate[] = "\xB7\xAD\xD2\xEB";                 // 翻译
inline constexpr char kTranslated[] = "\xD2\xD1\xB7\xAD\xD2\xEB";        // 已翻译
// 启动窗口载入失败 ("the start-up window failed to load")
inline constexpr char kWindowLoadFailed[] =
    "\xC6\xF4\xB6\xAF\xB4\xB0\xBF\xDA\xD4\xD8\xC8\xEB\xCA\xA7\xB0\xDC";
}  // namespace captions
