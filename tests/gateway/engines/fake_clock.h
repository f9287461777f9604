// A steady clock that moves only when a test says so.
#pragma once

#include <chrono>
#include <memory>

class FakeClock {
 public:
  std::chrono::steady_clock::time_point now() const { return *now_; }
  void Advance(std::chrono::milliseconds by) { *now_ += by; }
  // A clock function for the breaker; shares this clock's time.
  auto Function() const {
    return [now = now_] { return *now; };
  }

 private:
  std::shared_ptr<std::chrono::steady_clock::time_point> now_ =
      std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::hours(1));
};
