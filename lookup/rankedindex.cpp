/*
 * Holds the dictionary in memory, keyed by reading, and answers look-ups in both directions.
 * load() fills readings_ from the store, then builds each reading's ranked list (one per
 * character, merged) and its byCode list, plus folded_ for toneless typing. findHan tries an exact
 * key first. Otherwise it caches what the typed text resolved to in resolvedRanked_ or
 * resolvedByCode_, whose pointers go into readings_ or into the toneless lists that fallbacks_
 * owns. setLearned and forgetAll change learned_, re-sort the affected ranked lists and drop the
 * ranked caches. findReadings builds characters_ lazily for the Han-to-Viet direction.
 */
#include "lookup/rankedindex.h"

#include "lookup/readinglookup.h"

#include <QLoggingCategory>
#include <QSet>
#include <algorithm>

Q_LOGGING_CATEGORY(lcLookup, "pelinart.lookup", QtInfoMsg)

namespace lookup {
namespace {

// Past this many remembered typed texts the memory is cleared: a session
// types far fewer distinct texts than that.
constexpr qsizetype resolvedLimit = 1 << 16;

// Reads the code point at i and moves i past it, by two units for a surrogate pair and by one
// otherwise. A high surrogate without a low one after it comes back as its own value.
char32_t nextCodePoint(const QString& s, qsizetype& i) {
    const char16_t high = s.at(i++).unicode();
    if (QChar::isHighSurrogate(high) && i < s.size() && QChar::isLowSurrogate(s.at(i).unicode()))
        return QChar::surrogateToUcs4(high, s.at(i++).unicode());
    return high;
}

// The dictionary sorts text as UTF-8 bytes, which is code point order; UTF-16
// order differs for characters beyond the BMP against U+E000..U+FFFF.
bool codePointLess(const QString& a, const QString& b) {
    // Compares code point by code point. For example, U+20000 (units D840 DC00) against U+E000 is
    // less by UTF-16 units but greater by code point, so it sorts after U+E000 here, as in the
    // dictionary.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = nextCodePoint(a, i), cb = nextCodePoint(b, j);
        if (ca != cb)
            return ca < cb;
    }
    // Reached only when one text is a prefix of the other: the shorter one is less, and equal
    // texts give false.
    return i == a.size() && j < b.size();
}

// Any other mark, the empty one included, is Unknown.
ReadingKind kindOf(const QString& mark) {
    if (mark == QLatin1String("sv"))
        return ReadingKind::SinoVietnamese;
    if (mark == QLatin1String("nom"))
        return ReadingKind::Nom;
    return ReadingKind::Unknown;
}

// more is dropped when it is empty or equal to the whole of kept so far; kept "x" and more "y"
// give "x; y".
void joinMeaning(QString& kept, const QString& more) {
    if (!more.isEmpty() && more != kept)
        kept = kept.isEmpty() ? more : kept + QStringLiteral("; ") + more;
}

// One candidate per character: meanings joined, the higher weight and the
// firmer mark kept, at the character's first place. A reading has a few dozen
// rows at most, and repeats are rare: a linear search is the cheapest.
std::vector<RankedCandidate> mergeByCharacter(const std::vector<RankedCandidate>& rows) {
    // Each row is compared against the candidates merged so far; the first row of a character
    // fixes its place and the later rows only add to it.
    std::vector<RankedCandidate> merged;
    merged.reserve(rows.size());
    for (const RankedCandidate& row : rows) {
        const auto kept = std::find_if(merged.begin(), merged.end(),
                                       [&](const RankedCandidate& c) { return c.han == row.han; });
        if (kept == merged.end()) {
            merged.push_back(row);
            continue;
        }
        joinMeaning(kept->nghia, row.nghia);
        // The merged weight is the highest row weight, e.g. rows of weight 3 and 7 give 7.
        kept->weight = std::max(kept->weight, row.weight);
        // The mark of the first row stays unless it is Unknown; then the next row's mark is taken,
        // even if that one is Unknown too.
        if (kept->kind == ReadingKind::Unknown)
            kept->kind = row.kind;
    }
    return merged;
}

} // namespace

// Lower case first, so Đ becomes đ. NFD then splits tone and vowel marks off as non-spacing marks,
// which are dropped. đ does not decompose, so it is mapped by hand: "Người" becomes "nguoi".
QString foldReading(const QString& reading) {
    const QString decomposed = reading.normalized(QString::NormalizationForm_D).toLower();
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        folded += c == QChar(0x0111) ? QLatin1Char('d') : c; // đ
    }
    return folded;
}

// Resetting with *this = RankedIndex() also empties every cache, whose pointers would otherwise
// point into the old readings_.
store::QueryStatus RankedIndex::load(store::DictionaryStore& store) {
    // The user's picks and the chosen order outlive a reload.
    auto learned = std::move(learned_);
    const CandidateOrder order = order_;
    *this = RankedIndex();
    learned_ = std::move(learned);
    order_ = order;
    const store::QueryStatus status = store.queryRankedEntries([&](const store::RankedEntry& e) {
        // In the order the entries were added, which byCode keeps among rows
        // of one character.
        readings_[e.viet].byCode.push_back({e.han, e.viet, e.nghia, e.weight, 0, kindOf(e.kind)});
        ++entryCount_;
    });
    // A failed query leaves an empty index, but the picks and the order are kept.
    if (status != store::QueryStatus::Done) {
        qCWarning(lcLookup) << "the dictionary could not be read for look-up";
        readings_.clear();
        entryCount_ = 0;
        return status;
    }
    for (auto it = readings_.begin(); it != readings_.end(); ++it) {
        Reading& reading = it.value();
        // The ranked list is merged from byCode while byCode is still in the order the rows were
        // added, before it is sorted below.
        reading.ranked = mergeByCharacter(reading.byCode);
        sortRanked(reading.ranked);
        // As the dictionary lists them: by character, rows of one character as added.
        std::stable_sort(reading.byCode.begin(), reading.byCode.end(),
                         [](const RankedCandidate& a, const RankedCandidate& b) {
                             return codePointLess(a.han, b.han);
                         });
        // Every reading is filed under its folded form, so fallback can find all tone variants of
        // a toneless text.
        folded_[foldReading(it.key())].append(it.key());
    }
    for (QStringList& readings : folded_)
        std::sort(readings.begin(), readings.end(), codePointLess);
    return status;
}

// Refreshes each candidate's pick count first, then orders by picks, then weight, both descending,
// and then by code point of han and then of viet. A character picked once with weight 1 comes
// before one never picked with weight 9.
void RankedIndex::sortRanked(std::vector<RankedCandidate>& candidates) const {
    for (RankedCandidate& c : candidates)
        c.learned = learnedCount(c.viet, c.han);
    std::sort(candidates.begin(), candidates.end(),
              [](const RankedCandidate& a, const RankedCandidate& b) {
                  if (a.learned != b.learned)
                      return a.learned > b.learned;
                  if (a.weight != b.weight)
                      return a.weight > b.weight;
                  if (a.han != b.han)
                      return codePointLess(a.han, b.han);
                  return codePointLess(a.viet, b.viet);
              });
}

// The isEmpty check skips the hash look-up when nothing was ever picked; value() gives 0 for a
// character never picked.
int RankedIndex::learnedCount(const QString& reading, const QString& han) const {
    if (learned_.isEmpty())
        return 0;
    const auto found = learned_.constFind(reading);
    return found == learned_.cend() ? 0 : found->value(han);
}

// Returns the address of the key stored in readings_, which holds because readings_ is not added
// to after load.
const QString* RankedIndex::resolve(const QString& typed) const {
    for (const QString& spelling : readingSpellings(typed)) {
        const auto found = readings_.constFind(spelling);
        if (found != readings_.cend())
            return &found.key();
    }
    return nullptr;
}

// Only texts that are not exact reading keys reach the caches.
std::span<const RankedCandidate> RankedIndex::findHan(const QString& typed) {
    const bool ranked = order_ == CandidateOrder::Ranked;
    // Typed as the dictionary spells it: the common case while typing.
    if (const auto found = readings_.constFind(typed); found != readings_.cend())
        return ranked ? found->ranked : found->byCode;

    // Each order has its own cache because the pointers lead to different lists.
    auto& resolved = ranked ? resolvedRanked_ : resolvedByCode_;
    if (const auto known = resolved.constFind(typed); known != resolved.cend()) {
        // A cached null records a known miss, so it is not resolved again.
        if (!*known)
            return {};
        return **known;
    }
    // All three caches are cleared together because resolvedRanked_ may hold pointers into lists
    // that fallbacks_ owns.
    if (resolved.size() >= resolvedLimit) {
        resolvedRanked_.clear();
        resolvedByCode_.clear();
        fallbacks_.clear();
    }
    const Candidates* answer = nullptr;
    if (const QString* reading = resolve(typed)) {
        const Reading& r = *readings_.constFind(*reading);
        answer = ranked ? &r.ranked : &r.byCode;
    } else if (ranked) {
        answer = fallback(typed);
    }
    resolved.insert(typed, answer);
    return answer ? std::span<const RankedCandidate>(*answer) : std::span<const RankedCandidate>();
}

// Folds only the first spelling, the typed text trimmed, and gathers the ranked lists of every
// reading that folds to it.
const std::vector<RankedCandidate>* RankedIndex::fallback(const QString& typed) {
    const QStringList spellings = readingSpellings(typed);
    if (spellings.isEmpty())
        return nullptr;
    const auto matches = folded_.constFind(foldReading(spellings.front()));
    if (matches == folded_.cend())
        return nullptr;
    Candidates all;
    for (const QString& reading : *matches) {
        const Candidates& list = readings_.constFind(reading)->ranked;
        all.insert(all.end(), list.begin(), list.end());
    }
    // Re-sorted across readings, so picks and weights decide among the syllables together.
    sortRanked(all);
    // A character under two of the syllables keeps its better place.
    auto merged = std::make_shared<Candidates>();
    merged->reserve(all.size());
    QSet<QString> seen;
    // After the sort, the first copy of a character is its best-placed one, and the later copies
    // are dropped.
    for (RankedCandidate& c : all) {
        if (!seen.contains(c.han)) {
            seen.insert(c.han);
            merged->push_back(std::move(c));
        }
    }
    // fallbacks_ owns the list, so the pointer cached in resolvedRanked_ stays valid until
    // fallbacks_ is cleared.
    fallbacks_.insert(typed, merged);
    return merged.get();
}

std::vector<RankedCandidate> RankedIndex::findReadings(const QString& character) const {
    // Not built while the index is empty. Each row is copied under its character.
    if (characters_.isEmpty() && !readings_.isEmpty()) {
        // Built on the first use: the Han-to-Viet direction is another window,
        // and loading stays shorter without it.
        for (const Reading& reading : readings_) {
            for (const RankedCandidate& row : reading.byCode)
                characters_[row.han].push_back(row);
        }
    }
    // The character is looked up trimmed, so surrounding spaces still find it.
    const auto found = characters_.constFind(character.trimmed());
    if (found == characters_.cend())
        return {};
    Candidates rows = *found;
    if (order_ == CandidateOrder::ByCode) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const RankedCandidate& a, const RankedCandidate& b) {
                             return codePointLess(a.viet, b.viet);
                         });
        return rows;
    }
    // One line per reading, meanings joined, as for the characters of a reading.
    Candidates merged;
    // Rows with the same reading merge into the first one, whose weight and mark are kept.
    for (RankedCandidate& row : rows) {
        const auto kept = std::find_if(merged.begin(), merged.end(), [&](const RankedCandidate& c) {
            return c.viet == row.viet;
        });
        if (kept == merged.end())
            merged.push_back(std::move(row));
        else
            joinMeaning(kept->nghia, row.nghia);
    }
    // Sino-Vietnamese readings first, then by weight descending, then by reading in code point
    // order.
    std::sort(merged.begin(), merged.end(), [](const RankedCandidate& a, const RankedCandidate& b) {
        const bool svA = a.kind == ReadingKind::SinoVietnamese;
        const bool svB = b.kind == ReadingKind::SinoVietnamese;
        if (svA != svB)
            return svA;
        if (a.weight != b.weight)
            return a.weight > b.weight;
        return codePointLess(a.viet, b.viet);
    });
    return merged;
}

void RankedIndex::setLearned(const QString& typedReading, const QString& han, int count) {
    // A typed text the index cannot resolve is stored trimmed as given.
    const QString* known = resolve(typedReading);
    const QString reading = known ? *known : typedReading.trimmed();
    if (reading.isEmpty() || han.isEmpty())
        return;
    // count <= 0 removes the pick, and an emptied inner hash is erased so that learnedCount's
    // isEmpty check stays meaningful.
    if (count > 0) {
        learned_[reading][han] = count;
    } else if (const auto found = learned_.find(reading); found != learned_.end()) {
        found->remove(han);
        if (found->isEmpty())
            learned_.erase(found);
    }
    // Only this reading's ranked list is re-sorted; byCode lists do not depend on picks.
    if (const auto found = readings_.find(reading); found != readings_.end())
        sortRanked(found->ranked);
    // Toneless answers hold copies: work them out again when asked.
    resolvedRanked_.clear();
    fallbacks_.clear();
}

// Only readings that had picks need their ranked lists re-sorted.
void RankedIndex::forgetAll() {
    const QStringList touched = learned_.keys();
    learned_.clear();
    for (const QString& reading : touched) {
        if (const auto found = readings_.find(reading); found != readings_.end())
            sortRanked(found->ranked);
    }
    resolvedRanked_.clear();
    fallbacks_.clear();
}

} // namespace lookup
