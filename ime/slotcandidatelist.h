// SlotCandidateList: the page of candidates an InputSession shows, as
// fcitx5's panel draws it: labels 1-9, and paging that turns the session's
// pages (for the panel's arrows; keys page through the session directly).
#pragma once

#include <fcitx/candidatelist.h>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ime {

// fcitx5's PageableCandidateList has no virtual destructor; the list is only
// ever deleted as a CandidateList, whose destructor is virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class SlotCandidateList final : public fcitx::CandidateList, public fcitx::PageableCandidateList {
public:
    struct Actions {
        std::function<void(fcitx::InputContext*, int slot)> pick;
        std::function<void(bool forward)> turnPage;
    };
    SlotCandidateList(const std::vector<std::string_view>& page, bool hasPrevious, bool hasNext,
                      int pageNumber, int pages, std::shared_ptr<const Actions> actions);

    const fcitx::Text& label(int idx) const override;
    const fcitx::CandidateWord& candidate(int idx) const override;
    int size() const override { return static_cast<int>(words_.size()); }
    int cursorIndex() const override { return -1; }
    fcitx::CandidateLayoutHint layoutHint() const override {
        return fcitx::CandidateLayoutHint::NotSet;
    }

    bool hasPrev() const override { return hasPrevious_; }
    bool hasNext() const override { return hasNext_; }
    void prev() override;
    void next() override;
    bool usedNextBefore() const override { return pageNumber_ > 0; }
    int totalPages() const override { return pages_; }
    int currentPage() const override { return pageNumber_; }

private:
    std::vector<std::unique_ptr<fcitx::CandidateWord>> words_;
    std::vector<fcitx::Text> labels_;
    bool hasPrevious_;
    bool hasNext_;
    int pageNumber_;
    int pages_;
    std::shared_ptr<const Actions> actions_;
};
#pragma GCC diagnostic pop

} // namespace ime
