// ChoiceWriter: saves the learned choices on a thread of its own, so that no
// file work ever happens on the thread that handles every program's keys.
// The file is replaced atomically (a temporary file beside it, then rename)
// and readable by its owner only.
#pragma once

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

    explicit ChoiceWriter(std::string path, Report report = {});
    // Finishes the job still waiting, then stops the thread.
    ~ChoiceWriter();
    ChoiceWriter(const ChoiceWriter&) = delete;
    ChoiceWriter& operator=(const ChoiceWriter&) = delete;

    const std::string& path() const { return path_; }

    // Replaces any job not yet started: only the newest content matters.
    void save(std::string content);
    void remove();

    // The file work itself, also for tests: writes content to path through a
    // temporary file with mode 0600, making the folder (0700) when needed.
    static bool writeAtomically(const std::string& path, const std::string& content,
                                std::string* error);

private:
    struct Job {
        bool remove = false;
        std::string content;
    };
    void run();
    void post(Job job);

    const std::string path_;
    const Report report_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> pending_;
    bool stopping_ = false;
    std::thread thread_; // last: starts once everything above exists
};

} // namespace ime
