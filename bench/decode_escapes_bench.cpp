// DecodeEscapes on a whole file (see decode_vs_node.py for the input and for the
// comparison with a script engine doing the same work).
// Usage: decode_escapes_bench [benchmark flags] INPUT_FILE
#include <benchmark/benchmark.h>

#include "file_input.h"
#include "translate/escapes.h"

namespace {

Text g_input;

void BM_DecodeEscapes(benchmark::State& state) {
  for (auto _ : state) {
    Text decoded = DecodeEscapes(g_input);
    benchmark::DoNotOptimize(decoded);
  }
  state.SetBytesProcessed(state.iterations() * TextLength(g_input));
}
BENCHMARK(BM_DecodeEscapes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  g_input = ReadInputFile(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
