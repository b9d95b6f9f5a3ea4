// SnapshotAside: the program's snapshot in the shared folder (the user's own
// entries, in the clear) taken away before the dictionary takes a new
// password, and put back as it was if the change fails. Nothing is ever left
// in the clear beside a dictionary with a password of the user's own, whenever
// the process is killed: after the change, the snapshot is written again only
// if sharing stays on.
#pragma once

#include "lookup/sharedfolder.h"

#include <optional>
#include <string>

namespace lookup {

class SnapshotAside {
public:
    explicit SnapshotAside(SharedFolder folder = SharedFolder()) : folder_(std::move(folder)) {}

    // Removes the snapshot, its bytes kept here; false, with why, when it is
    // there and cannot be removed.
    bool take(std::string* error);
    // Writes back what was taken (the change failed); nothing when there was
    // nothing.
    void putBack();

private:
    SharedFolder folder_;
    std::optional<std::string> taken_;
};

} // namespace lookup
