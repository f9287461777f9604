// The translate command: the input box's text to the service, the answer into the
// output box. Its steps are kept apart from the window, over the little they need
// of it, so that they run against a stand-in too.
#pragma once

#include <cstdint>
#include <functional>

#include "text/text.h"

// What the command reads and writes of the main window.
class TranslateForm {
 public:
  virtual ~TranslateForm() = default;

  // False once the window has been destroyed.
  virtual bool IsOpen() const = 0;
  virtual Text InputText() const = 0;
  virtual Text OutputText() const = 0;
  virtual void WriteOutput(const Text& text) = 0;
  virtual void WriteButtonCaption(const Text& caption) = 0;
};

// Fetches a URL and returns the reply body (VisitWebPage in the program). Window
// messages run meanwhile: the window may close, and a later click may run a whole
// command inside this one.
using FetchPage = std::function<Text(const Text& url)>;

// One click: read the input box, fetch its translation, write the cut-out
// translation into the output box, read the box back, decode its escapes, write
// the result and caption the button "已翻译". `latestCommand` numbers the clicks.
// When the fetch returns, a command whose window has closed, or which a later
// click overtook, ends there: the later click's result stays in the output box.
void RunTranslateCommand(TranslateForm& form, const FetchPage& fetch, uint64_t& latestCommand);
