// Where the running program lies, so its data can lie beside it.
#pragma once

#include <filesystem>

// The directory of the running executable; empty when the system does not tell.
std::filesystem::path ExecutableDirectory();
