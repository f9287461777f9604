#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "text/text.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// On Windows the fatal stop shows a message box first, so these run natively only
// (the box is tested under Wine by fatal_box_test.py); natively the message goes to
// stderr and the exit code is -1 (255).
#ifndef _WIN32
TEST(FatalTest, ByteAtOutsideTheValueEndsTheProcess) {
  const ByteSet bytes{0x41, 0x42};
  EXPECT_EXIT(ByteAt(bytes, 0), ::testing::ExitedWithCode(255), "below 1");
  EXPECT_EXIT(ByteAt(bytes, 3), ::testing::ExitedWithCode(255), "beyond the last byte");
}

// The address-space limit cannot work beside the sanitizers' reserved shadow memory
// (gcc and clang tell of AddressSanitizer in different ways).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(UNDER_ADDRESS_SANITIZER)
// Lets the process grow by `room` bytes beyond what it maps now.
void LimitGrowthTo(size_t room) {
  long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + room;
  const rlimit rl{limit, limit};
  setrlimit(RLIMIT_AS, &rl);
}

TEST(FatalTest, OutOfMemoryNamesTheSize) {
  EXPECT_EXIT(
      {
        LimitGrowthTo(64u << 20);
        BlankBytes(0x7FFFFFFF);
      },
      ::testing::ExitedWithCode(255), "out of memory: 2147483648 bytes");  // with the terminating zero
}

// Whichever operation asks for the memory, the stop is the same: a copy of a
// 64 MiB text cannot be had with 16 MiB to spare.
TEST(FatalTest, OutOfMemoryInEveryKindOfOperation) {
  const Text big = BlankText(64 << 20);
  const struct {
    const char* name;
    std::function<void()> operation;
  } cases[] = {
      {"copy", [&] { Text copy(big); }},
      {"TextLeft", [&] { TextLeft(big, TextLength(big)); }},
      {"ToUpper", [&] { ToUpper(big); }},
      {"TextToNumber", [&] { TextToNumber(big); }},
      {"JoinText", [&] { JoinText(big, "x"); }},
      {"TextToBytes", [&] { TextToBytes(big); }},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          LimitGrowthTo(16u << 20);
          c.operation();
        },
        ::testing::ExitedWithCode(255), "out of memory: 671088[0-9][0-9] bytes could not be had")
        << c.name;
  }
}
#endif
#endif

}  // namespace
