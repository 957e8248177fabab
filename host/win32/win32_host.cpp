/*
 * Wraps the Win32 calls for console, COM, command line and window styling without reporting
 * failures to the caller. Arguments are split as UTF-16, then converted one by one to UTF-8. COM
 * set-up and tear-down pair up on one thread.
 */
#include "win32_host.h"

// windows.h comes first: the other Windows headers build on its types.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace win32 {

void createAndAttachConsole()
{
    if (!::AllocConsole())
        return;
    FILE *unused = nullptr;
    // Reopening moves the C stream; _dup2 then points descriptor 1 at the same console, for code
    // that writes to the descriptor directly.
    if (freopen_s(&unused, "CONOUT$", "w", stdout) == 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) == 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}

void prepareConsole()
{
    // A failed attach without a debugger leaves the process with no new console.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent())
        createAndAttachConsole();
}

void initializeCom()
{
    (void)::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void uninitializeCom()
{
    ::CoUninitialize();
}

std::string utf8FromUtf16(const wchar_t *text)
{
    if (text == nullptr || *text == L'\0')
        return {};
    // With length -1 the count includes the terminator: "abc" gives 4, cut back to 3 below.
    // Invalid input gives 0.
    const int length = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string result(static_cast<size_t>(length), '\0');
    if (::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, result.data(), length, nullptr, nullptr) == 0)
        return {};
    result.resize(static_cast<size_t>(length - 1));
    return result;
}

std::vector<std::string> getCommandLineArguments()
{
    int count = 0;
    // The array and its strings are one block, so a single LocalFree releases them, after the
    // copies are made.
    wchar_t **split = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (split == nullptr)
        return {};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(utf8FromUtf16(split[i]));
    ::LocalFree(split);
    return arguments;
}

void styleWindow(void *nativeWindow)
{
    using SetAttribute = HRESULT(WINAPI *)(HWND, DWORD, LPCVOID, DWORD);
    // Only the system folder is searched, so a planted DLL beside the
    // program or in the working folder is never loaded.
    HMODULE dwm = ::LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (dwm == nullptr)
        return;
    auto setAttribute =
        reinterpret_cast<SetAttribute>(reinterpret_cast<void *>(::GetProcAddress(dwm, "DwmSetWindowAttribute")));
    if (setAttribute != nullptr) {
        const auto window = static_cast<HWND>(nativeWindow);
        const DWORD darkMode = 0;        // attribute 20: immersive dark mode off
        const DWORD roundedCorners = 2;  // attribute 33: window corner preference "round"
        // Results are ignored: a system that refuses an attribute keeps its own look. Both calls
        // must precede FreeLibrary, which may unmap the function.
        setAttribute(window, 20, &darkMode, sizeof darkMode);
        setAttribute(window, 33, &roundedCorners, sizeof roundedCorners);
    }
    ::FreeLibrary(dwm);
}

}
