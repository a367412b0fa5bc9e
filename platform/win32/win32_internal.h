// Shared between the files of the Win32 back end only.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE  // the wide calls throughout; text is UTF-8 on our side
#endif
#include <windows.h>
#include <mmsystem.h>

// Newer than the headers of some MinGW releases: a timer whose waits end
// within a fraction of a millisecond (Windows 10 1803 and later).
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

#include <string>

// The window behind the program's one window; null before it exists.
HWND win32_window();

// UTF-8 to UTF-16 and back, for the wide Win32 calls.
std::wstring win32_wide(const std::string& utf8);
std::string win32_utf8(const wchar_t* wide);

// The back end starts: reads what presenting is asked to measure.
void win32_video_start();
// The window's client area changed size: lay the picture out again.
void win32_video_resized();

// Implemented by win32_input.cpp: sees the messages that carry input and
// focus; true when it handled the message (the window procedure returns 0).
bool win32_input_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// A new window: the pointer is free and no motion has been seen yet.
void win32_input_window_created();
// The focus came or went, or the window moved: hide and clip the pointer
// while a mouse is acquired and the window is active, free it otherwise.
void win32_input_update_capture();
