// ChoiceWriter: the writing thread and its one waiting job.
#include "ime/choicewriter.h"

namespace ime {

ChoiceWriter::ChoiceWriter(lookup::SharedFolder folder, Report report)
    : folder_(std::move(folder)), report_(std::move(report)), thread_([this] { run(); }) {}

ChoiceWriter::~ChoiceWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ChoiceWriter::save(std::string content, bool shared) {
    {
        std::lock_guard lock(mutex_);
        pending_ = Job{std::move(content), shared};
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
        const char* name =
            job.shared ? lookup::SharedFolder::imeSharedFile : lookup::SharedFolder::imePrivateFile;
        const char* other =
            job.shared ? lookup::SharedFolder::imePrivateFile : lookup::SharedFolder::imeSharedFile;
        std::string detail;
        // The other name goes only once the picks are safe under this one.
        const bool ok = folder_.write(name, job.content, &detail) && folder_.remove(other, &detail);
        if (report_)
            report_(ok, detail);
    }
}

} // namespace ime
