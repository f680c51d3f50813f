#include "framework/SafeFile.h"

#include "framework/Exception.h"
#include "framework/TemporaryFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace framework {

namespace {

FileError openError(const std::string& path, int error) {
    return FileError("Cannot open file \"" + path + "\". " + std::strerror(error));
}

FileError createError(const std::string& path, int error) {
    return FileError("Cannot create file \"" + path + "\". " + std::strerror(error));
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The rename is durable only once the folder's entry is on disk too.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool directoryExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw openError(path, errno);
    std::string content;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw openError(path, error);
        }
        if (got == 0)
            break;
        content.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

std::string writeTemporaryBeside(const std::string& path, std::string_view bytes) {
    const std::string folder = folderOf(path);
    // A folder without write permission is refused as it would be on the operators' systems,
    // even for root.
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) == 0 && (folderInfo.st_mode & 0222) == 0)
        throw createError(path, EACCES);
    std::string temporary = path + std::string(kTemporaryMark) + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        throw createError(path, errno);

    // Keep the permissions of the file being replaced; a new file gets the usual ones. A
    // read-only file is never replaced: bytes written for it wait until it was made writable,
    // and must not make it read-only again then.
    struct stat existing {};
    mode_t mode = 0666;
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
        if ((mode & 0222) == 0)
            mode |= S_IWUSR;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }

    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        throw createError(path, written ? errno : writeErrno);
    }
    return temporary;
}

void checkCanReplace(const std::string& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) != 0)
        return;
    if (S_ISDIR(existing.st_mode))
        throw createError(path, EISDIR);
    // A read-only file stays as it is, as it would on the operators' systems, even for root.
    if ((existing.st_mode & 0222) == 0)
        throw createError(path, EACCES);
}

void putInPlace(const std::string& temporary, const std::string& path) {
    checkCanReplace(path);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        throw createError(path, errno);
}

void syncFolderOf(const std::string& path) {
    syncFolder(folderOf(path));
}

void replaceFileSafely(const std::string& path, std::string_view bytes) {
    const std::string temporary = writeTemporaryBeside(path, bytes);
    try {
        putInPlace(temporary, path);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    syncFolderOf(path);
}

} // namespace framework
