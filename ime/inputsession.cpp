#include "ime/inputsession.h"

#include "lookup/readinglookup.h"

#include <algorithm>

namespace ime {
namespace {

bool isLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

std::string utf8(char32_t c) {
    return QString::fromUcs4(&c, 1).toStdString();
}

} // namespace

InputSession::InputSession(lookup::LookupEngine* engine) : engine_(engine) {}

void InputSession::refresh() {
    if (composing())
        lookUp();
}

int InputSession::pageCount() const {
    return static_cast<int>((candidates_.size() + pageSize - 1) / pageSize);
}

std::vector<std::string_view> InputSession::pageCandidates() const {
    const std::size_t first = std::size_t(page_) * pageSize;
    if (first >= candidates_.size())
        return {};
    const std::size_t last = std::min(candidates_.size(), first + pageSize);
    std::vector<std::string_view> page;
    page.reserve(last - first);
    for (std::size_t i = first; i < last; ++i)
        page.push_back(index_->entry(candidates_[i]).han);
    return page;
}

std::string_view InputSession::readingOf(std::size_t i) const {
    return i < candidates_.size() ? index_->entry(candidates_[i]).reading : std::string_view();
}

void InputSession::reset() {
    reading_.clear();
    candidates_.clear();
    page_ = 0;
}

bool InputSession::previousPage() {
    if (!hasPreviousPage())
        return false;
    --page_;
    return true;
}

bool InputSession::nextPage() {
    if (!hasNextPage())
        return false;
    ++page_;
    return true;
}

// Looked up as the windows do, by the same engine.
void InputSession::lookUp() {
    candidates_.clear();
    page_ = 0;
    if (!engine_ || !engine_->index())
        return;
    engine_->setOrder(lookup::CandidateOrder::Ranked);
    const lookup::LookupEngine::Answer found = engine_->findHan(reading_);
    index_ = engine_->sharedIndex();
    candidates_.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        candidates_.push_back(found.number(i));
}

KeyOutcome InputSession::pick(int slot) {
    if (slot < 0 || slot >= pageSize)
        return {true, {}};
    const std::size_t index = std::size_t(page_) * pageSize + std::size_t(slot);
    if (index >= candidates_.size())
        return {true, {}}; // an empty slot: nothing to pick, the reading stays
    const lookup::CompiledIndex::Entry picked = index_->entry(candidates_[index]);
    KeyOutcome outcome{true, std::string(picked.han)};
    if (pickListener_)
        pickListener_(picked.reading, picked.han);
    reset();
    return outcome;
}

KeyOutcome InputSession::commitFirstThen(const std::string& after) {
    // Nothing found: the letters typed are kept rather than lost.
    std::string text = candidates_.empty() ? preedit() : pick(0).commit;
    reset();
    return {true, text + after};
}

KeyOutcome InputSession::press(const KeyPress& key) {
    using Name = KeyPress::Name;
    if (key.withCommand)
        return {};
    if (key.name == Name::Character && isLetter(key.character)) {
        // The reading box's limit: a longer text is no reading, and every
        // letter would cost another look-up of it.
        if (reading_.size() >= lookup::maxReadingLength)
            return {true, {}};
        const QChar letter(static_cast<char16_t>(key.character));
        const auto composed = composer_.compose(reading_, letter);
        reading_ = composed ? *composed : reading_ + letter;
        lookUp();
        return {true, {}};
    }
    if (!composing())
        return {};

    switch (key.name) {
    case Name::Space:
        return candidates_.empty() ? KeyOutcome{true, {}} : pick(0);
    case Name::Enter: {
        KeyOutcome outcome{true, preedit()};
        reset();
        return outcome;
    }
    case Name::Escape:
        reset();
        return {true, {}};
    case Name::Backspace: {
        // The last character as shown, a whole code point.
        int cut = 1;
        if (reading_.size() >= 2 && reading_.back().isLowSurrogate())
            cut = 2;
        reading_.chop(cut);
        if (composing())
            lookUp();
        else
            reset();
        return {true, {}};
    }
    case Name::PageUp:
        previousPage();
        return {true, {}};
    case Name::PageDown:
        nextPage();
        return {true, {}};
    case Name::Character:
        if (key.character >= U'1' && key.character <= U'9')
            return pick(static_cast<int>(key.character - U'1'));
        if (key.character == U'0')
            return {true, {}};
        if (key.character == U'-') {
            previousPage();
            return {true, {}};
        }
        if (key.character == U'=') {
            nextPage();
            return {true, {}};
        }
        return commitFirstThen(utf8(key.character));
    case Name::Other:
        break;
    }
    // Arrows and the like would move the caret away from the reading.
    return {true, {}};
}

} // namespace ime
