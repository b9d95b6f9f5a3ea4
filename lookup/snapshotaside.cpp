/*
 * Moves the program's shared file out of the folder and into memory, and writes it back on
 * request. take() reads before it removes, so the bytes are held whenever the file is gone. It
 * reports only whether the removal worked. putBack() then restores those bytes once and clears
 * them.
 */
#include "lookup/snapshotaside.h"

#include "lookup/sharedlayer.h"

namespace lookup {

bool SnapshotAside::take(std::string* error) {
    BoundedFile::Problem problem = BoundedFile::Problem::None;
    std::string why;
    // A missing or refused file leaves taken_ empty; the read's problem and reason are not passed
    // on.
    taken_ = folder_.read(SharedFolder::programFile, SharedLayer::maxFileSize, &problem, &why);
    return folder_.remove(SharedFolder::programFile, error);
}

void SnapshotAside::putBack() {
    std::string why;
    if (taken_)
        folder_.write(SharedFolder::programFile, *taken_, &why);
    // Cleared even when the write fails, so a second putBack does nothing.
    taken_.reset();
}

} // namespace lookup
