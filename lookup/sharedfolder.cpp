/*
 * Reads and writes files in one per-user folder with POSIX calls. prepare makes the folder with
 * mode 0700 and checks that it is a real directory owned by the effective user. read refuses links
 * and other users' files before passing the path to BoundedFile. write prepares the folder, then
 * replaces the file through a temporary and a rename, so readers see either the old content or the
 * new one.
 */
#include "lookup/sharedfolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lookup {
namespace {

std::string describe(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// mkdir -p with mode 0700 for the folders it makes.
bool makeFolders(const std::string& folder) {
    if (folder.empty())
        return true;
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const std::size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash)))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace

// XDG_DATA_HOME is used only when it is absolute; otherwise HOME/.local/share is used, which
// becomes "/.local/share/pelinart" when HOME is unset.
std::string SharedFolder::defaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.local/share";
    }
    return base + "/pelinart";
}

bool SharedFolder::prepare(std::string* error) const {
    if (!makeFolders(path_)) {
        *error = describe("cannot make the folder " + path_, errno);
        return false;
    }
    struct stat info {};
    // lstat does not follow links, so a link to a folder is refused here even though the stat in
    // makeFolders accepted it.
    if (::lstat(path_.c_str(), &info) != 0) {
        *error = describe("cannot reach " + path_, errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        *error = path_ + " is not a folder of this user's: nothing is shared through it";
        return false;
    }
    return true;
}

std::optional<std::string> SharedFolder::read(const char* name, std::size_t maxBytes,
                                              BoundedFile::Problem* problem,
                                              std::string* error) const {
    const std::string path = file(name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        // errno is saved before building the message, which may change it; ENOENT alone maps to
        // Missing.
        const int saved = errno;
        *problem =
            saved == ENOENT ? BoundedFile::Problem::Missing : BoundedFile::Problem::Unreadable;
        *error = describe("cannot read " + path, saved);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        *problem = BoundedFile::Problem::Unreadable;
        *error = path + " is not a regular file of this user's: left alone";
        return std::nullopt;
    }
    return BoundedFile::read(path, maxBytes, problem, error, BoundedFile::Follow::Never);
}

bool SharedFolder::write(const char* name, const std::string& content, std::string* error) const {
    return prepare(error) && writeAtomically(file(name), content, error);
}

// An already absent file counts as removed.
bool SharedFolder::remove(const char* name, std::string* error) const {
    const std::string path = file(name);
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    *error = describe("cannot remove " + path, errno);
    return false;
}

bool SharedFolder::writeAtomically(const std::string& path, const std::string& content,
                                   std::string* error) {
    const std::size_t slash = path.rfind('/');
    // The temporary is made in the same folder as path, so the rename stays within one file
    // system.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (!makeFolders(folder)) {
        *error = describe("cannot make the folder " + folder, errno);
        return false;
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600, O_EXCL
    if (fd < 0) {
        *error = describe("cannot write beside " + path, errno);
        return false;
    }
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        // An interrupted write is retried; a write of zero bytes is treated as a failure rather
        // than looped on.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = describe("cannot write " + temporary, errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // fsync runs before the rename so the renamed file has its data; errors from both fsync and
    // close are checked.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) {
        *error = describe("cannot write " + temporary, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // rename replaces a symbolic link itself, never what it points at.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        *error = describe("cannot replace " + path, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace lookup
