#include "platform/pending_events.h"

#include <utility>

namespace {
// The pump has no caller to ask: the web request routine runs it from deep inside
// a command, so the program's keyboard handling is kept here.
MessagePreTranslator messagePreTranslator;
}  // namespace

void SetMessagePreTranslator(MessagePreTranslator preTranslator) {
  messagePreTranslator = std::move(preTranslator);
}

void HandleMessage(MSG& message) {
  if (messagePreTranslator && messagePreTranslator(message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

void ProcessPendingEvents() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message != WM_QUIT) {
    // Nothing of ours ran since the look, so this takes the message just seen;
    // but a message sent from another thread runs inside the look and may have
    // asked to quit meanwhile: that request goes back for the main loop.
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return;
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    HandleMessage(message);
  }
}
