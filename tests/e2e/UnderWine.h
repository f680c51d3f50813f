#pragma once

// What the tests that run the Windows station under Wine share.

#include <cstdlib>
#include <string>

namespace e2e {

// An environment variable's value, empty when it is not set.
inline std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A Linux path as a Windows program under Wine sees it: the Linux root is drive Z:.
inline std::string windowsPath(std::string path) {
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return "Z:" + path;
}

} // namespace e2e
