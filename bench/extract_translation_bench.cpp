// ExtractTranslation on a 16 MiB reply whose "dst" value sits at the very end,
// against the physical limit: the same two markers found with memchr and memcmp,
// which is a single pass at memory speed over the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

#include "translate/result.h"

namespace {

constexpr size_t kReplySize = 16 << 20;
constexpr std::string_view kStart = "\"dst\":\"";
constexpr std::string_view kEnd = "\"}]}";
constexpr std::string_view kTranslation = "Hello, \\u4e16\\u754c";

// A reply the way the service shapes it, with a huge "src" value of escapes, words
// and GBK characters (no double quote, as JSON escapes them) and "dst" last.
Text LongReply() {
  static const char* const pieces[] = {"\\u4f60\\u597d", "hello world ", "\xD6\xD0\xCE\xC4", "\\n", "\\/"};
  const std::string head = "{\"from\":\"zh\",\"to\":\"en\",\"trans_result\":[{\"src\":\"";
  const std::string tail = "\"," + std::string(kStart) + std::string(kTranslation) + std::string(kEnd);
  std::string reply = head;
  reply.reserve(kReplySize);
  for (size_t i = 0; reply.size() + 16 + tail.size() < kReplySize; ++i) reply += pieces[i * 7 % 5];
  reply.resize(kReplySize - tail.size(), 'x');
  return Text(reply + tail);
}

const Text& Reply() {
  static const Text reply = LongReply();
  return reply;
}

// The first occurrence of marker at or after from, found by memchr on its first
// byte; npos when there is none.
size_t FindByMemchr(std::string_view bytes, std::string_view marker, size_t from) {
  const char* end = bytes.data() + bytes.size();
  for (const char* p = bytes.data() + from; p + marker.size() <= end; ++p) {
    p = static_cast<const char*>(std::memchr(p, marker[0], static_cast<size_t>(end - p)));
    if (!p || p + marker.size() > end) break;
    if (std::memcmp(p, marker.data(), marker.size()) == 0) return static_cast<size_t>(p - bytes.data());
  }
  return std::string_view::npos;
}

void BM_ExtractTranslation(benchmark::State& state) {
  if (ExtractTranslation(Reply()).View() != kTranslation) state.SkipWithError("wrong translation");
  for (auto _ : state) {
    Text translation = ExtractTranslation(Reply());
    benchmark::DoNotOptimize(translation);
  }
  state.SetBytesProcessed(state.iterations() * TextLength(Reply()));
}
BENCHMARK(BM_ExtractTranslation)->Unit(benchmark::kMillisecond);

void BM_MemchrScan(benchmark::State& state) {
  const std::string_view bytes = Reply().View();
  for (auto _ : state) {
    std::string translation;
    const size_t start = FindByMemchr(bytes, kStart, 0);
    if (start != std::string_view::npos) {
      const size_t from = start + kStart.size();
      const size_t end = FindByMemchr(bytes, kEnd, from);
      if (end != std::string_view::npos) translation = bytes.substr(from, end - from);
    }
    if (translation != kTranslation) state.SkipWithError("wrong translation");
    benchmark::DoNotOptimize(translation);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_MemchrScan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
