// Stopping the gateway from its Windows console.
#pragma once

#include <functional>

// While it lives, Ctrl+C, Ctrl+Break, closing the console window, logging off and
// shutting down call `stop` (on a thread of the system's) instead of ending the
// process at once. For the last three Windows ends the process once the handler
// returns, so the handler waits there for the program to end by itself.
class ConsoleStop {
 public:
  explicit ConsoleStop(std::function<void()> stop);
  ~ConsoleStop();
  ConsoleStop(const ConsoleStop&) = delete;
  ConsoleStop& operator=(const ConsoleStop&) = delete;
};
