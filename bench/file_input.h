// The input file of a file benchmark: its last command-line argument, read whole
// after Google Benchmark has taken its own flags.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "text/text.h"

// The file's bytes (up to the first zero byte, as a Text holds them); exits with
// status 2 and a usage line when there is no argument or no input.
inline Text ReadInputFile(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s [benchmark flags] INPUT_FILE\n", argv[0]);
    std::exit(2);
  }
  std::ifstream file(argv[1], std::ios::binary);
  Text input(std::string(std::istreambuf_iterator<char>(file), {}));
  if (input.Empty()) {
    std::fprintf(stderr, "%s: no input\n", argv[1]);
    std::exit(2);
  }
  return input;
}
