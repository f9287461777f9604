#include "access_log.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatAccessLine, TimePeerRequestAndFigures) {
  using namespace std::chrono;
  // 2024-02-29 23:59:59.007 UTC: a leap day, the end of a day, milliseconds below 10.
  const system_clock::time_point time = sys_days(year(2024) / 2 / 29) + hours(23) + minutes(59) + seconds(59) +
                                        milliseconds(7) + microseconds(900);
  AccessRecord record{time, "127.0.0.1:40512", "GET", "/public/2.0/bmt/translate", 200, 1234, microseconds(1500)};
  EXPECT_EQ(FormatAccessLine(record),
            "2024-02-29T23:59:59.007Z 127.0.0.1:40512 GET /public/2.0/bmt/translate 200 1234 1.50ms\n");

  record.method = "-";
  record.path = "";
  record.status = 400;
  EXPECT_EQ(FormatAccessLine(record), "2024-02-29T23:59:59.007Z 127.0.0.1:40512 - - 400 1234 1.50ms\n");

  const std::string longPath = "/" + std::string(300, 'p');
  record.path = longPath;
  EXPECT_EQ(FormatAccessLine(record),
            "2024-02-29T23:59:59.007Z 127.0.0.1:40512 - " + longPath.substr(0, 200) + "... 400 1234 1.50ms\n");
}

}  // namespace
