#include "shell/translate_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/captions.h"
#include "translate/request.h"

namespace {

#define NI_HAO "\xC4\xE3\xBA\xC3"  // 你好 in GBK
#define XIE_XIE "\xD0\xBB\xD0\xBB"  // 谢谢

const std::string kTranslated = captions::kTranslated;

std::string ReplyWith(const std::string& translation) {
  return "{\"from\":\"zh\",\"to\":\"en\",\"trans_result\":[{\"src\":\"x\",\"dst\":\"" + translation + "\"}]}";
}

// The main window as the command sees it, recording every read and write.
class RecordingForm final : public TranslateForm {
 public:
  bool open = true;
  std::string input;
  std::string output = "(before)";
  std::string caption = "(button)";
  mutable std::vector<std::string> calls;

  bool IsOpen() const override { return open; }
  Text InputText() const override {
    calls.push_back("read input");
    return Text(input);
  }
  Text OutputText() const override {
    calls.push_back("read output");
    return Text(output);
  }
  void WriteOutput(const Text& text) override {
    calls.push_back("write output " + text.Bytes());
    output = text.Bytes();
  }
  void WriteButtonCaption(const Text& text) override {
    calls.push_back("write caption " + text.Bytes());
    caption = text.Bytes();
  }
};

TEST(TranslateCommand, EveryStepRunsInOrderWhateverTheReply) {
  const struct {
    const char* name;
    std::string reply;
    std::string cut;
    std::string decoded;
  } cases[] = {
      {"escaped translation", ReplyWith("\\u4f60\\u597d"), "\\u4f60\\u597d", NI_HAO},
      {"plain translation", ReplyWith("Hello"), "Hello", "Hello"},
      {"reply without translation", "{\"error_code\":\"54001\"}", "", ""},
      {"failed request", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingForm form;
    form.input = NI_HAO;
    std::vector<std::string> fetched;
    uint64_t latestCommand = 0;
    RunTranslateCommand(
        form,
        [&](const Text& url) {
          fetched.push_back(url.Bytes());
          return Text(c.reply);
        },
        latestCommand);

    EXPECT_EQ(fetched, std::vector<std::string>{BuildRequestUrl(Text(NI_HAO)).Bytes()});
    // The box is written, read back, and written again with what was read, decoded.
    EXPECT_EQ(form.calls, (std::vector<std::string>{"read input", "write output " + c.cut, "read output",
                                                    "write output " + c.decoded, "write caption " + kTranslated}));
    EXPECT_EQ(form.output, c.decoded);
  }
}

TEST(TranslateCommand, AWindowClosedWhileTheReplyCameLeavesTheCommandNothingToDo) {
  RecordingForm form;
  uint64_t latestCommand = 0;
  RunTranslateCommand(
      form,
      [&](const Text&) {
        form.open = false;  // the window was destroyed while messages ran
        return Text(ReplyWith("Hello"));
      },
      latestCommand);
  EXPECT_EQ(form.calls, std::vector<std::string>{"read input"});
  EXPECT_EQ(form.output, "(before)");
  EXPECT_EQ(form.caption, "(button)");
}

// A second click while the first waits runs a whole command inside the first; the
// first then leaves the later translation in place, and a third click translates
// as usual.
TEST(TranslateCommand, TheLatestClickWins) {
  RecordingForm form;
  uint64_t latestCommand = 0;
  const FetchPage second = [](const Text&) { return Text(ReplyWith("Thank you")); };
  const FetchPage first = [&](const Text&) {
    form.input = XIE_XIE;
    RunTranslateCommand(form, second, latestCommand);
    return Text(ReplyWith("Hello"));
  };
  form.input = NI_HAO;
  RunTranslateCommand(form, first, latestCommand);
  EXPECT_EQ(form.output, "Thank you");
  EXPECT_EQ(form.calls.back(), "write caption " + kTranslated);
  EXPECT_EQ(form.calls.size(), 6u);  // the first command's read, then the second's five steps

  RunTranslateCommand(form, [](const Text&) { return Text(ReplyWith("Goodbye")); }, latestCommand);
  EXPECT_EQ(form.output, "Goodbye");
}

}  // namespace
