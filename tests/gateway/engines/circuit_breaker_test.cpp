#include "engines/circuit_breaker.h"

#include <gtest/gtest.h>

#include <vector>

#include "fake_clock.h"

namespace {

using Admission = CircuitBreaker::Admission;
using std::chrono::milliseconds;

class BreakerTest : public testing::Test {
 protected:
  // Five calls that fail, one after another.
  void FailFiveTimes() {
    for (int i = 0; i < CircuitBreaker::kFailuresToOpen; ++i) {
      const Admission admission = breaker_.Admit();
      ASSERT_EQ(admission, Admission::kAllowed);
      breaker_.Record(admission, false, "HTTP 500");
    }
  }

  FakeClock clock_;
  std::vector<BreakerState> changes_;
  CircuitBreaker breaker_{clock_.Function(), [this](BreakerState state) { changes_.push_back(state); }};
};

TEST_F(BreakerTest, OpensAfterFiveFailuresInARow) {
  for (int i = 0; i < 4; ++i) breaker_.Record(breaker_.Admit(), false, "HTTP 500");
  breaker_.Record(breaker_.Admit(), true);  // a success in between starts the count again
  for (int i = 0; i < 4; ++i) breaker_.Record(breaker_.Admit(), false, "timeout after 10 ms");
  EXPECT_EQ(breaker_.Snapshot().state, BreakerState::kClosed);
  EXPECT_EQ(breaker_.Snapshot().consecutive_failures, 4);

  breaker_.Record(breaker_.Admit(), false, "connection refused");
  const BreakerSnapshot open = breaker_.Snapshot();
  EXPECT_EQ(open.state, BreakerState::kOpen);
  EXPECT_EQ(open.last_error, "connection refused");
  EXPECT_EQ(open.cool_down, milliseconds(5000));
  EXPECT_EQ(open.probe_in, milliseconds(5000));
  EXPECT_EQ(changes_, std::vector<BreakerState>{BreakerState::kOpen});
}

TEST_F(BreakerTest, SkipsDuringTheCoolDownThenLetsOneProbeThrough) {
  FailFiveTimes();
  clock_.Advance(milliseconds(4999));
  EXPECT_EQ(breaker_.Admit(), Admission::kDenied);
  EXPECT_EQ(breaker_.Snapshot().probe_in, milliseconds(1));

  clock_.Advance(milliseconds(1));
  EXPECT_EQ(breaker_.Admit(), Admission::kProbe);
  EXPECT_EQ(breaker_.Snapshot().state, BreakerState::kHalfOpen);
  EXPECT_EQ(breaker_.Admit(), Admission::kDenied);  // only one probe at a time
  clock_.Advance(milliseconds(60000));
  EXPECT_EQ(breaker_.Admit(), Admission::kDenied);  // however long the probe takes
}

TEST_F(BreakerTest, ProbeSuccessClosesAndResetsTheCoolDown) {
  FailFiveTimes();
  clock_.Advance(milliseconds(5000));
  breaker_.Record(breaker_.Admit(), false, "HTTP 502");  // a failed probe: 10 s
  clock_.Advance(milliseconds(10000));
  const Admission probe = breaker_.Admit();
  ASSERT_EQ(probe, Admission::kProbe);
  breaker_.Record(probe, true);

  const BreakerSnapshot closed = breaker_.Snapshot();
  EXPECT_EQ(closed.state, BreakerState::kClosed);
  EXPECT_EQ(closed.consecutive_failures, 0);
  EXPECT_EQ(closed.last_error, "HTTP 502");  // kept for /healthz
  EXPECT_EQ(closed.cool_down, milliseconds(5000));
  EXPECT_EQ(breaker_.Admit(), Admission::kAllowed);
  EXPECT_EQ(changes_, (std::vector<BreakerState>{BreakerState::kOpen, BreakerState::kHalfOpen, BreakerState::kOpen,
                                                 BreakerState::kHalfOpen, BreakerState::kClosed}));

  FailFiveTimes();  // the next opening starts from the first cool-down again
  EXPECT_EQ(breaker_.Snapshot().probe_in, milliseconds(5000));
}

TEST_F(BreakerTest, EachFailedProbeDoublesTheCoolDownUpToFiveMinutes) {
  FailFiveTimes();
  std::vector<long long> cool_downs;
  for (int i = 0; i < 9; ++i) {
    const milliseconds cool_down = breaker_.Snapshot().cool_down;
    cool_downs.push_back(cool_down.count());
    clock_.Advance(cool_down - milliseconds(1));
    ASSERT_EQ(breaker_.Admit(), Admission::kDenied);
    clock_.Advance(milliseconds(1));
    const Admission probe = breaker_.Admit();
    ASSERT_EQ(probe, Admission::kProbe);
    breaker_.Record(probe, false, "HTTP 503");
  }
  EXPECT_EQ(cool_downs,
            (std::vector<long long>{5000, 10000, 20000, 40000, 80000, 160000, 300000, 300000, 300000}));
}

TEST_F(BreakerTest, OnlyTheProbeDecidesWhileNotClosed) {
  // Calls admitted before the breaker opened end while it is open or probing.
  std::vector<Admission> early(3, breaker_.Admit());
  FailFiveTimes();
  breaker_.Record(early[0], true);
  EXPECT_EQ(breaker_.Snapshot().state, BreakerState::kOpen);

  clock_.Advance(milliseconds(5000));
  const Admission probe = breaker_.Admit();
  breaker_.Record(early[1], true);
  breaker_.Record(early[2], false, "timeout after 10000 ms");
  EXPECT_EQ(breaker_.Snapshot().state, BreakerState::kHalfOpen);
  EXPECT_EQ(breaker_.Snapshot().last_error, "timeout after 10000 ms");
  breaker_.Record(probe, true);
  EXPECT_EQ(breaker_.Snapshot().state, BreakerState::kClosed);
}

}  // namespace
