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
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= u'a' && c.unicode() <= u'z'; });
}

} // namespace

std::size_t LookupEngine::Answer::pageBegin(int page) const {
    return std::min(size(), std::size_t(std::max(page, 0)) * pageSize);
}

std::size_t LookupEngine::Answer::pageEnd(int page) const {
    return std::min(size(), pageBegin(page) + pageSize);
}

void LookupEngine::markPickedReadings() {
    readingPicked_.clear();
    if (!index_ || learned_.empty())
        return;
    readingPicked_.assign(index_->readingCount(), false);
    for (const auto& [reading, characters] : learned_) {
        if (const auto at = index_->readingAt(reading))
            readingPicked_[*at] = true;
    }
}

void LookupEngine::setIndex(std::shared_ptr<const CompiledIndex> index) {
    index_ = std::move(index);
    resolved_.clear();
    markPickedReadings();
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
    ordered_.clear();
    orderedLearned_.clear();
    std::vector<std::int64_t> lasts;
    for (std::uint32_t n : entries) {
        const CompiledIndex::Entry e = index_->entry(n);
        if (const Learned* learned = learnedOf(e.reading, e.han)) {
            ordered_.push_back(n);
            orderedLearned_.push_back(learned->count);
            lasts.push_back(learned->last);
        }
    }
    const std::size_t picked = ordered_.size();
    if (picked == 0)
        return plain(entries);
    // The one picked last first, then the others by how often, keeping the
    // index's order among equals; then every other one in that order.
    const std::size_t latest =
        std::size_t(std::max_element(lasts.begin(), lasts.end()) - lasts.begin());
    std::vector<std::size_t> order(picked);
    for (std::size_t i = 0; i < picked; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (lasts[latest] > 0 && (a == latest || b == latest))
            return a == latest;
        return orderedLearned_[a] > orderedLearned_[b];
    });
    std::vector<std::uint32_t> first(picked);
    std::vector<int> counts(picked);
    for (std::size_t i = 0; i < picked; ++i) {
        first[i] = ordered_[order[i]];
        counts[i] = orderedLearned_[order[i]];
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

const LookupEngine::Resolved& LookupEngine::resolveTyped(const QString& typed) {
    if (const auto known = resolved_.find(utf8_); known != resolved_.end())
        return known->second;
    if (resolved_.size() >= resolvedLimit)
        resolved_.clear();
    Resolved found;
    std::string folded;
    if (plainLetters(typed)) {
        folded = utf8_;
    } else {
        const QStringList spellings = readingSpellings(typed);
        for (const QString& spelling : spellings) {
            std::string key = spelling.toStdString();
            if (key == utf8_)
                continue;
            if (const auto lists = index_->reading(key)) {
                found = {Resolved::Table::Reading, *lists, std::move(key)};
                break;
            }
        }
        if (found.table == Resolved::Table::None && !spellings.isEmpty())
            folded = foldReading(spellings.front().toStdString());
    }
    if (found.table == Resolved::Table::None && !folded.empty()) {
        if (const auto lists = index_->toneless(folded))
            found = {Resolved::Table::Toneless, *lists, std::move(folded)};
    }
    return resolved_.emplace(utf8_, std::move(found)).first->second;
}

LookupEngine::Answer LookupEngine::findHan(const QString& typed) {
    if (listener_)
        listener_(Direction::ReadingToHan, typed);
    if (!index_)
        return {};
    const bool ranked = order_ == CandidateOrder::Ranked;
    // UTF-8 into a buffer kept from one look-up to the next.
    utf8_.clear();
    for (qsizetype i = 0; i < typed.size(); ++i) {
        char32_t c = typed.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < typed.size() && typed.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), typed.at(++i).unicode());
        if (c < 0x80) {
            utf8_ += char(c);
        } else if (c < 0x800) {
            utf8_ += char(0xC0 | (c >> 6));
            utf8_ += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8_ += char(0xE0 | (c >> 12));
            utf8_ += char(0x80 | ((c >> 6) & 0x3F));
            utf8_ += char(0x80 | (c & 0x3F));
        } else {
            utf8_ += char(0xF0 | (c >> 18));
            utf8_ += char(0x80 | ((c >> 12) & 0x3F));
            utf8_ += char(0x80 | ((c >> 6) & 0x3F));
            utf8_ += char(0x80 | (c & 0x3F));
        }
    }
    // Picks are only looked at for a reading (or toneless form) that has some.
    auto pick = [&](const CompiledIndex::Lists& lists, bool picked) {
        if (!ranked)
            return plain(lists.byCode);
        return picked ? withPicks(lists.ranked) : plain(lists.ranked);
    };
    // Typed as the dictionary spells it: the common case while typing.
    if (const auto at = index_->readingAt(utf8_))
        return pick(index_->readingLists(*at), !readingPicked_.empty() && readingPicked_[*at]);
    const Resolved& found = resolveTyped(typed);
    switch (found.table) {
    case Resolved::Table::Reading:
        return pick(found.lists, !learned_.empty() && learned_.find(found.key) != learned_.end());
    case Resolved::Table::Toneless:
        if (!ranked)
            return {};
        return pick(found.lists, learnedToneless_.find(found.key) != learnedToneless_.end());
    case Resolved::Table::None:
        break;
    }
    return {};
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

const LookupEngine::Learned* LookupEngine::learnedOf(std::string_view reading,
                                                     std::string_view han) const {
    if (learned_.empty())
        return nullptr;
    const auto found = learned_.find(reading);
    if (found == learned_.end())
        return nullptr;
    const auto learned = found->second.find(han);
    return learned == found->second.end() ? nullptr : &learned->second;
}

std::int64_t LookupEngine::learnedLast(std::string_view reading, std::string_view han) const {
    const Learned* learned = learnedOf(reading, han);
    return learned ? learned->last : 0;
}

int LookupEngine::learnedCount(std::string_view reading, std::string_view han) const {
    const Learned* learned = learnedOf(reading, han);
    return learned ? learned->count : 0;
}

void LookupEngine::setLearned(const QString& typedReading, const QString& han, int count,
                              std::int64_t last) {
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
        ofReading[character] = {count, last};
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
    if (index_) {
        if (readingPicked_.empty())
            readingPicked_.assign(index_->readingCount(), false);
        if (const auto at = index_->readingAt(reading))
            readingPicked_[*at] = learned_.find(reading) != learned_.end();
    }
    ordered_.clear();
    orderedLearned_.clear();
}

void LookupEngine::forgetAll() {
    learned_.clear();
    readingPicked_.clear();
    learnedToneless_.clear();
    ordered_.clear();
    orderedLearned_.clear();
}

} // namespace lookup
