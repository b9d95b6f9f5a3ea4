// ChoiceWriter: saves the input method's picks on a thread of its own, so
// that no file work ever happens on the thread that handles every program's
// keys. The file is replaced whole (lookup::SharedFolder: a temporary file
// for its owner only, then a rename), under the name the program reads while
// the picks are shared, or the one it never reads while they are not; once
// one is written the other is removed, so that the picks are in one place.
#pragma once

#include "lookup/sharedfolder.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ime {

class ChoiceWriter {
public:
    // Called on the writer's thread after each job: whether it worked, and
    // why not.
    using Report = std::function<void(bool ok, const std::string& detail)>;

    explicit ChoiceWriter(lookup::SharedFolder folder, Report report = {});
    // Finishes the job still waiting, then stops the thread.
    ~ChoiceWriter();
    ChoiceWriter(const ChoiceWriter&) = delete;
    ChoiceWriter& operator=(const ChoiceWriter&) = delete;

    const lookup::SharedFolder& folder() const { return folder_; }

    // Writes content as the shared file (shared) or the private one, then
    // removes the other. Replaces any job not yet started: only the newest
    // content matters.
    void save(std::string content, bool shared);

private:
    struct Job {
        std::string content;
        bool shared = true;
    };
    void run();

    const lookup::SharedFolder folder_;
    const Report report_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> pending_;
    bool stopping_ = false;
    std::thread thread_; // last: starts once everything above exists
};

} // namespace ime
