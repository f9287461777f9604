#include "platform/fatal.h"
#include "text/reserve.h"
#include "text/text.h"

ByteSet::ByteSet(std::string_view bytes) : bytes_(bytes) {}

ByteSet ByteSet::Adopt(std::string&& bytes) {
  ByteSet set;
  set.bytes_ = std::move(bytes);
  return set;
}

ByteSet::ByteSet(std::initializer_list<uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}

int32_t BytesLength(const ByteSet& bytes) { return static_cast<int32_t>(bytes.View().size()); }

int32_t ByteAt(const ByteSet& bytes, int32_t index) {
  if (index < 1) FailFatally("byte index " + std::to_string(index) + " is below 1");
  if (index > BytesLength(bytes)) {
    FailFatally("byte index " + std::to_string(index) + " is beyond the last byte (" +
                std::to_string(BytesLength(bytes)) + ")");
  }
  return static_cast<uint8_t>(bytes.View()[index - 1]);
}

ByteSet BytesLeft(const ByteSet& bytes, int32_t n) {
  if (n <= 0) return ByteSet();
  return ByteSet(bytes.View().substr(0, static_cast<size_t>(n)));
}

ByteSet BlankBytes(int32_t n) {
  if (n <= 0) return ByteSet();
  return ByteSet::Adopt(std::string(static_cast<size_t>(n), '\0'));
}

int32_t FindBytes(const ByteSet& bytes, const ByteSet& pattern) {
  const std::string_view haystack = bytes.View();
  const std::string_view needle = pattern.View();
  if (needle.empty()) return -1;
  const size_t at = haystack.find(needle);
  return at == std::string_view::npos ? -1 : static_cast<int32_t>(at + 1);
}

ByteSet ReplaceSubbytes(const ByteSet& bytes, const ByteSet& find, const ByteSet& replacement,
                        int32_t maxCount) {
  const std::string_view haystack = bytes.View();
  const std::string_view needle = find.View();
  if (haystack.empty() || needle.empty()) return bytes;
  std::string out;
  ReserveOrFail(out, haystack.size());
  size_t p = 0;
  for (int32_t replaced = 0; replaced < maxCount; ++replaced) {
    const size_t at = haystack.find(needle, p);
    if (at == std::string_view::npos) break;
    out.append(haystack.substr(p, at - p)).append(replacement.View());
    p = at + needle.size();
  }
  out.append(haystack.substr(p));
  return ByteSet::Adopt(std::move(out));
}

ByteSet JoinBytePieces(std::initializer_list<std::string_view> parts) {
  size_t total = 0;
  for (std::string_view part : parts) total += part.size();
  std::string out;
  ReserveOrFail(out, total);
  for (std::string_view part : parts) out.append(part);
  return ByteSet::Adopt(std::move(out));
}

ByteSet TextToBytes(const Text& text) { return ByteSet(text.View()); }

Text BytesToText(const ByteSet& bytes) { return Text(bytes.View()); }
