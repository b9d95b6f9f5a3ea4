/*
 * Reads a file whole with plain POSIX calls. The type and size checks use the open descriptor, so
 * they test the same file that is then read. Every failure goes through one helper that fills
 * problem and error when they are given and returns nothing.
 */
#include "lookup/boundedfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lookup {

std::optional<std::string> BoundedFile::read(const std::string& path, std::size_t maxBytes,
                                             Problem* problem, std::string* error, Follow follow) {
    const auto fail = [&](Problem what, const std::string& why) -> std::optional<std::string> {
        if (problem)
            *problem = what;
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Non-blocking: opening a FIFO with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                                            (follow == Follow::Never ? O_NOFOLLOW : 0));
    if (fd < 0) {
        const int saved = errno;
        // Only a missing file counts as Missing; any other open failure, such as no permission or
        // a symbolic link refused under Follow::Never, is Unreadable.
        return fail(saved == ENOENT ? Problem::Missing : Problem::Unreadable,
                    "cannot read " + path + ": " + std::strerror(saved));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(Problem::Unreadable, path + " is not a regular file: left alone");
    }
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return fail(Problem::Unreadable,
                    path + " is larger than " + std::to_string(maxBytes) + " bytes: left alone");
    }
    std::string bytes;
    // The buffer is sized from fstat, so a file that grows after that is read only up to that
    // size, never past maxBytes.
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // The file may grow or shrink meanwhile: read what is there, at most the limit.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int saved = errno;
            ::close(fd);
            return fail(Problem::Unreadable, "cannot read " + path + ": " + std::strerror(saved));
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // If the file was cut short meanwhile, this keeps only the bytes actually read, with no zero
    // padding.
    bytes.resize(got);
    if (problem)
        *problem = Problem::None;
    return bytes;
}

} // namespace lookup
