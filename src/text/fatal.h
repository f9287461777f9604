// The fatal stop: a message the user must see, then exit code -1. On Windows an
// error box with no owner window; natively a line on stderr.
#pragma once

#include <string_view>

[[noreturn]] void FailFatally(std::string_view message);
