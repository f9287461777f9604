#include "web/pending_events.h"

namespace {
MessagePreTranslator messagePreTranslator = nullptr;
}  // namespace

void SetMessagePreTranslator(MessagePreTranslator preTranslator) { messagePreTranslator = preTranslator; }

void HandleMessage(MSG& message) {
  if (messagePreTranslator && messagePreTranslator(message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

void ProcessPendingEvents() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message != WM_QUIT) {
    // Nothing ran since the look, so this takes the message just seen.
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return;
    HandleMessage(message);
  }
}
