// EncodeUrl on mixed GBK and ASCII text at three sizes: the bytes/s should stay
// level as the size grows fourfold, showing the encoding is linear.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "translate/request.h"

namespace {

// Deterministic text in which about two thirds of the bytes are double-byte
// characters spread over the common GB2312 rows, the rest words and punctuation.
Text MixedText(size_t size) {
  std::string text;
  text.reserve(size);
  uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  while (text.size() + 2 <= size) {
    const uint32_t pick = next() % 10;
    if (pick < 6) {
      text += static_cast<char>(0xB0 + next() % 40);
      text += static_cast<char>(0xA1 + next() % 94);
    } else if (pick < 9) {
      text += static_cast<char>('a' + next() % 26);
    } else {
      text += " ,.?&="[next() % 6];
    }
  }
  text.resize(size, 'a');
  return Text(text);
}

void BM_EncodeUrl(benchmark::State& state) {
  const Text text = MixedText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(EncodeUrl(text));
  state.SetBytesProcessed(state.iterations() * TextLength(text));
}
BENCHMARK(BM_EncodeUrl)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
