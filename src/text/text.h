// Text and ByteSet: the two value types every module works on, and their
// operations. Positions count bytes from 1; a search that finds nothing gives -1;
// positions and counts outside a value are clamped, never reported (ByteAt is the
// one exception). No operation changes its arguments.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// A sequence of bytes in the ANSI code page that never holds a zero byte.
// An empty Text is "absent" (no buffer: a null pointer at a system call) unless it
// came from JoinText, which always makes a buffer. Copies of an empty Text are absent.
class Text {
 public:
  Text() = default;
  // Takes the bytes before the first zero byte.
  Text(std::string_view bytes);  // NOLINT(google-explicit-constructor)
  Text(const char* bytes) : Text(std::string_view(bytes ? bytes : "")) {}  // NOLINT
  Text(const std::string& bytes) : Text(std::string_view(bytes)) {}  // NOLINT
  Text(const Text& other) : bytes_(other.bytes_), buffered_(!other.bytes_.empty()) {}
  Text(Text&&) noexcept = default;
  Text& operator=(const Text& other);
  Text& operator=(Text&&) noexcept = default;

  std::string_view View() const { return bytes_; }
  const std::string& Bytes() const { return bytes_; }
  bool Empty() const { return bytes_.empty(); }
  // For a system call: the terminated bytes, or null for an absent Text.
  const char* PointerOrNull() const { return buffered_ || !bytes_.empty() ? bytes_.c_str() : nullptr; }
  // For a system call that needs a string even when empty.
  const char* CString() const { return bytes_.c_str(); }
  // Writable buffer of TextLength bytes plus the terminating zero (see BlankText).
  char* WritableData() { return bytes_.data(); }

  friend bool operator==(const Text& a, const Text& b) { return a.bytes_ == b.bytes_; }

 private:
  friend class TextBuilder;
  friend Text JoinTextPieces(std::initializer_list<std::string_view> parts);
  // Takes bytes known to hold no zero byte.
  Text(std::string&& bytes, bool buffered) : bytes_(std::move(bytes)), buffered_(buffered || !bytes_.empty()) {}

  std::string bytes_;
  bool buffered_ = false;
};

// A counted sequence of bytes; zero bytes are ordinary members.
class ByteSet {
 public:
  ByteSet() = default;
  explicit ByteSet(std::string_view bytes);
  static ByteSet Adopt(std::string&& bytes);
  ByteSet(std::initializer_list<uint8_t> bytes);

  std::string_view View() const { return bytes_; }
  // Null for the empty ByteSet, as a system call sees it.
  const uint8_t* Data() const { return bytes_.empty() ? nullptr : reinterpret_cast<const uint8_t*>(bytes_.data()); }
  uint8_t* WritableData() { return bytes_.empty() ? nullptr : reinterpret_cast<uint8_t*>(bytes_.data()); }

  friend bool operator==(const ByteSet& a, const ByteSet& b) { return a.bytes_ == b.bytes_; }

 private:
  std::string bytes_;
};

// Appends pieces into one buffer; used where a result grows piece by piece.
class TextBuilder {
 public:
  void Reserve(size_t n);
  void Append(std::string_view bytes);
  void Append(char byte);
  void AppendRepeated(char byte, size_t count);
  // An empty result is absent, as every operation's empty result is.
  Text Build() &&;

 private:
  std::string bytes_;
};

// --- Inspecting a text
int32_t TextLength(const Text& text);
// The byte at position as a signed 8-bit value; 0 outside 1..TextLength.
int32_t CharCodeAt(const Text& text, int32_t position);

// --- Cutting (by bytes; may cut a double-byte character in two)
Text TextLeft(const Text& text, int32_t n);
Text TextRight(const Text& text, int32_t n);
Text TextMid(const Text& text, int32_t position, int32_t n);

// --- Searching. Walks by characters (a byte 0x80-0xFF leads a two-byte
// character), so a match never begins on a trail byte. An empty sub is found at 1
// when the searched stretch has a byte. With ignoreCase, ASCII letters match
// across case in every compared byte, trail bytes included.
int32_t FindText(const Text& text, const Text& sub, int32_t start = 1, bool ignoreCase = false);
// Byte by byte; an empty or too long pattern gives -1.
int32_t FindBytes(const ByteSet& bytes, const ByteSet& pattern);

// --- Replacing
Text ReplaceAt(const Text& text, int32_t position, int32_t n, const Text& replacement = Text());
Text ReplaceSubtext(const Text& text, const Text& find, const Text& replacement);
// The same walk with the code page's own lead bytes (0x81-0xFE in GBK), so that
// single-byte characters such as 0x80 never swallow the byte after them; a cut lead
// byte at the end is kept.
Text ReplaceCodePageSubtext(const Text& text, const Text& find, const Text& replacement);
ByteSet ReplaceSubbytes(const ByteSet& bytes, const ByteSet& find, const ByteSet& replacement,
                        int32_t maxCount);

// --- Case (ASCII only; both bytes of a double-byte character pass unchanged)
Text ToUpper(const Text& text);
Text ToLower(const Text& text);

// --- Comparing: -1, 0 or 1 by character codes; lead bytes from the code page.
int32_t CompareText(const Text& a, const Text& b, bool caseSensitive);

// --- Joining: JoinText always makes a buffer, even for an empty result.
Text JoinTextPieces(std::initializer_list<std::string_view> parts);
ByteSet JoinBytePieces(std::initializer_list<std::string_view> parts);

namespace text_detail {
inline std::string_view Piece(const Text& t) { return t.View(); }
inline std::string_view Piece(const ByteSet& b) { return b.View(); }
inline std::string_view Piece(std::string_view s) { return s; }
inline std::string_view Piece(const char* s) { return s; }
}  // namespace text_detail

template <class... Parts>
Text JoinText(const Parts&... parts) {
  return JoinTextPieces({text_detail::Piece(parts)...});
}
template <class... Parts>
ByteSet JoinBytes(const Parts&... parts) {
  return JoinBytePieces({text_detail::Piece(parts)...});
}

// --- Converting
double TextToNumber(const Text& text);
Text HexText(int32_t value);
Text DecimalText(int32_t value);
Text CharFromCode(int32_t code);
Text BlankText(int32_t n);
ByteSet TextToBytes(const Text& text);
Text BytesToText(const ByteSet& bytes);

// --- Byte-sets
int32_t BytesLength(const ByteSet& bytes);
// Fatal outside 1..BytesLength.
int32_t ByteAt(const ByteSet& bytes, int32_t index);
ByteSet BytesLeft(const ByteSet& bytes, int32_t n);
ByteSet BlankBytes(int32_t n);

// --- Whole numbers from computed values: truncation toward zero; NaN and values
// outside the 64-bit range give INT64_MIN. The 32-bit form keeps the low 32 bits.
int64_t TruncateToInt64(double value);
int32_t TruncateToInt32(double value);
