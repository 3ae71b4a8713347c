/*
 * Runs the command-line tool. Each ToolCommand object defined at namespace scope in the command
 * files adds its name, usage text and function to one shared map during static initialisation.
 * main then looks up argv[1] in that map and runs the command with the remaining arguments. The
 * map is a function-local static, so it exists whichever file's statics are initialised first.
 * Output goes through writeStdout and input through readStdin, which put the standard streams into
 * binary mode on Windows. A UsageError prints the command's usage and exits with 2; any other
 * std::exception prints its message and exits with 1.
 */
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>

#include "tools/tool_command.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace zorbit::tool {

namespace {
struct Entry {
    std::string usage;
    std::function<int(const Args&)> run;
};
std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> r;
    return r;
}

void binaryMode() {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
}
}  // namespace

ToolCommand::ToolCommand(const char* name, const char* usage, std::function<int(const Args&)> run) {
    // Registering a name a second time replaces the earlier command.
    registry()[name] = Entry{usage, std::move(run)};
}

void writeStdout(const void* data, size_t size) {
    binaryMode();
    std::fwrite(data, 1, size, stdout);
    std::fflush(stdout);
}

void writeStdout(const std::string& bytes) { writeStdout(bytes.data(), bytes.size()); }

std::string readStdin() {
    binaryMode();
    // Reads in 64 KiB blocks until fread returns 0, which happens at end of input or on an error.
    std::string all;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) all.append(buf, n);
    return all;
}

std::string jsonString(const std::string& latin1) {
    std::string out = "\"";
    for (unsigned char c : latin1) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {  // Latin-1 byte as UTF-8
            // Bytes 0x80–0xFF become two UTF-8 bytes; for example, 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out + "\"";
}

}  // namespace zorbit::tool

int main(int argc, char** argv) {
    using namespace zorbit::tool;
    auto usageAll = [] {
        std::fprintf(stderr, "clayforge-tool: Befehle:\n");
        // Commands are listed in name order because the registry is a std::map.
        for (auto& [name, e] : registry()) std::fprintf(stderr, "  clayforge-tool %s %s\n", name.c_str(), e.usage.c_str());
        return 2;
    };
    if (argc < 2) return usageAll();
    auto it = registry().find(argv[1]);
    if (it == registry().end()) return usageAll();
    Args args(argv + 2, argv + argc);
    try {
        return it->second.run(args);
    } catch (const UsageError&) {
        std::fprintf(stderr, "Aufruf: clayforge-tool %s %s\n", argv[1], it->second.usage.c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
