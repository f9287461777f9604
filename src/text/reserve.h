// Room for a value's growth. In a program that links the allocator
// (platform/allocator.cpp), memory that cannot be had is the fatal stop anyway;
// this adds the same stop for a size beyond what a string can hold, where growing
// would otherwise throw.
#pragma once

#include <cstddef>
#include <string>

void ReserveOrFail(std::string& bytes, size_t n);
