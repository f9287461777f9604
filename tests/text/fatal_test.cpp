#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "text/text.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// Natively the fatal stop writes its message to stderr and exits with -1 (255).
// A build where that cannot be watched says why its tests are left out.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER
#endif
#endif
#ifdef _WIN32
#define NO_DEATH_TESTS "on Windows the fatal stop shows a message box first; fatal_box_test.py reads it under Wine"
#define NO_MEMORY_LIMIT NO_DEATH_TESTS
#elif defined(__SANITIZE_ADDRESS__) || defined(UNDER_ADDRESS_SANITIZER)
// (gcc and clang tell of AddressSanitizer in different ways)
#define NO_MEMORY_LIMIT "an address-space limit cannot work beside the sanitizers' reserved shadow memory"
#endif

TEST(FatalTest, ByteAtOutsideTheValueEndsTheProcess) {
#ifdef NO_DEATH_TESTS
  GTEST_SKIP() << NO_DEATH_TESTS;
#else
  const ByteSet bytes{0x41, 0x42};
  EXPECT_EXIT(ByteAt(bytes, 0), ::testing::ExitedWithCode(255), "below 1");
  EXPECT_EXIT(ByteAt(bytes, 3), ::testing::ExitedWithCode(255), "beyond the last byte");
#endif
}

#ifndef NO_MEMORY_LIMIT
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
#endif

TEST(FatalTest, OutOfMemoryNamesTheSize) {
#ifdef NO_MEMORY_LIMIT
  GTEST_SKIP() << NO_MEMORY_LIMIT;
#else
  EXPECT_EXIT(
      {
        LimitGrowthTo(64u << 20);
        BlankBytes(0x7FFFFFFF);
      },
      ::testing::ExitedWithCode(255), "out of memory: 2147483648 bytes");  // with the terminating zero
#endif
}

// Whichever operation asks for the memory, the stop is the same: a copy of a
// 64 MiB text cannot be had with 16 MiB to spare.
TEST(FatalTest, OutOfMemoryInEveryKindOfOperation) {
#ifdef NO_MEMORY_LIMIT
  GTEST_SKIP() << NO_MEMORY_LIMIT;
#else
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
#endif
}

}  // namespace
