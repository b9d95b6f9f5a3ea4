#include "lookup/lookupengine.h"

#include "lookup/readinglookup.h"

#include <algorithm>

namespace lookup {
namespace {

// Letters a to z only: such a text is its own only spelling and its own
// toneless form, so the other spellings need not be worked out (most texts
// typed on the way to a syllable are such).
bool plainLetters(const QString& text) {
    if (text.isEmpty())
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= u'a' && c.unicode() <= u'z';
    });
}

} // namespace

std::size_t LookupEngine::Answer::pageBegin(int page) const {
    return std::min(size(), std::size_t(std::max(page, 0)) * pageSize);
}

std::size_t LookupEngine::Answer::pageEnd(int page) const {
    return std::min(size(), pageBegin(page) + pageSize);
}

void LookupEngine::setIndex(std::shared_ptr<const CompiledIndex> index) {
    index_ = std::move(index);
    ordered_.clear();
    orderedLearned_.clear();
}

std::string LookupEngine::resolve(const QString& typed) const {
    if (!index_)
        return {};
    for (const QString& spelling : readingSpellings(typed)) {
        const std::string key = spelling.toStdString();
        if (const auto lists = index_->reading(key); lists && !lists->ranked.empty())
            return key;
    }
    return {};
}

LookupEngine::Answer LookupEngine::plain(std::span<const std::uint32_t> entries) const {
    Answer a;
    a.index_ = index_.get();
    a.entries_ = entries;
    return a;
}

LookupEngine::Answer LookupEngine::withPicks(std::span<const std::uint32_t> entries) {
    std::size_t picked = 0;
    ordered_.clear();
    orderedLearned_.clear();
    for (std::uint32_t n : entries) {
        const CompiledIndex::Entry e = index_->entry(n);
        if (const int count = learnedCount(e.reading, e.han); count > 0) {
            ordered_.push_back(n);
            orderedLearned_.push_back(count);
            ++picked;
        }
    }
    if (picked == 0)
        return plain(entries);
    // The picked ones by how often, keeping the index's order among equals;
    // then every other one in that order.
    std::vector<std::size_t> byCount(picked);
    for (std::size_t i = 0; i < picked; ++i)
        byCount[i] = i;
    std::stable_sort(byCount.begin(), byCount.end(), [&](std::size_t a, std::size_t b) {
        return orderedLearned_[a] > orderedLearned_[b];
    });
    std::vector<std::uint32_t> first(picked);
    std::vector<int> counts(picked);
    for (std::size_t i = 0; i < picked; ++i) {
        first[i] = ordered_[byCount[i]];
        counts[i] = orderedLearned_[byCount[i]];
    }
    ordered_ = std::move(first);
    orderedLearned_ = std::move(counts);
    for (std::uint32_t n : entries) {
        if (std::find(ordered_.begin(), ordered_.begin() + std::ptrdiff_t(picked), n) ==
            ordered_.begin() + std::ptrdiff_t(picked))
            ordered_.push_back(n);
    }
    Answer a;
    a.index_ = index_.get();
    a.entries_ = ordered_;
    a.learned_ = orderedLearned_;
    return a;
}

LookupEngine::Answer LookupEngine::findHan(const QString& typed) {
    if (listener_)
        listener_(Direction::ReadingToHan, typed);
    if (!index_)
        return {};
    const bool ranked = order_ == CandidateOrder::Ranked;
    auto pick = [&](const CompiledIndex::Lists& lists, std::string_view reading) {
        if (!ranked)
            return plain(lists.byCode);
        if (learned_.empty() || learned_.find(std::string(reading)) == learned_.end())
            return plain(lists.ranked);
        return withPicks(lists.ranked);
    };
    // Typed as the dictionary spells it: the common case while typing.
    const std::string exact = typed.toStdString();
    if (const auto lists = index_->reading(exact))
        return pick(*lists, exact);
    std::string folded;
    if (plainLetters(typed)) {
        folded = exact;
    } else {
        const QStringList spellings = readingSpellings(typed);
        for (const QString& spelling : spellings) {
            const std::string key = spelling.toStdString();
            if (key == exact)
                continue;
            if (const auto lists = index_->reading(key))
                return pick(*lists, key);
        }
        if (!ranked || spellings.isEmpty())
            return {};
        folded = foldReading(spellings.front().toStdString());
    }
    if (!ranked)
        return {};
    const auto lists = index_->toneless(folded);
    if (!lists)
        return {};
    if (learnedToneless_.find(folded) == learnedToneless_.end())
        return plain(lists->ranked);
    return withPicks(lists->ranked);
}

LookupEngine::Answer LookupEngine::findReadings(const QString& character) const {
    if (listener_)
        listener_(Direction::CharacterToReadings, character);
    if (!index_)
        return {};
    const auto lists = index_->character(character.trimmed().toStdString());
    if (!lists)
        return {};
    return plain(order_ == CandidateOrder::Ranked ? lists->ranked : lists->byCode);
}

int LookupEngine::learnedCount(std::string_view reading, std::string_view han) const {
    if (learned_.empty())
        return 0;
    const auto found = learned_.find(std::string(reading));
    if (found == learned_.end())
        return 0;
    const auto count = found->second.find(std::string(han));
    return count == found->second.end() ? 0 : count->second;
}

void LookupEngine::setLearned(const QString& typedReading, const QString& han, int count) {
    std::string reading = resolve(typedReading);
    if (reading.empty())
        reading = typedReading.trimmed().toStdString();
    if (reading.empty() || han.isEmpty())
        return;
    const std::string character = han.toStdString();
    const std::string folded = foldReading(reading);
    auto& ofReading = learned_[reading];
    const bool had = ofReading.count(character) > 0;
    if (count > 0) {
        ofReading[character] = count;
        if (!had)
            ++learnedToneless_[folded];
    } else {
        if (had) {
            ofReading.erase(character);
            if (--learnedToneless_[folded] <= 0)
                learnedToneless_.erase(folded);
        }
        if (ofReading.empty())
            learned_.erase(reading);
    }
    ordered_.clear();
    orderedLearned_.clear();
}

void LookupEngine::forgetAll() {
    learned_.clear();
    learnedToneless_.clear();
    ordered_.clear();
    orderedLearned_.clear();
}

} // namespace lookup
