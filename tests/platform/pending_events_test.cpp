#include "platform/pending_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kPlain = WM_APP;
constexpr UINT kPostsAnother = WM_APP + 1;
constexpr UINT kPostedMeanwhile = WM_APP + 2;
constexpr UINT kSwallowed = WM_APP + 3;

std::vector<UINT> handled;
std::vector<UINT> preTranslated;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_APP || message == WM_CHAR) handled.push_back(message);
  if (message == kPostsAnother) PostMessageA(window, kPostedMeanwhile, 0, 0);
  return DefWindowProcA(window, message, wParam, lParam);
}

bool SwallowOne(MSG& message) {
  preTranslated.push_back(message.message);
  return message.message == kSwallowed;
}

// A message-only window whose procedure records what reaches it.
class PendingEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PendingEventsTest";
    RegisterClassA(&windowClass);
    window_ = CreateWindowA("PendingEventsTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    handled.clear();
    preTranslated.clear();
  }
  void TearDown() override {
    SetMessagePreTranslator(nullptr);
    DestroyWindow(window_);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND window_ = nullptr;
};

TEST_F(PendingEventsTest, DrainsTheQueueIncludingMessagesPostedMeanwhile) {
  PostMessageA(window_, kPlain, 0, 0);
  PostMessageA(window_, kPostsAnother, 0, 0);
  PostMessageA(window_, kPlain, 0, 0);
  ProcessPendingEvents();
  EXPECT_EQ(handled, (std::vector<UINT>{kPlain, kPostsAnother, kPlain, kPostedMeanwhile}));
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(PendingEventsTest, LeavesAQuitRequestQueued) {
  PostMessageA(window_, kPlain, 0, 0);
  PostQuitMessage(7);
  ProcessPendingEvents();
  EXPECT_EQ(handled, std::vector<UINT>{kPlain});
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 7u);
}

TEST_F(PendingEventsTest, OffersEveryMessageToThePreTranslatorFirst) {
  SetMessagePreTranslator(SwallowOne);
  PostMessageA(window_, kSwallowed, 0, 0);
  PostMessageA(window_, kPlain, 0, 0);
  ProcessPendingEvents();
  EXPECT_EQ(preTranslated, (std::vector<UINT>{kSwallowed, kPlain}));
  EXPECT_EQ(handled, std::vector<UINT>{kPlain});
}

TEST_F(PendingEventsTest, TranslatesKeysIntoCharacters) {
  PostMessageA(window_, WM_KEYDOWN, 'A', 1);
  ProcessPendingEvents();
  EXPECT_EQ(handled, std::vector<UINT>{WM_CHAR});
}

}  // namespace
