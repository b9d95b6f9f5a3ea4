// ProgramShareReader: reads what the program shares with the input method
// (program-share.txt in the shared folder: the user's own entries, the
// bundled ones deleted, the program's picks) on a thread of its own, and
// makes the index the input method types with: the bundled one with the
// user's entries added and the deleted ones left out, when they were written
// for the same data. That compile takes some tenths of a second, so it is
// done only when the entries changed, and never on fcitx5's thread.
#pragma once

#include "lookup/compiledindex.h"
#include "lookup/sharedfolder.h"
#include "lookup/sharedlayer.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ime {

class ProgramShareReader {
public:
    // What the program's file held when it was read.
    struct Result {
        enum class Entries {
            None,      // none to apply (or no file, or no bundled data to apply them to)
            Applied,   // in index
            OtherData, // written for another build of the data: left out
        };
        bool present = false; // the file was there and could be read
        std::string problem;  // one line for the log when something was left out; else empty
        lookup::SharedLayer layer;
        Entries entries = Entries::None;
        // What to type with: the bundled index, or it with the entries applied.
        std::shared_ptr<const lookup::CompiledIndex> index;
    };
    // Called on the reader's thread with each result.
    using Done = std::function<void(std::shared_ptr<const Result>)>;

    ProgramShareReader(lookup::SharedFolder folder,
                       std::shared_ptr<const lookup::CompiledIndex> base, Done done);
    // Finishes the read under way (not one only asked for), then stops.
    ~ProgramShareReader();
    ProgramShareReader(const ProgramShareReader&) = delete;
    ProgramShareReader& operator=(const ProgramShareReader&) = delete;

    // Reads on the calling thread: the loader's first read.
    std::shared_ptr<const Result> read();
    // Reads on the reader's thread and hands the result to done. Asked for
    // during a read, it makes one more read after it, however often asked.
    void request();

private:
    void run();

    const lookup::SharedFolder folder_;
    const std::shared_ptr<const lookup::CompiledIndex> base_;
    const Done done_;

    std::mutex readMutex_; // one read at a time, whichever thread reads
    // The entries last applied and their index, kept while they stay the
    // same: the program rewrites its file for each pick too.
    std::string appliedToken_;
    std::vector<lookup::SharedPair> appliedEntries_;
    std::vector<lookup::SharedPair> appliedDeleted_;
    std::shared_ptr<const lookup::CompiledIndex> applied_;

    std::mutex mutex_; // the flags below; never held during a read
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    std::thread thread_; // last: starts once everything above exists
};

} // namespace ime
