// EncodeUrl and DecodeEscapes on a whole file; encode_vs_node.py and
// decode_vs_node.py make the inputs and compare with a script engine doing the
// same work. Pick one with --benchmark_filter.
// Usage: file_bench [benchmark flags] INPUT_FILE
#include <benchmark/benchmark.h>

#include "file_input.h"
#include "translate/escapes.h"
#include "translate/request.h"

namespace {

Text g_input;

template <Text (*Operation)(const Text&)>
void BM_OnFile(benchmark::State& state) {
  for (auto _ : state) {
    Text result = Operation(g_input);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(state.iterations() * TextLength(g_input));
}
BENCHMARK(BM_OnFile<EncodeUrl>)->Name("BM_EncodeUrlFile")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnFile<DecodeEscapes>)->Name("BM_DecodeEscapes")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  g_input = ReadInputFile(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
