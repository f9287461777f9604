// EncodeUrl on a whole file (see encode_vs_node.py for the input and for the
// comparison with a script engine's encodeURIComponent).
// Usage: encode_url_file_bench [benchmark flags] INPUT_FILE
#include <benchmark/benchmark.h>

#include "file_input.h"
#include "translate/request.h"

namespace {

Text g_input;

void BM_EncodeUrlFile(benchmark::State& state) {
  for (auto _ : state) {
    Text encoded = EncodeUrl(g_input);
    benchmark::DoNotOptimize(encoded);
  }
  state.SetBytesProcessed(state.iterations() * TextLength(g_input));
}
BENCHMARK(BM_EncodeUrlFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  g_input = ReadInputFile(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
