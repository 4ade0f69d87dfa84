// <windows.h> for the backend's own files, after every header of the core: its macros of the same
// names as the seam's and the canvas's (CreateWindow, TextOut, RGB) are undone.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commctrl.h>

#undef CreateWindow
#undef TextOut
#undef RGB
#undef DrawText
