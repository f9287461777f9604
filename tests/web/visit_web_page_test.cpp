/*
 * Drives VisitWebPageThrough against RecordingWebPlatform and checks the exact library calls, in
 * order, along with the returned body and what is written back through the method, headers and
 * raw-header outputs. Every successful run starts with the same seven calls: open, connect,
 * request open, three option sets and the send. So index 6 is the send and reading begins at index
 * 7.
 */
#include "web/visit_web_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_web_platform.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The agent carries its own double quotes, so the string passed to the library begins and ends
// with a quote.
const std::string kAgent = "\"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\"";
// The Referer repeats the URL with its original letter case, while kConnect gets the host
// lowercased.
const std::string kDefaultHeaders =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n"
    "Referer: http://Svc.Example:8088/p?q=1\r\n"
    "Accept-Language: zh-cn\r\n";
const Text kUrl("http://Svc.Example:8088/p?q=1");

const std::string kOpenDirect = "InternetOpenA(" + kAgent + ", 1, \"\", \"\", 0)";
const std::string kConnect = "InternetConnectA(internet, \"svc.example\", 8088, \"\", \"\", 3, 0, 0)";
const std::string kOpenGet = "HttpOpenRequestA(connection, \"GET\", \"/p?q=1\", \"HTTP/1.1\", null, null, 2147483648, 0)";

// Returns the calls from index from onward, or none when from is past the end.
std::vector<std::string> Tail(const std::vector<std::string>& calls, size_t from) {
  return {calls.begin() + static_cast<std::ptrdiff_t>(std::min(from, calls.size())), calls.end()};
}

TEST(VisitWebPageTest, TranslateCommandRequestCallsTheLibraryInOrder) {
  RecordingWebPlatform web;
  web.reads = {{5, "hello"}};
  EXPECT_EQ(VisitWebPageThrough(web, kUrl).View(), "hello");
  // Each option is set to 18000 on the request before the send. There are two reads because the
  // first returns 5 bytes and the second finds the script exhausted. Handles close in the order
  // they were opened.
  EXPECT_THAT(web.calls, ElementsAreArray(std::vector<std::string>{
                             kOpenDirect,
                             kConnect,
                             kOpenGet,
                             "InternetSetOptionA(request, 2, 18000, 4)",
                             "InternetSetOptionA(request, 6, 18000, 4)",
                             "InternetSetOptionA(request, 5, 18000, 4)",
                             "HttpSendRequestA(request, \"" + kDefaultHeaders + "\", " +
                                 std::to_string(kDefaultHeaders.size()) + ", null, 0)",
                             "ProcessPendingEvents()",
                             "InternetReadFile(request, 512)",
                             "ProcessPendingEvents()",
                             "InternetReadFile(request, 512)",
                             "InternetCloseHandle(internet)",
                             "InternetCloseHandle(connection)",
                             "InternetCloseHandle(request)",
                         }));
}

TEST(VisitWebPageTest, FailuresCloseWhatWasOpenedAndChangeNothingNotYetReached) {
  struct Case {
    const char* name;
    bool openFails, connectFails, requestFails;
    const char* url;
    std::vector<std::string> calls;
    const char* methodAfter;
  };
  // No failure touches headers or raw. method is settled from put to GET only once the request
  // open is reached, so it still reads put when the open or connect fails. A port that does not
  // fit 16 bits skips the connect and closes only the internet handle.
  const Case cases[] = {
      {"open fails", true, false, false, "http://Svc.Example:8088/p?q=1", {kOpenDirect}, "put"},
      {"connect fails", false, true, false, "http://Svc.Example:8088/p?q=1",
       {kOpenDirect, kConnect, "InternetCloseHandle(internet)"}, "put"},
      {"request fails", false, false, true, "http://Svc.Example:8088/p?q=1",
       {kOpenDirect, kConnect, kOpenGet, "InternetCloseHandle(internet)", "InternetCloseHandle(connection)"}, "GET"},
      // A port beyond 16 bits would reach another port: it fails like a refused connection.
      {"port out of range", false, false, false, "http://h:65616/", {kOpenDirect, "InternetCloseHandle(internet)"},
       "put"},
      {"negative port", false, false, false, "http://h:-1/", {kOpenDirect, "InternetCloseHandle(internet)"}, "put"},
      {"port beyond 32 bits", false, false, false, "http://h:4294967376/", {kOpenDirect, "InternetCloseHandle(internet)"},
       "put"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingWebPlatform web;
    web.openFails = c.openFails;
    web.connectFails = c.connectFails;
    web.requestFails = c.requestFails;
    web.reads = {{3, "abc"}};
    Text method("put"), headers("X: 1\r\n"), raw("before");
    EXPECT_EQ(VisitWebPageThrough(web, c.url, &method, nullptr, &headers, nullptr, &raw).View(), "");
    EXPECT_EQ(web.calls, c.calls);
    EXPECT_EQ(method.View(), c.methodAfter);
    EXPECT_EQ(headers.View(), "X: 1\r\n");
    EXPECT_EQ(raw.View(), "before");
  }
}

TEST(VisitWebPageTest, HostAndPortGoToTheConnection) {
  RecordingWebPlatform web;
  VisitWebPageThrough(web, "/no-host");
  // With no host in the URL, the server name goes as null rather than an empty string, and the
  // port is 80.
  EXPECT_EQ(web.calls.at(1), "InternetConnectA(internet, null, 80, \"\", \"\", 3, 0, 0)");
}

TEST(VisitWebPageTest, SuppliedProxySelectsTheProxyAccessType) {
  // Any supplied proxy, even an empty one, changes the access type from 1 to 3 and is passed as
  // "http=" followed by the proxy text.
  const std::pair<const char*, const char*> cases[] = {{"", "http="}, {"proxyhost:8080", "http=proxyhost:8080"}};
  for (auto [proxy, list] : cases) {
    RecordingWebPlatform web;
    Text proxyText(proxy);
    VisitWebPageThrough(web, kUrl, nullptr, &proxyText);
    EXPECT_EQ(web.calls.at(0), "InternetOpenA(" + kAgent + ", 3, \"" + list + "\", \"\", 0)");
  }
}

TEST(VisitWebPageTest, PostSendsItsDataAndReportsMethodAndHeaders) {
  RecordingWebPlatform web;
  Text method("Post"), headers("X-A: 1"), data("a=1");
  VisitWebPageThrough(web, kUrl, &method, nullptr, &headers, &data);
  // The default lines run straight on from "X-A: 1" because it lacks a line end. The completed
  // block is both sent and written back into headers.
  const std::string sent = "X-A: 1" + kDefaultHeaders +
                           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n";
  EXPECT_EQ(method.View(), "Post");
  EXPECT_EQ(headers.View(), sent);
  EXPECT_EQ(web.calls.at(2), "HttpOpenRequestA(connection, \"Post\", \"/p?q=1\", \"HTTP/1.1\", null, null, 2147483648, 0)");
  EXPECT_EQ(web.calls.at(6), "HttpSendRequestA(request, \"" + sent + "\", " + std::to_string(sent.size()) +
                                 ", \"a=1\", 3)");
}

TEST(VisitWebPageTest, OtherMethodsBecomeGetWithoutBody) {
  RecordingWebPlatform web;
  Text method("put"), data("a=1");
  // A non-POST method is reported back as GET, and its data is left out of the send.
  VisitWebPageThrough(web, kUrl, &method, nullptr, nullptr, &data);
  EXPECT_EQ(method.View(), "GET");
  EXPECT_EQ(web.calls.at(6), "HttpSendRequestA(request, \"" + kDefaultHeaders + "\", " +
                                 std::to_string(kDefaultHeaders.size()) + ", null, 0)");
}

TEST(VisitWebPageTest, BodyIsTheConcatenationOfTheReportedCounts) {
  const std::string full512(512, 'x');
  struct Case {
    const char* name;
    std::vector<RecordingWebPlatform::Read> reads;
    std::string body;
    size_t readCalls;
  };
  // Every read is preceded by ProcessPendingEvents. Reading stops on a zero count or on
  // 0xFFFFFFFF, so a full 512-byte read still takes another read. The body is cut at its first
  // zero byte, yet reading goes on to the end.
  const Case cases[] = {
      {"empty reply", {}, "", 1},
      {"exactly one buffer still takes a second read", {{512, full512}}, full512, 2},
      {"only the reported bytes count", {{2, "abcd"}, {1, "xyz"}}, "abx", 3},
      {"cut at the first zero byte, read to the end", {{3, std::string("a\0b", 3)}, {2, "cd"}}, "a", 3},
      // A read that reports more than it wrote shows zeros, not the bytes of the read before.
      {"every read gets a fresh zero-filled buffer", {{3, "abc"}, {3, "x"}}, "abcx", 3},
      {"a count beyond the buffer takes only the buffer", {{600, full512}}, full512, 2},
      {"a negative count ends the reply", {{2, "ab"}, {0xFFFFFFFFu, "cd"}, {2, "ef"}}, "ab", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingWebPlatform web;
    web.reads = c.reads;
    EXPECT_EQ(VisitWebPageThrough(web, kUrl).View(), c.body);
    std::vector<std::string> reading = Tail(web.calls, 7);
    // Drops the three closing calls, leaving only the pairs of pending-events and read calls.
    reading.resize(reading.size() - 3);  // the closes
    std::vector<std::string> expected;
    for (size_t i = 0; i < c.readCalls; ++i) {
      expected.push_back("ProcessPendingEvents()");
      expected.push_back("InternetReadFile(request, 512)");
    }
    EXPECT_EQ(reading, expected);
  }
}

TEST(VisitWebPageTest, RawHeadersAreQueriedIntoA1024ByteBufferAfterTheBody) {
  RecordingWebPlatform web;
  web.rawHeaders = "HTTP/1.1 200 OK\r\nA: b\r\n\r\n";
  Text raw;
  VisitWebPageThrough(web, kUrl, nullptr, nullptr, nullptr, nullptr, &raw);
  EXPECT_EQ(raw.View(), "HTTP/1.1 200 OK\r\nA: b\r\n\r\n");
  // The query runs after the final zero-byte read and before any close, using info level 22, a
  // 1024-byte buffer and no index.
  EXPECT_THAT(Tail(web.calls, 8), ElementsAre("InternetReadFile(request, 512)", "HttpQueryInfoA(request, 22, 1024, null)",
                                              "InternetCloseHandle(internet)", "InternetCloseHandle(connection)",
                                              "InternetCloseHandle(request)"));
}

TEST(VisitWebPageTest, RawHeadersThatDoNotFitLeaveTheBlankBuffer) {
  RecordingWebPlatform web;
  web.rawHeaders = std::string(1024, 'h');  // needs 1025 bytes with its terminating zero
  Text raw;
  VisitWebPageThrough(web, kUrl, nullptr, nullptr, nullptr, nullptr, &raw);
  // Because the query fails, raw receives the buffer as prepared beforehand: 1024 spaces.
  EXPECT_EQ(raw.View(), std::string(1024, ' '));
}

}  // namespace
