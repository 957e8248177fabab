// The Windows-only steps of the host, kept apart from the toolkit so they can
// be compiled (and checked) on their own: console, COM, the wide command line
// and the window manager's styling of the native window.
#pragma once

#include <string>
#include <vector>

namespace win32 {

// Attaches to the parent's console, or opens one when a debugger is attached.
void prepareConsole();
// Opens a console and points standard output and error at it.
void createAndAttachConsole();

// The main thread becomes a single-threaded COM apartment (result ignored).
void initializeCom();
void uninitializeCom();

// The process's arguments after the program name, split with the shell's
// rules and converted from UTF-16 to UTF-8; an invalid one becomes "".
std::vector<std::string> getCommandLineArguments();
// Converts one UTF-16 text, refusing invalid sequences (result: "").
std::string utf8FromUtf16(const wchar_t *text);

// Light title bar and rounded corners, through dwmapi.dll loaded from the
// system folder only. Skipped without the library.
void styleWindow(void *nativeWindow);

}
