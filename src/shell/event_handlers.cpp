#include "shell/event_handlers.h"

#include <cstdint>

#include "shell/captions.h"
#include "shell/main_window.h"
#include "shell/skin_setup.h"
#include "translate/escapes.h"
#include "translate/request.h"
#include "translate/result.h"
#include "web/visit_web_page.h"

namespace {

constexpr int32_t kSkinNumber = 28;

// Numbers the clicks. While a command waits for its reply, window messages run,
// so a later click runs a whole command inside it; the later click is the one
// the user sees answered.
uint64_t latestCommand = 0;

}  // namespace

void OnMainWindowCreated() { ApplyBuiltinSkin(kSkinNumber); }

void OnTranslateClicked() {
  const MainWindowControls* controls = LiveMainWindowControls();
  if (!controls) return;
  const uint64_t command = ++latestCommand;

  const Text input = ReadEditText(controls->编辑框1);
  const Text url = BuildRequestUrl(input);
  const Text reply = VisitWebPage(url);

  // The wait ran window messages: the window may be gone, or a later click may
  // have translated meanwhile. Either way this command's result is no longer wanted.
  controls = LiveMainWindowControls();
  if (!controls || command != latestCommand) return;

  WriteEditText(controls->编辑框2, ExtractTranslation(reply));
  const Text shown = ReadEditText(controls->编辑框2);
  WriteEditText(controls->编辑框2, DecodeEscapes(shown));
  WriteCaption(controls->按钮1, captions::kTranslated);
}
