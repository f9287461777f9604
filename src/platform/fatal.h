// The fatal stop: a message the user must see, then exit code -1. On Windows an
// error box with no owner window (fatal_box.cpp); natively a line on stderr
// (fatal_stderr.cpp).
#pragma once

#include <cstddef>
#include <string_view>

[[noreturn]] void FailFatally(std::string_view message);
// The fatal stop for memory that cannot be had; it names the bytes asked for
// and needs no memory of its own.
[[noreturn]] void FailOutOfMemory(size_t bytes);
