#include "platform/bound_function.h"

#include <gtest/gtest.h>

namespace {

using GetCurrentProcessIdFn = DWORD(WINAPI*)();
using InternetCloseHandleFn = BOOL(WINAPI*)(void*);

TEST(BoundFunctionTest, BindsAtTheFirstCallAndKeepsTheFunction) {
  BoundFunction<GetCurrentProcessIdFn> processId("kernel32.dll", "GetCurrentProcessId");
  EXPECT_EQ(processId.Get()(), GetCurrentProcessId());
  EXPECT_EQ(processId.Get(), processId.Get());
}

TEST(BoundFunctionTest, TriesCandidateLibrariesInOrder) {
  auto processId = BindFunction<GetCurrentProcessIdFn>({"C:\\no\\such\\library.dll", "kernel32.dll"},
                                                      "GetCurrentProcessId");
  EXPECT_EQ(processId(), GetCurrentProcessId());
}

TEST(BoundFunctionTest, KeepsItsLibraryLoadedUntilReleased) {
  ASSERT_EQ(GetModuleHandleA("wininet.dll"), nullptr) << "the test needs a library nothing else loads";
  BoundFunction<InternetCloseHandleFn> closeHandle("wininet.dll", "InternetCloseHandle");
  EXPECT_FALSE(closeHandle.Get()(nullptr));
  EXPECT_NE(GetModuleHandleA("wininet.dll"), nullptr);

  ReleaseBoundLibraries();
  EXPECT_EQ(GetModuleHandleA("wininet.dll"), nullptr);

  // Called again, it binds afresh rather than calling into the released library.
  EXPECT_FALSE(closeHandle.Get()(nullptr));
  EXPECT_NE(GetModuleHandleA("wininet.dll"), nullptr);
  ReleaseBoundLibraries();
}

}  // namespace
