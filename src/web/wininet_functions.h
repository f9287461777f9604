// The functions of wininet.dll that a request calls, as pointer types with the
// library's calling convention, for binding them by name. Windows only.
#pragma once

#include <windows.h>

inline constexpr char kWinInet[] = "wininet.dll";

using InternetOpenAFn = void*(WINAPI*)(LPCSTR, DWORD, LPCSTR, LPCSTR, DWORD);
using InternetConnectAFn = void*(WINAPI*)(void*, LPCSTR, WORD, LPCSTR, LPCSTR, DWORD, DWORD, DWORD_PTR);
using HttpOpenRequestAFn = void*(WINAPI*)(void*, LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR*, DWORD, DWORD_PTR);
using InternetSetOptionAFn = BOOL(WINAPI*)(void*, DWORD, LPVOID, DWORD);
using HttpSendRequestAFn = BOOL(WINAPI*)(void*, LPCSTR, DWORD, LPVOID, DWORD);
using InternetReadFileFn = BOOL(WINAPI*)(void*, LPVOID, DWORD, LPDWORD);
using HttpQueryInfoAFn = BOOL(WINAPI*)(void*, DWORD, LPVOID, LPDWORD, LPDWORD);
using InternetCloseHandleFn = BOOL(WINAPI*)(void*);
