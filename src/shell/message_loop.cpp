#include "shell/message_loop.h"

#include "shell/keyboard.h"
#include "web/pending_events.h"

int RunMessageLoop() {
  // The event pump of the web request routine handles messages through the same
  // path, so the keyboard works alike while a reply is awaited.
  SetMessagePreTranslator(PreTranslateMainWindowKey);
  MSG message = {};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) HandleMessage(message);
  return static_cast<int>(message.wParam);
}
