// A unique temporary file per save, so that two copies of the program saving at once never write
// into each other's; fsync of the file before the rename and of the folder after it, so that a
// power loss leaves the old text or the new, never an empty file.
#include "rtl/FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/FileNames.h"

namespace vt {

namespace {

// The system's reason for the call that just failed (a write that wrote nothing gives none).
std::error_code Failure() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }

bool WriteAll(int fd, const String& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t FileMode(const String& fileName)
{
    struct stat info;
    if (::stat(fileName.c_str(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The temporary file's text on the disk with the file's permissions, then closed.
std::error_code WriteTemporary(int fd, const String& fileName, const String& text)
{
    errno = 0;
    std::error_code error;
    if (!WriteAll(fd, text) || ::fchmod(fd, FileMode(fileName)) != 0 || ::fsync(fd) != 0)
        error = Failure();
    if (::close(fd) != 0 && !error)
        error = Failure();
    return error;
}

// A file system whose folders cannot be synced (EINVAL) records the rename as it can.
std::error_code SyncFolder(const String& fileName)
{
    const String folder = ExtractFileDir(fileName);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Failure();
    std::error_code error;
    if (::fsync(fd) != 0 && errno != EINVAL)
        error = Failure();
    ::close(fd);
    return error;
}

}  // namespace

std::error_code ReplaceFileText(const String& fileName, const String& text)
{
    String temp = fileName + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return Failure();
    std::error_code error = WriteTemporary(fd, fileName, text);
    if (!error && std::rename(temp.c_str(), fileName.c_str()) != 0)
        error = Failure();
    if (error) {
        std::remove(temp.c_str());
        return error;
    }
    return SyncFolder(fileName);
}

}  // namespace vt
