#include "lookup/rankedindex.h"

#include "lookup/readinglookup.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcLookup, "pelinart.lookup", QtInfoMsg)

namespace lookup {
namespace {

// Past this many remembered typed texts the memory is cleared: a session
// types far fewer distinct texts than that.
constexpr size_t resolvedLimit = 1 << 16;

char32_t nextCodePoint(const QString& s, qsizetype& i) {
    const char16_t high = s.at(i++).unicode();
    if (QChar::isHighSurrogate(high) && i < s.size() && QChar::isLowSurrogate(s.at(i).unicode()))
        return QChar::surrogateToUcs4(high, s.at(i++).unicode());
    return high;
}

// The dictionary sorts text as UTF-8 bytes, which is code point order; UTF-16
// order differs for characters beyond the BMP against U+E000..U+FFFF.
bool codePointLess(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = nextCodePoint(a, i), cb = nextCodePoint(b, j);
        if (ca != cb)
            return ca < cb;
    }
    return i == a.size() && j < b.size();
}

ReadingKind kindOf(const QString& mark) {
    if (mark == QLatin1String("sv"))
        return ReadingKind::SinoVietnamese;
    if (mark == QLatin1String("nom"))
        return ReadingKind::Nom;
    return ReadingKind::Unknown;
}

// One candidate per character: meanings joined, the higher weight and the
// firmer mark kept. Keeps the first place of each character.
std::vector<RankedCandidate> mergeByCharacter(const std::vector<RankedCandidate>& rows) {
    std::vector<RankedCandidate> merged;
    merged.reserve(rows.size());
    std::unordered_map<QString, size_t> place;
    for (const RankedCandidate& row : rows) {
        const auto [it, added] = place.try_emplace(row.han, merged.size());
        if (added) {
            merged.push_back(row);
            continue;
        }
        RankedCandidate& kept = merged[it->second];
        if (!row.nghia.isEmpty() && row.nghia != kept.nghia)
            kept.nghia = kept.nghia.isEmpty() ? row.nghia : kept.nghia + QStringLiteral("; ") + row.nghia;
        kept.weight = std::max(kept.weight, row.weight);
        if (kept.kind == ReadingKind::Unknown)
            kept.kind = row.kind;
    }
    return merged;
}

} // namespace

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

store::QueryStatus RankedIndex::load(store::DictionaryStore& store) {
    // The user's picks and the chosen order outlive a reload.
    auto learned = std::move(learned_);
    const CandidateOrder order = order_;
    *this = RankedIndex();
    learned_ = std::move(learned);
    order_ = order;
    std::unordered_map<QString, std::vector<RankedCandidate>> rows; // reading -> rows in file order
    const store::QueryStatus status = store.queryRankedEntries([&](const store::RankedEntry& e) {
        RankedCandidate c{e.han, e.viet, e.nghia, e.weight, 0, kindOf(e.kind)};
        characters_[e.han].push_back(c);
        rows[e.viet].push_back(std::move(c));
        ++entryCount_;
    });
    if (status != store::QueryStatus::Done) {
        qCWarning(lcLookup) << "the dictionary could not be read for look-up";
        readings_.clear();
        characters_.clear();
        entryCount_ = 0;
        return status;
    }
    readings_.reserve(rows.size());
    for (auto& [viet, list] : rows) {
        Reading& reading = readings_[viet];
        // As the dictionary lists them: by character, rows of one character as added.
        reading.byCode = list;
        std::stable_sort(reading.byCode.begin(), reading.byCode.end(),
                         [](const RankedCandidate& a, const RankedCandidate& b) {
                             return codePointLess(a.han, b.han);
                         });
        reading.ranked = mergeByCharacter(list);
        sortRanked(reading.ranked);
        folded_[foldReading(viet)].push_back(viet);
    }
    for (auto& [folded, readings] : folded_)
        std::sort(readings.begin(), readings.end(), codePointLess);
    return status;
}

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

int RankedIndex::learnedCount(const QString& reading, const QString& han) const {
    if (learned_.empty())
        return 0;
    const auto found = learned_.find(reading);
    if (found == learned_.end())
        return 0;
    const auto pick = found->second.find(han);
    return pick == found->second.end() ? 0 : pick->second;
}

const QString* RankedIndex::resolve(const QString& typed) const {
    for (const QString& spelling : readingSpellings(typed)) {
        const auto found = readings_.find(spelling);
        if (found != readings_.end())
            return &found->first;
    }
    return nullptr;
}

std::span<const RankedCandidate> RankedIndex::findHan(const QString& typed) {
    const bool ranked = order_ == CandidateOrder::Ranked;
    // Typed as the dictionary spells it: the common case while typing.
    if (const auto found = readings_.find(typed); found != readings_.end())
        return ranked ? found->second.ranked : found->second.byCode;

    auto& resolved = ranked ? resolvedRanked_ : resolvedByCode_;
    if (const auto known = resolved.find(typed); known != resolved.end()) {
        if (!known->second.list)
            return {};
        return *known->second.list;
    }
    if (resolved.size() >= resolvedLimit) {
        resolvedRanked_.clear();
        resolvedByCode_.clear();
        fallbacks_.clear();
    }
    Resolved answer;
    if (const QString* reading = resolve(typed)) {
        const Reading& r = readings_.at(*reading);
        answer.list = ranked ? &r.ranked : &r.byCode;
    } else if (ranked) {
        const std::span<const RankedCandidate> found = fallback(typed);
        if (!found.empty())
            answer.list = &fallbacks_.at(typed);
    }
    resolved.insert_or_assign(typed, answer);
    return answer.list ? std::span<const RankedCandidate>(*answer.list)
                       : std::span<const RankedCandidate>();
}

std::span<const RankedCandidate> RankedIndex::fallback(const QString& typed) {
    const QStringList spellings = readingSpellings(typed);
    if (spellings.isEmpty())
        return {};
    const auto matches = folded_.find(foldReading(spellings.front()));
    if (matches == folded_.end())
        return {};
    std::vector<RankedCandidate> all;
    for (const QString& reading : matches->second) {
        const std::vector<RankedCandidate>& list = readings_.at(reading).ranked;
        all.insert(all.end(), list.begin(), list.end());
    }
    sortRanked(all);
    // A character under two of the syllables keeps its better place.
    std::vector<RankedCandidate> merged;
    merged.reserve(all.size());
    std::unordered_map<QString, bool> seen;
    for (RankedCandidate& c : all) {
        if (seen.try_emplace(c.han, true).second)
            merged.push_back(std::move(c));
    }
    auto& stored = fallbacks_[typed];
    stored = std::move(merged);
    return stored;
}

std::vector<RankedCandidate> RankedIndex::findReadings(const QString& character) const {
    const auto found = characters_.find(character.trimmed());
    if (found == characters_.end())
        return {};
    std::vector<RankedCandidate> rows = found->second;
    if (order_ == CandidateOrder::ByCode) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const RankedCandidate& a, const RankedCandidate& b) {
                             return codePointLess(a.viet, b.viet);
                         });
        return rows;
    }
    // One line per reading, meanings joined, as for characters of a reading.
    std::vector<RankedCandidate> merged;
    std::unordered_map<QString, size_t> place;
    for (RankedCandidate& row : rows) {
        const auto [it, added] = place.try_emplace(row.viet, merged.size());
        if (added) {
            merged.push_back(std::move(row));
        } else if (!row.nghia.isEmpty() && row.nghia != merged[it->second].nghia) {
            QString& nghia = merged[it->second].nghia;
            nghia = nghia.isEmpty() ? row.nghia : nghia + QStringLiteral("; ") + row.nghia;
        }
    }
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
    const QString* known = resolve(typedReading);
    const QString reading = known ? *known : typedReading.trimmed();
    if (reading.isEmpty() || han.isEmpty())
        return;
    if (count > 0) {
        learned_[reading][han] = count;
    } else if (const auto found = learned_.find(reading); found != learned_.end()) {
        found->second.erase(han);
        if (found->second.empty())
            learned_.erase(found);
    }
    if (const auto found = readings_.find(reading); found != readings_.end())
        sortRanked(found->second.ranked);
    // Toneless answers hold copies: work them out again when asked.
    resolvedRanked_.clear();
    fallbacks_.clear();
}

void RankedIndex::forgetAll() {
    std::vector<QString> touched;
    for (const auto& [reading, picks] : learned_)
        touched.push_back(reading);
    learned_.clear();
    for (const QString& reading : touched) {
        if (const auto found = readings_.find(reading); found != readings_.end())
            sortRanked(found->second.ranked);
    }
    resolvedRanked_.clear();
    fallbacks_.clear();
}

} // namespace lookup
