#pragma once

#include <cstdio>
#include <string>

// Exit statuses, the same for every command.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;        // the work could not be done; the reason is on stderr
constexpr int kExitUsage = 2;          // the command line is wrong
constexpr int kExitInterrupted = 130;  // Ctrl-C

// Prints "kapmaker COMMAND: text" on stderr: every message of a command starts so.
inline void PrintCommandMessage(const char* command, const std::string& text)
{
    std::fprintf(stderr, "kapmaker %s: %s\n", command, text.c_str());
}
