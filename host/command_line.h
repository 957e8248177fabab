// The program's arguments after its own name, as UTF-8 texts: handed to the
// UI engine as the application's entry-point arguments.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> getCommandLineArguments(int argc, char **argv);
