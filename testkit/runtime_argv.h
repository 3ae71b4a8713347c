#pragma once
// How the C runtime of a Windows program splits its command line into
// arguments, as an independent check of the launcher's quoting (tests and
// fuzz harnesses).

#include <string>
#include <vector>

namespace zorbit::testkit {

// The arguments of a command line without the program name: blanks and tabs
// separate outside quotes; 2n backslashes before a quote give n and the
// quote opens or closes quoting, 2n+1 give n and a literal quote; other
// backslashes stay as they are.
std::vector<std::string> runtimeArgv(const std::string& line);

}  // namespace zorbit::testkit
