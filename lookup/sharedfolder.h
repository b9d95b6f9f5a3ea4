// SharedFolder: the folder where the program and the input method leave each
// other what the user taught them ($XDG_DATA_HOME/pelinart, readable by its
// owner only). Files in it are read and written only when they are regular
// files of this user's, never through a symbolic link, and replaced whole by
// an atomic rename, so that a reader never sees half a file.
#pragma once

#include "lookup/boundedfile.h"

#include <optional>
#include <string>

namespace lookup {

class SharedFolder {
public:
    // What the program and its tools share, while sharing is on.
    static constexpr char programFile[] = "program-share.txt";
    // What the input method learned: shared under this name, kept to itself
    // under the other.
    static constexpr char imeSharedFile[] = "ime-share.txt";
    static constexpr char imePrivateFile[] = "ime-choices.txt";

    // $XDG_DATA_HOME/pelinart (~/.local/share/pelinart when unset or relative).
    static std::string defaultPath();

    explicit SharedFolder(std::string path = defaultPath()) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    std::string file(const char* name) const { return path_ + "/" + name; }

    // Makes the folder (mode 0700, and its parents) when it is missing. False,
    // with why, when it cannot, or when what is there is not a folder of this
    // user's (a symbolic link, another owner's).
    bool prepare(std::string* error) const;
    // A file's bytes; refused (problem Unreadable) when it is a symbolic link,
    // not a regular file, another user's, or larger than maxBytes; problem
    // Missing when there is none.
    std::optional<std::string> read(const char* name, std::size_t maxBytes,
                                    BoundedFile::Problem* problem, std::string* error) const;
    // Replaces a file with content: written beside it (mode 0600), flushed to
    // disk, then renamed over it. The folder is prepared first.
    bool write(const char* name, const std::string& content, std::string* error) const;
    // Deletes a file; a missing one is a success.
    bool remove(const char* name, std::string* error) const;

    // The same for any path (the input method's tests, older files).
    static bool writeAtomically(const std::string& path, const std::string& content,
                                std::string* error);

private:
    std::string path_;
};

} // namespace lookup
