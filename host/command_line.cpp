#include "command_line.h"

#ifdef _WIN32
#include "win32/win32_host.h"
#endif

std::vector<std::string> getCommandLineArguments(int argc, char **argv)
{
#ifdef _WIN32
    // argv is in the ANSI code page on Windows; the wide command line is not.
    (void)argc;
    (void)argv;
    return win32::getCommandLineArguments();
#else
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
#endif
}
