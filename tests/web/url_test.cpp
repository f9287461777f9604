#include "web/url.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct UrlCase {
  const char* url;
  const char* host;
  int32_t port;
  const char* path;
};

// Includes the odd results the text searches give for unusual URLs.
const UrlCase kCases[] = {
    {"http://MyHost:8080/a/b?x=1", "myhost", 8080, "/a/b?x=1"},
    {"HTTP://host/x", "host", 80, "/x"},
    {"HTTP://HOST/x", "host", 80, "/x"},
    {"http://host", "host", 80, "/"},
    {"http://host:8080", "host", 8080, "/"},
    {"http://host?q=1", "host?q=1", 80, "/"},
    {"host/x", "host", 80, "/x"},
    {"host:81/x", "host", 81, "/x"},
    {"/x", "", 80, "/x"},
    {"https://host/x", "https", 0, "//host/x"},
    {"http://host:/x", "host", 0, "/x"},
    {"http://host:abc/x", "host", 0, "/x"},
    {"http://host:80.9/x", "host", 80, "/x"},
    {"http://host:-1/x", "host", -1, "/x"},
    {"http:///x", "", 80, "///x"},
    {"http://p/x", "p", 80, "//p/x"},
    {"http://ttp/x", "ttp", 80, "//ttp/x"},
    {"http://host/a:b", "host", 80, "/a:b"},
    {"http:/", "http", 0, "/"},  // too short for the scheme: "http" before a ":"
    {"", "", 80, "/"},
    {"http://127.0.0.1:8088/public/2.0/bmt/translate?client_id=k&q=%E4%BD%A0&from=auto&to=auto", "127.0.0.1",
     8088, "/public/2.0/bmt/translate?client_id=k&q=%E4%BD%A0&from=auto&to=auto"},
};

TEST(UrlTest, SplitsEveryUrlOfTheTable) {
  for (const UrlCase& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(UrlHost(c.url).View(), c.host);
    EXPECT_EQ(UrlPort(c.url), c.port);
    EXPECT_EQ(UrlPath(c.url).View(), c.path);
  }
}

// The port a connection takes is the whole number written, never its low 32 bits:
// those of 4294967376 are 80.
TEST(UrlTest, AConnectionPortIsTheWholeNumberWhenItFitsSixteenBits) {
  const struct {
    const char* url;
    int32_t port;  // UrlPort
    std::optional<uint16_t> connectionPort;
  } cases[] = {
      {"http://host/x", 80, 80},
      {"http://host:8080/x", 8080, 8080},
      {"http://host:65535/x", 65535, 65535},
      {"http://host:80.9/x", 80, 80},
      {"http://host:abc/x", 0, 0},  // 0: the library's default port for the service
      {"http://host:65536/x", 65536, std::nullopt},
      {"http://host:4294967376/x", 80, std::nullopt},
      {"http://host:-1/x", -1, std::nullopt},
      {"http://host:1e30/x", 0, std::nullopt},  // beyond 64 bits, whose low bits are 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(UrlPort(c.url), c.port);
    EXPECT_EQ(UrlConnectionPort(c.url), c.connectionPort);
  }
}

}  // namespace
