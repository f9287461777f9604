/*
 * Checks two header helpers against tables. SettleMethod keeps the method only when it spells POST
 * in some letter case and turns anything else into GET. CompleteRequestHeaders appends the default
 * Accept, Referer and Accept-Language lines the caller's own text lacks, then adds form lines for
 * a POST that carries data.
 */
#include "web/request_headers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The defaults are appended after the caller's text in the order Accept, Referer, Accept-Language.
const std::string kAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n";
const std::string kUrl = "http://h/t?q=1";
const std::string kReferer = "Referer: " + kUrl + "\r\n";
const std::string kLanguage = "Accept-Language: zh-cn\r\n";
const std::string kFormType = "Content-Type: application/x-www-form-urlencoded\r\n";

TEST(SettleMethodTest, KeepsOnlyLetterCaseVariantsOfPost) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "GET"},       {"GET", "GET"},   {"get", "GET"},   {"put", "GET"},
      {"PUT", "GET"},    {"POST", "POST"}, {"Post", "Post"}, {"post", "post"},
      {"POST ", "GET"},  {"POSTS", "GET"},
  };
  for (auto [method, settled] : cases) {
    SCOPED_TRACE(method);
    EXPECT_EQ(SettleMethod(method).View(), settled);
  }
}

struct HeaderCase {
  const char* name;
  std::string extra;
  const char* method;
  std::string postData;
  std::string expected;
};

TEST(CompleteRequestHeadersTest, AddsMissingDefaultsAndBodyLines) {
  // A default is skipped when its name followed by a colon appears anywhere in the extra text, in
  // any case, so "X-Accept:" also suppresses Accept. The extra text gets no line end of its own.
  // Content-Length counts bytes: "ab" plus one two-byte GBK character gives 4. A caller's
  // Content-Length is neither searched nor removed, so a second one follows it.
  const HeaderCase cases[] = {
      {"translate command", "", "GET", "", kAccept + kReferer + kLanguage},
      {"GET ignores data", "", "GET", "a=1", kAccept + kReferer + kLanguage},
      {"POST with data", "", "Post", "a=1",
       kAccept + kReferer + kLanguage + kFormType + "Content-Length: 3\r\n"},
      {"length counts bytes", "", "POST", "ab\xD6\xD0",
       kAccept + kReferer + kLanguage + kFormType + "Content-Length: 4\r\n"},
      {"POST without data", "", "POST", "", kAccept + kReferer + kLanguage},
      {"own Accept, any case", "accept: text/html\r\n", "GET", "",
       "accept: text/html\r\n" + kReferer + kLanguage},
      {"own Accept-Language only", "Accept-Language: en\r\n", "GET", "",
       "Accept-Language: en\r\n" + kAccept + kReferer},
      {"own Referer", "Referer: x\r\n", "GET", "", "Referer: x\r\n" + kAccept + kLanguage},
      {"name ending in Accept: counts", "X-Accept: 1\r\n", "GET", "", "X-Accept: 1\r\n" + kReferer + kLanguage},
      {"no line end runs in", "X-A: 1", "GET", "", "X-A: 1" + kAccept + kReferer + kLanguage},
      {"own Content lines are kept, not searched", "Content-Length: 9\r\n", "POST", "a",
       "Content-Length: 9\r\n" + kAccept + kReferer + kLanguage + kFormType + "Content-Length: 1\r\n"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompleteRequestHeaders(c.extra, kUrl, c.method, c.postData).View(), c.expected);
  }
}

}  // namespace
