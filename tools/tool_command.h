#pragma once
// clayforge-tool's commands. Each tools/*.cpp registers its own commands with
// a static ToolCommand object; main() dispatches on the first argument.

#include <functional>
#include <string>
#include <vector>

namespace zorbit::tool {

using Args = std::vector<std::string>;  // the arguments after the command name

struct ToolCommand {
    ToolCommand(const char* name, const char* usage, std::function<int(const Args&)> run);
};

// Raised for wrong arguments: main prints the usage line, exit code 2.
struct UsageError {};

// Writes bytes to stdout in binary mode.
void writeStdout(const std::string& bytes);
void writeStdout(const void* data, size_t size);
std::string readStdin();

// Writes a JSON string literal of Latin-1 bytes.
std::string jsonString(const std::string& latin1);

}  // namespace zorbit::tool
