#include "ime/choicewriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ime {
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

ChoiceWriter::ChoiceWriter(std::string path, Report report)
    : path_(std::move(path)), report_(std::move(report)), thread_([this] { run(); }) {}

ChoiceWriter::~ChoiceWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ChoiceWriter::save(std::string content) {
    post({false, std::move(content)});
}

void ChoiceWriter::remove() {
    post({true, {}});
}

void ChoiceWriter::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(job);
    }
    wake_.notify_one();
}

void ChoiceWriter::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return pending_.has_value() || stopping_; });
            if (!pending_)
                return; // stopping, nothing left to write
            job = std::move(*pending_);
            pending_.reset();
        }
        std::string detail;
        bool ok;
        if (job.remove) {
            ok = ::unlink(path_.c_str()) == 0 || errno == ENOENT;
            if (!ok)
                detail = describe("cannot remove " + path_, errno);
        } else {
            ok = writeAtomically(path_, job.content, &detail);
        }
        if (report_)
            report_(ok, detail);
    }
}

bool ChoiceWriter::writeAtomically(const std::string& path, const std::string& content,
                                   std::string* error) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (!makeFolders(folder)) {
        *error = describe("cannot make the folder " + folder, errno);
        return false;
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (fd < 0) {
        *error = describe("cannot write beside " + path, errno);
        return false;
    }
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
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
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) {
        *error = describe("cannot write " + temporary, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        *error = describe("cannot replace " + path, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace ime
