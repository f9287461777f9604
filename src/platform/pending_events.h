// Handling of window messages, shared by the main message loop and the event pump
// that the web request routine runs between reads. Windows only.
#pragma once

#include <windows.h>

#include <functional>

// Offered every message first; true means it was handled and is not dispatched.
// The program sets its keyboard handling here once, before its message loop.
using MessagePreTranslator = std::function<bool(MSG&)>;
void SetMessagePreTranslator(MessagePreTranslator preTranslator);

// One retrieved message as the main loop handles it: pre-translation, then
// TranslateMessage and DispatchMessageA.
void HandleMessage(MSG& message);

// Handles every message waiting in this thread's queue, including those posted
// meanwhile, and returns when the queue is empty or a quit request is next; the
// quit request stays queued for the main loop.
void ProcessPendingEvents();
