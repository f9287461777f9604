// DecodeEscapes on a whole file (see decode_vs_node.py for the input and for the
// comparison with a script engine doing the same work).
// Usage: decode_escapes_bench [benchmark flags] INPUT_FILE
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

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
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s [benchmark flags] INPUT_FILE\n", argv[0]);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  g_input = Text(std::string(std::istreambuf_iterator<char>(file), {}));
  if (g_input.Empty()) {
    std::fprintf(stderr, "%s: no input\n", argv[1]);
    return 2;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
