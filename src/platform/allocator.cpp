// A program that links this (the fanyi_allocator object library) sends every
// allocation through these replacements of the global allocation functions, so
// memory that cannot be had ends in the fatal stop that names the size asked for,
// wherever the request came from, instead of an exception that nothing catches.
#include <cstdlib>
#include <new>

#include "platform/fatal.h"

namespace {

void* AllocateOrFail(size_t bytes) {
  // malloc(0) may answer null; a zero-size request still needs a unique address.
  if (void* memory = std::malloc(bytes ? bytes : 1)) return memory;
  FailOutOfMemory(bytes);
}

}  // namespace

void* operator new(size_t bytes) { return AllocateOrFail(bytes); }
void* operator new[](size_t bytes) { return AllocateOrFail(bytes); }
// The no-throw forms keep their contract: null when the memory cannot be had.
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return std::malloc(bytes ? bytes : 1); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return std::malloc(bytes ? bytes : 1); }

// Every form of release, so that no memory from malloc reaches another allocator.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
