/*
 * Turns a page of texts into fcitx5 candidate words, each keeping its slot on the page and
 * labelled from 1; the words and the list share one Actions object, so a click or the panel's page
 * arrows call back into the session instead of being handled here.
 */
#include "ime/slotcandidatelist.h"

#include <string>

namespace ime {
namespace {

class SlotWord final : public fcitx::CandidateWord {
public:
    SlotWord(std::string_view text, int slot, std::shared_ptr<const SlotCandidateList::Actions> a)
        : fcitx::CandidateWord(fcitx::Text(std::string(text))), slot_(slot),
          actions_(std::move(a)) {}
    // An empty pick callback makes a click do nothing.
    void select(fcitx::InputContext* ic) const override {
        if (actions_->pick)
            actions_->pick(ic, slot_);
    }

private:
    int slot_;
    std::shared_ptr<const SlotCandidateList::Actions> actions_;
};

} // namespace

SlotCandidateList::SlotCandidateList(const std::vector<std::string_view>& page, bool hasPrevious,
                                     bool hasNext, int pageNumber, int pages,
                                     std::shared_ptr<const Actions> actions)
    : hasPrevious_(hasPrevious), hasNext_(hasNext), pageNumber_(pageNumber), pages_(pages),
      actions_(std::move(actions)) {
    setPageable(this);
    for (std::size_t i = 0; i < page.size(); ++i) {
        // The slot is the index on this page, not among all the rows: the first word is slot 0 and
        // gets the label "1. ".
        words_.push_back(std::make_unique<SlotWord>(page[i], static_cast<int>(i), actions_));
        labels_.emplace_back(std::to_string(i + 1) + ". ");
    }
}

const fcitx::Text& SlotCandidateList::label(int idx) const {
    return labels_.at(static_cast<std::size_t>(idx));
}

const fcitx::CandidateWord& SlotCandidateList::candidate(int idx) const {
    return *words_.at(static_cast<std::size_t>(idx));
}

void SlotCandidateList::prev() {
    if (actions_->turnPage)
        actions_->turnPage(false);
}

void SlotCandidateList::next() {
    if (actions_->turnPage)
        actions_->turnPage(true);
}

} // namespace ime
