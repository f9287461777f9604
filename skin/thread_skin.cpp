#include "thread_skin.h"

#include <windows.h>

#include "window_skin.h"

namespace skin {
namespace {

HHOOK creationHook = nullptr;
DWORD hookedThread = 0;

// Skinned right after creation, before the window sees WM_NCCREATE, so it is
// never drawn in the system's look first. Message boxes come this way too.
LRESULT CALLBACK OnWindowEvent(int code, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallNextHookEx(creationHook, code, wParam, lParam);
  if (code == HCBT_CREATEWND && result == 0) SkinWindow(reinterpret_cast<HWND>(wParam));
  return result;
}

BOOL CALLBACK SkinChild(HWND child, LPARAM) {
  SkinWindow(child);
  return TRUE;
}

BOOL CALLBACK SkinTopLevel(HWND window, LPARAM) {
  SkinWindow(window);
  EnumChildWindows(window, SkinChild, 0);  // walks grandchildren too
  RedrawInSkin(window);
  return TRUE;
}

}  // namespace

void SkinCallingThread() {
  const DWORD thread = GetCurrentThreadId();
  if (!creationHook || hookedThread != thread) {
    if (creationHook) UnhookWindowsHookEx(creationHook);
    creationHook = SetWindowsHookExW(WH_CBT, OnWindowEvent, nullptr, thread);
    hookedThread = thread;
  }
  EnumThreadWindows(thread, SkinTopLevel, 0);
}

}  // namespace skin
