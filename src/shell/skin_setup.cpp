#include "shell/skin_setup.h"

// Until the engine exists the program keeps the system's look.
void ApplyBuiltinSkin(int32_t) {}
