#pragma once

#include <windows.h>

namespace framework {

// The two system calls that put a temporary file in place. Tests put their own here to make
// the failures Windows can give and Wine does not.
struct WindowsFileCalls {
    decltype(&::ReplaceFileW) replaceFile = &::ReplaceFileW;
    decltype(&::MoveFileExW) moveFile = &::MoveFileExW;
};

WindowsFileCalls& windowsFileCalls();

} // namespace framework
