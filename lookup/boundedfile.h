// BoundedFile: reads a file whole into memory the process owns, whatever is
// found in its place: a FIFO is not waited on, a device, a folder or a file
// past the size given is refused, and nothing is mapped (a mapped file cut
// short or rewritten in place while in use, as an install does, would kill
// the process with SIGBUS). Every refusal says why, in one line for a log.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace lookup {

class BoundedFile {
public:
    enum class Problem {
        None,
        Missing,    // no such file: nothing to read yet
        Unreadable, // there is a file, and it could not be read as it is
    };

    // Whether a symbolic link in the file's place is followed.
    enum class Follow { Always, Never };

    // The file's bytes, or nothing with problem (and error, for the log) set.
    static std::optional<std::string> read(const std::string& path, std::size_t maxBytes,
                                           Problem* problem, std::string* error,
                                           Follow follow = Follow::Always);
};

} // namespace lookup
