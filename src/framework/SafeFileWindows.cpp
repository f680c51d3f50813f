// The Windows side of the station's file access; SafeFile.cpp is the POSIX side.
#include "framework/Exception.h"
#include "framework/NativePath.h"
#include "framework/SafeFile.h"
#include "framework/SystemError.h"
#include "framework/TemporaryFiles.h"
#include "framework/WindowsFileCalls.h"

#include <algorithm>
#include <random>
#include <windows.h>

namespace framework {

namespace {

FileError openError(const std::string& path, DWORD error) {
    return FileError("Cannot open file \"" + path + "\". " +
                     systemErrorText(static_cast<int>(error)));
}

FileError createError(const std::string& path, DWORD error) {
    return FileError("Cannot create file \"" + path + "\". " +
                     systemErrorText(static_cast<int>(error)));
}

// Converted through the system code page by nativePath, so the wide name reaches the same file the
// narrow "A" functions would.
std::wstring wide(const std::string& path) {
    return nativePath(path).native();
}

// INVALID_FILE_ATTRIBUTES means the path could not be queried, which the callers take as absent.
DWORD attributesOf(const std::string& path) {
    return ::GetFileAttributesW(wide(path).c_str());
}

// Closes the handle when the scope ends, whichever way it ends.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // True for an already closed handle; afterwards the destructor does nothing, so a close error
    // is reported once.
    bool close() {
        if (!valid())
            return true;
        const bool closed = ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // At most 1 MiB per call keeps the size within a DWORD. A 3 MiB buffer takes at least
        // three calls, each dropping only what WriteFile reported written.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

struct TemporaryFile {
    std::wstring name;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_SUCCESS;
};

// A new file beside path that no one else has: path, the temporary mark, six random letters.
TemporaryFile createTemporaryBeside(const std::string& path) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 generator(seed());
    // 36 symbols, but sizeof counts the terminating null, so the last valid index is sizeof - 2 =
    // 35.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    TemporaryFile temporary;
    // Only a name clash retries, up to 100 times. Success or any other failure stops at once and
    // is returned with its error code.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = path + std::string(kTemporaryMark);
        for (int i = 0; i < 6; ++i)
            name += kLetters[pick(generator)];
        temporary.name = wide(name);
        // CREATE_NEW fails instead of opening an existing file, and share mode 0 keeps others out
        // while it is written.
        temporary.handle = ::CreateFileW(temporary.name.c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        temporary.error = ::GetLastError();
        if (temporary.handle != INVALID_HANDLE_VALUE || temporary.error != ERROR_FILE_EXISTS)
            break;
    }
    return temporary;
}

} // namespace

// A missing path and a folder both count as no file.
bool fileExists(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool directoryExists(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string readWholeFile(const std::string& path) {
    // Other programs may go on reading, writing or deleting the file while it is read.
    Handle file(::CreateFileW(wide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        throw openError(path, ::GetLastError());
    std::string content;
    char chunk[65536];
    // Reads 64 KiB chunks until ReadFile reports zero bytes. The Handle closes the file also when
    // a throw leaves the loop.
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr))
            throw openError(path, ::GetLastError());
        if (got == 0)
            break;
        content.append(chunk, got);
    }
    return content;
}

// Made once on first use; putInPlace reaches the replace and move calls through it.
WindowsFileCalls& windowsFileCalls() {
    static WindowsFileCalls calls;
    return calls;
}

std::string writeTemporaryBeside(const std::string& path, std::string_view bytes) {
    const TemporaryFile created = createTemporaryBeside(path);
    const std::wstring& temporary = created.name;
    Handle file(created.handle);
    if (!file.valid())
        throw createError(path, created.error);

    // The data is flushed before closing, so the temporary is whole on disk before any rename can
    // make it the target.
    const bool written = writeAll(file.get(), bytes) && ::FlushFileBuffers(file.get());
    // Each error code is taken right after its step, before a later call overwrites GetLastError.
    // The reported code is that of the step that failed.
    const DWORD writeError = ::GetLastError();
    const bool closed = file.close();
    const DWORD closeError = ::GetLastError();
    if (!written || !closed) {
        ::DeleteFileW(temporary.c_str());
        throw createError(path, written ? closeError : writeError);
    }
    // Returned in the narrow code-page form the station's other paths use.
    return narrowPath(std::filesystem::path(temporary));
}

void checkCanReplace(const std::string& path) {
    // Folders and read-only files are both refused with ERROR_ACCESS_DENIED; a missing path
    // passes, as it can be created.
    const DWORD existing = attributesOf(path);
    // A read-only file stays as it is, as the operators' systems keep it.
    if (existing != INVALID_FILE_ATTRIBUTES &&
        (existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        throw createError(path, ERROR_ACCESS_DENIED);
}

void putInPlace(const std::string& temporaryPath, const std::string& path) {
    checkCanReplace(path);
    // ReplaceFileW keeps the replaced file's attributes and security, as the POSIX side keeps
    // its permissions; where the volume cannot do that, a write-through rename still replaces
    // it whole.
    const std::wstring temporary = wide(temporaryPath);
    const std::wstring target = wide(path);
    // ReplaceFileW needs an existing target, so for a new file only the move is tried.
    const bool replacing = attributesOf(path) != INVALID_FILE_ATTRIBUTES;
    constexpr DWORD kMoveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    const WindowsFileCalls& calls = windowsFileCalls();
    bool moved = replacing && calls.replaceFile(target.c_str(), temporary.c_str(), nullptr,
                                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    // A failed ReplaceFileW falls back to the move, and GetLastError then gives the move's
    // failure.
    if (!moved)
        moved = calls.moveFile(temporary.c_str(), target.c_str(), kMoveFlags) != 0;
    if (!moved)
        throw createError(path, ::GetLastError());
}

// The write-through moves above are on disk when they return.
void syncFolderOf(const std::string&) {}

void replaceFileSafely(const std::string& path, std::string_view bytes) {
    const std::string temporary = writeTemporaryBeside(path, bytes);
    try {
        putInPlace(temporary, path);
    } catch (const FileError& error) {
        // ReplaceFileW can fail after the replaced file is gone (ERROR_UNABLE_TO_MOVE_REPLACEMENT):
        // the temporary is then the only copy and stays, named in the report.
        if (attributesOf(path) == INVALID_FILE_ATTRIBUTES)
            throw FileError(std::string(error.what()) + " The new content is kept in \"" +
                            temporary + "\".");
        ::DeleteFileW(wide(temporary).c_str());
        // With the target still present, the temporary is deleted and the original FileError
        // rethrown unchanged.
        throw;
    }
}

} // namespace framework
