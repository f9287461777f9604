// ReplaceSubtext on mixed GBK/ASCII text of growing size: the bytes/s figure
// stays flat when the operation is linear.
#include <benchmark/benchmark.h>

#include <string>

#include "text/text.h"

namespace {

Text MixedText(size_t size) {
  // "你好 world\r\n" in GBK, with CR LF pairs for the replacement to find.
  const std::string piece = "\xC4\xE3\xBA\xC3 world\r\n";
  std::string bytes;
  while (bytes.size() + piece.size() <= size) bytes += piece;
  bytes.append(size - bytes.size(), 'x');
  return Text(bytes);
}

void BM_ReplaceSubtext(benchmark::State& state) {
  const Text text = MixedText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceSubtext(text, "\r\n", "{$}"));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplaceSubtext)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_FindTextMissing(benchmark::State& state) {
  const Text text = MixedText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(FindText(text, "\"}]}", 1, true));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindTextMissing)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
