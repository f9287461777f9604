// Growth of a value's storage; running out of memory is the fatal stop that
// names the number of bytes asked for.
#pragma once

#include <cstddef>
#include <string>

void ReserveOrFail(std::string& bytes, size_t n);
