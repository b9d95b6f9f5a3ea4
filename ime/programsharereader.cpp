// ProgramShareReader: the reading of program-share.txt, and the thread that
// reads it again when asked.
#include "ime/programsharereader.h"

namespace ime {

ProgramShareReader::ProgramShareReader(lookup::SharedFolder folder,
                                       std::shared_ptr<const lookup::CompiledIndex> base, Done done)
    : folder_(std::move(folder)), base_(std::move(base)), done_(std::move(done)),
      thread_([this] { run(); }) {}

// Sets stopping_ under the lock, then wakes and joins the thread; a read already under way
// finishes and its result still goes to done_ before the thread sees stopping_ and returns.
ProgramShareReader::~ProgramShareReader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// Several requests before the thread wakes make a single read, since wanted_ is only a flag.
void ProgramShareReader::request() {
    {
        std::lock_guard lock(mutex_);
        wanted_ = true;
    }
    wake_.notify_one();
}

void ProgramShareReader::run() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Stopping is checked before wanted_, so a pending request is dropped when the reader
            // is being destroyed.
            wake_.wait(lock, [this] { return wanted_ || stopping_; });
            if (stopping_)
                return;
            // Cleared before reading: a change during the read asks again.
            wanted_ = false;
        }
        // Read outside mutex_, so request() never waits for a file read.
        std::shared_ptr<const ProgramShareReader::Result> result = read();
        if (done_)
            done_(std::move(result));
    }
}

std::shared_ptr<const ProgramShareReader::Result> ProgramShareReader::read() {
    // readMutex_ keeps two reads from touching the applied_ cache at the same time.
    std::lock_guard lock(readMutex_);
    auto share = std::make_shared<Result>();
    // The base index stands unless entries are applied below: a missing or unreadable file, or
    // left-out entries, all give base_.
    share->index = base_;
    lookup::BoundedFile::Problem problem = lookup::BoundedFile::Problem::None;
    std::string error;
    const std::optional<std::string> text = folder_.read(
        lookup::SharedFolder::programFile, lookup::SharedLayer::maxFileSize, &problem, &error);
    if (!text) {
        // Missing: the program shares nothing (yet, or any more).
        if (problem != lookup::BoundedFile::Problem::Missing)
            share->problem = error;
        return share;
    }
    share->present = true;
    share->layer = lookup::SharedLayer::parse(*text);
    const lookup::SharedLayer& layer = share->layer;
    // Without a base or with nothing to add or delete, the layer is kept but entries stays at its
    // default.
    if (!base_ || (layer.entries.empty() && layer.deleted.empty()))
        return share;
    // A file with no token never counts as matching, whatever the base's token is.
    if (layer.indexToken.empty() || layer.indexToken != base_->stamp().token) {
        share->entries = Result::Entries::OtherData;
        share->problem = std::string(lookup::SharedFolder::programFile) +
                         " has entries for other data (" +
                         (layer.indexToken.empty() ? "no token" : layer.indexToken) + ", not " +
                         base_->stamp().token + "): they are left out";
        return share;
    }
    // The index is rebuilt only when the token, entries or deletions differ from the last applied
    // ones; rewrites that change only picks reuse applied_.
    if (!applied_ || appliedToken_ != layer.indexToken || appliedEntries_ != layer.entries ||
        appliedDeleted_ != layer.deleted) {
        std::shared_ptr<const lookup::CompiledIndex> made =
            layer.applyTo(*base_, lookup::CompiledIndex::Content::Typing);
        // On failure the cache is left as it was and index stays base_.
        if (!made) {
            share->problem = std::string("the entries of ") + lookup::SharedFolder::programFile +
                             " could not be added to the data: they are left out";
            return share;
        }
        applied_ = std::move(made);
        appliedToken_ = layer.indexToken;
        appliedEntries_ = layer.entries;
        appliedDeleted_ = layer.deleted;
    }
    share->entries = Result::Entries::Applied;
    share->index = applied_;
    return share;
}

} // namespace ime
