/*
 * Splits a command line as the header describes. For example, a b"c d" gives a and bc d, and
 * a\\\"b gives a\"b.
 */
#include "testkit/runtime_argv.h"

namespace zorbit::testkit {

std::vector<std::string> runtimeArgv(const std::string& line) {
    std::vector<std::string> args;
    size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) return args;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            size_t slashes = 0;
            while (i < line.size() && line[i] == '\\') ++slashes, ++i;
            if (i < line.size() && line[i] == '"') {
                arg.append(slashes / 2, '\\');
                if (slashes % 2)
                    arg.push_back('"');
                else
                    quoted = !quoted;
                ++i;
            } else {
                arg.append(slashes, '\\');
                // Backslashes not followed by a quote are kept. The character after them is read
                // on the next pass, where a blank still ends the argument unless quoting is on.
                if (slashes == 0) arg.push_back(line[i++]);
            }
        }
        args.push_back(arg);
    }
}

}  // namespace zorbit::testkit
