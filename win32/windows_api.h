#pragma once
// The one way the project's Windows code includes <windows.h>: the wide-character API,
// Windows 7 as the oldest system, and none of the extras or min/max macros.

#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0601  // Windows 7
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif

#include <windows.h>
