#pragma once
// An environment variable set (or removed) for one test and put back
// afterwards; for the native back ends' tests, which steer SDL by its
// variables.

#include <cstdlib>
#include <optional>
#include <string>

namespace zorbit::test {

class ScopedEnv {
public:
    // A value of nullopt removes the variable for the test.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace zorbit::test
