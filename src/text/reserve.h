// Room for a value's growth. Memory that cannot be had is the fatal stop in any
// case (out_of_memory.cpp); this adds the same stop for a size beyond what a
// string can hold, where growing would otherwise throw.
#pragma once

#include <cstddef>
#include <string>

void ReserveOrFail(std::string& bytes, size_t n);
