#include "web/url.h"

#include <gtest/gtest.h>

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

}  // namespace
