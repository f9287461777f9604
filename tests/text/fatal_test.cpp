#include <gtest/gtest.h>

#include "text/text.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

// On Windows the fatal stop shows a message box first, so only the native build
// runs these; natively the message goes to stderr and the exit code is -1 (255).
#ifndef _WIN32
TEST(FatalTest, ByteAtOutsideTheValueEndsTheProcess) {
  const ByteSet bytes{0x41, 0x42};
  EXPECT_EXIT(ByteAt(bytes, 0), ::testing::ExitedWithCode(255), "below 1");
  EXPECT_EXIT(ByteAt(bytes, 3), ::testing::ExitedWithCode(255), "beyond the last byte");
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(FatalTest, OutOfMemoryNamesTheSize) {
  auto allocateUnderALimit = [] {
    const rlimit limit{256u << 20, 256u << 20};
    setrlimit(RLIMIT_AS, &limit);
    BlankBytes(0x7FFFFFFF);
  };
  EXPECT_EXIT(allocateUnderALimit(), ::testing::ExitedWithCode(255), "2147483647 bytes");
}
#endif
#endif

}  // namespace
