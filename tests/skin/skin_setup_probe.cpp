// Runs the skin set-up the way start-up does, without a window:
//   skin_setup_probe apply NUMBER   ApplyBuiltinSkin(NUMBER), then shutdown's release
//   skin_setup_probe release        ReleaseSkinEngine() alone
// The run directory is the probe's own, as it is the program's.
#include <cstdlib>
#include <cstring>

#include "platform/bound_function.h"
#include "shell/run_directory.h"
#include "shell/skin_setup.h"

int main(int argc, char** argv) {
  TakeRunDirectory();
  if (argc == 3 && std::strcmp(argv[1], "apply") == 0) {
    ApplyBuiltinSkin(std::atoi(argv[2]));
    ReleaseBoundLibraries();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "release") == 0) {
    ReleaseSkinEngine();
    return 0;
  }
  return 2;
}
