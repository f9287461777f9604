#include "text/text.h"

#include <algorithm>
#include <cstring>

#include "platform/fatal.h"
#include "text/ansi_lead_bytes.h"
#include "text/reserve.h"

namespace {

bool IsLeadByte(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SpanMatches(std::string_view span, std::string_view sub, bool ignoreCase) {
  if (!ignoreCase) return span == sub;
  for (size_t i = 0; i < sub.size(); ++i) {
    if (AsciiUpper(span[i]) != AsciiUpper(sub[i])) return false;
  }
  return true;
}

Text MapAsciiCase(const Text& text, char (*map)(char)) {
  std::string out(text.View());
  for (size_t i = 0; i < out.size(); ++i) {
    if (IsLeadByte(out[i])) {
      ++i;  // the trail byte keeps its case
    } else {
      out[i] = map(out[i]);
    }
  }
  return Text(out);
}

// Clamps a 1-based position and a count to a [offset, offset + count) span.
std::string_view Slice(std::string_view bytes, int64_t offset, int64_t count) {
  const int64_t size = static_cast<int64_t>(bytes.size());
  offset = std::clamp<int64_t>(offset, 0, size);
  count = std::clamp<int64_t>(count, 0, size - offset);
  return bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(count));
}

}  // namespace

void ReserveOrFail(std::string& bytes, size_t n) {
  // A size beyond what a string can hold is the stop for memory that cannot be had.
  if (n > bytes.max_size()) FailOutOfMemory(n);
  bytes.reserve(n);
}

Text::Text(std::string_view bytes) : bytes_(bytes.substr(0, std::min(bytes.find('\0'), bytes.size()))) {}

Text& Text::operator=(const Text& other) {
  if (this != &other) {
    bytes_ = other.bytes_;
    buffered_ = !bytes_.empty();
  }
  return *this;
}

void TextBuilder::Reserve(size_t n) { ReserveOrFail(bytes_, n); }

void TextBuilder::Append(std::string_view bytes) {
  bytes = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
  if (bytes_.size() + bytes.size() > bytes_.capacity()) {
    ReserveOrFail(bytes_, std::max(bytes_.size() + bytes.size(), bytes_.capacity() * 2));
  }
  bytes_.append(bytes);
}

// The one-byte form skips the zero-byte scan: ReplaceSubtext calls it per byte.
void TextBuilder::Append(char byte) {
  if (byte == '\0') return;
  if (bytes_.size() == bytes_.capacity()) ReserveOrFail(bytes_, std::max<size_t>(16, bytes_.capacity() * 2));
  bytes_.push_back(byte);
}

void TextBuilder::AppendRepeated(char byte, size_t count) {
  if (byte == '\0') return;
  Reserve(bytes_.size() + count);
  bytes_.append(count, byte);
}

Text TextBuilder::Build() && { return Text(std::move(bytes_), false); }

int32_t TextLength(const Text& text) { return static_cast<int32_t>(text.View().size()); }

int32_t CharCodeAt(const Text& text, int32_t position) {
  if (position < 1 || position > TextLength(text)) return 0;
  return static_cast<signed char>(text.View()[position - 1]);
}

Text TextLeft(const Text& text, int32_t n) { return Text(Slice(text.View(), 0, n)); }

Text TextRight(const Text& text, int32_t n) {
  const int64_t size = TextLength(text);
  const int64_t count = std::clamp<int64_t>(n, 0, size);
  return Text(Slice(text.View(), size - count, count));
}

Text TextMid(const Text& text, int32_t position, int32_t n) {
  if (position < 1 || position > TextLength(text) || n <= 0) return Text();
  return Text(Slice(text.View(), position - 1, n));
}

namespace {

// Tells, for positions visited in increasing order, whether the character walk
// from `start` has a character beginning there. A byte below 0x80 always ends a
// character, and the high-bit bytes after it pair up, so only the length of the
// current run of high-bit bytes matters. Each byte is looked at once at most.
class CharacterStarts {
 public:
  CharacterStarts(std::string_view bytes, size_t start) : bytes_(bytes), runStart_(start), seen_(start) {}

  bool At(size_t position) {
    for (size_t i = position; i > seen_; --i) {
      if (!IsLeadByte(bytes_[i - 1])) {
        runStart_ = i;
        break;
      }
    }
    seen_ = position;
    return (position - runStart_) % 2 == 0;
  }

 private:
  std::string_view bytes_;
  size_t runStart_;
  size_t seen_;
};

// Positions in [from, last] that hold `byte`, found at memchr speed.
size_t FindByte(std::string_view bytes, char byte, size_t from, size_t last) {
  if (from > last) return std::string_view::npos;
  const void* hit = std::memchr(bytes.data() + from, byte, last + 1 - from);
  return hit ? static_cast<size_t>(static_cast<const char*>(hit) - bytes.data()) : std::string_view::npos;
}

}  // namespace

int32_t FindText(const Text& text, const Text& sub, int32_t start, bool ignoreCase) {
  const std::string_view bytes = text.View();
  const std::string_view needle = sub.View();
  const size_t s = static_cast<size_t>(std::max<int64_t>(int64_t{start} - 1, 0));
  if (s >= bytes.size()) return -1;
  if (needle.empty()) return 1;
  if (needle.size() > bytes.size() - s) return -1;
  // Rather than stepping through every character, jump between the places where
  // the first byte of sub (in either case) occurs and keep those where the walk
  // has a character beginning.
  const size_t last = bytes.size() - needle.size();
  const char first = needle[0];
  const char firstOther = ignoreCase ? (AsciiUpper(first) == first ? AsciiLower(first) : AsciiUpper(first)) : first;
  size_t a = FindByte(bytes, first, s, last);
  size_t b = firstOther == first ? std::string_view::npos : FindByte(bytes, firstOther, s, last);
  CharacterStarts starts(bytes, s);
  while (a != std::string_view::npos || b != std::string_view::npos) {
    const size_t p = std::min(a, b);
    if (starts.At(p) && SpanMatches(bytes.substr(p, needle.size()), needle, ignoreCase)) {
      return static_cast<int32_t>(p + 1);
    }
    if (p == a) a = FindByte(bytes, first, p + 1, last);
    if (p == b) b = FindByte(bytes, firstOther, p + 1, last);
  }
  return -1;
}

Text ReplaceAt(const Text& text, int32_t position, int32_t n, const Text& replacement) {
  const std::string_view bytes = text.View();
  const int64_t p = std::clamp<int64_t>(int64_t{position} - 1, 0, static_cast<int64_t>(bytes.size()));
  const int64_t k = std::clamp<int64_t>(n, 0, static_cast<int64_t>(bytes.size()) - p);
  TextBuilder out;
  out.Reserve(bytes.size() - k + replacement.View().size());
  out.Append(bytes.substr(0, p));
  out.Append(replacement.View());
  out.Append(bytes.substr(p + k));
  return std::move(out).Build();
}

namespace {

// The walk shared by both replacing operations; leads() says which bytes begin a
// two-byte character, and a cut lead byte at the end is dropped or kept.
Text ReplaceByCharacters(const Text& text, const Text& find, const Text& replacement,
                         bool (*leads)(uint8_t), bool dropCutLeadByte) {
  const std::string_view bytes = text.View();
  const std::string_view needle = find.View();
  if (bytes.empty() || needle.empty()) return text;
  TextBuilder out;
  out.Reserve(bytes.size());
  size_t runStart = 0;  // unmatched characters are copied a run at a time
  size_t p = 0;
  while (p + needle.size() <= bytes.size()) {
    const bool lead = leads(static_cast<uint8_t>(bytes[p]));
    if (bytes[p] == needle[0] && bytes.compare(p, needle.size(), needle) == 0) {
      out.Append(bytes.substr(runStart, p - runStart));
      out.Append(replacement.View());
      p += needle.size();
      runStart = p;
    } else if (lead && p + 1 == bytes.size() && dropCutLeadByte) {
      out.Append(bytes.substr(runStart, p - runStart));
      return std::move(out).Build();
    } else {
      p += lead ? 2 : 1;
    }
  }
  out.Append(bytes.substr(runStart));
  return std::move(out).Build();
}

bool HasHighBit(uint8_t byte) { return byte >= 0x80; }

}  // namespace

Text ReplaceSubtext(const Text& text, const Text& find, const Text& replacement) {
  return ReplaceByCharacters(text, find, replacement, HasHighBit, /*dropCutLeadByte=*/true);
}

Text ReplaceCodePageSubtext(const Text& text, const Text& find, const Text& replacement) {
  return ReplaceByCharacters(text, find, replacement, IsAnsiLeadByte, /*dropCutLeadByte=*/false);
}

Text ToUpper(const Text& text) { return MapAsciiCase(text, AsciiUpper); }
Text ToLower(const Text& text) { return MapAsciiCase(text, AsciiLower); }

int32_t CompareText(const Text& a, const Text& b, bool caseSensitive) {
  // Yields the code of the character at i and moves past it; 0 at the end.
  auto next = [caseSensitive](std::string_view s, size_t& i) -> uint32_t {
    if (i >= s.size()) return 0;
    const uint8_t lead = static_cast<uint8_t>(s[i]);
    if (IsAnsiLeadByte(lead) && i + 1 < s.size()) {
      const uint8_t trail = static_cast<uint8_t>(s[i + 1]);
      i += 2;
      return lead * 256u + trail;  // double-byte characters keep their case
    }
    ++i;
    return static_cast<uint8_t>(caseSensitive ? static_cast<char>(lead) : AsciiUpper(static_cast<char>(lead)));
  };
  size_t i = 0;
  size_t j = 0;
  for (;;) {
    const uint32_t ca = next(a.View(), i);
    const uint32_t cb = next(b.View(), j);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

Text JoinTextPieces(std::initializer_list<std::string_view> parts) {
  size_t total = 0;
  for (std::string_view part : parts) total += part.size();
  TextBuilder out;
  out.Reserve(total);
  for (std::string_view part : parts) out.Append(part);
  Text joined = std::move(out).Build();
  joined.buffered_ = true;
  return joined;
}

Text HexText(int32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  uint32_t v = static_cast<uint32_t>(value);
  char buffer[8];
  size_t n = 0;
  do {
    buffer[sizeof buffer - 1 - n++] = kDigits[v & 0xF];
    v >>= 4;
  } while (v != 0);
  return Text(std::string_view(buffer + sizeof buffer - n, n));
}

Text DecimalText(int32_t value) { return Text(std::to_string(value)); }

Text CharFromCode(int32_t code) {
  const char byte = static_cast<char>(code & 0xFF);
  return Text(std::string_view(&byte, 1));
}

Text BlankText(int32_t n) {
  if (n <= 0) return Text();
  TextBuilder spaces;
  spaces.AppendRepeated(' ', static_cast<size_t>(n));
  return std::move(spaces).Build();
}
