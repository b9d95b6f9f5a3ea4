/*
 * Gathers (reading, character) pairs from Unihan, word tables and usage counts into entries_, then
 * write() hands them to a DictionaryWriter with a weight and mark from RankingSources, any loaded
 * gloss, and stroke and radical rows for each single-character entry. Every source passes through
 * addEntry, which keys each pair as reading, tab, character, so a pair is stored once whatever its
 * source. addTableReading and addUsageEntries first screen a character through refusal();
 * addUnihanReadings does not. The order of the add calls matters: shownReading breaks ties by the
 * reading added first. Glosses, radical names and ranking sources must be loaded before write() to
 * take effect.
 */
#include "tools/dictionarybuilder.h"

#include "store/dictionarywriter.h"

#include <QFile>
#include <QMap>
#include <algorithm>

namespace tools {
namespace {

// The BMP private use area and the private use areas of planes 15 and 16, without the last two
// code points of each plane.
bool isPrivateUse(char32_t cp) {
    return (cp >= 0xE000 && cp <= 0xF8FF) || (cp >= 0xF0000 && cp <= 0xFFFFD) ||
           (cp >= 0x100000 && cp <= 0x10FFFD);
}

// The code point when text is exactly one code point (a surrogate pair counts as one), else 0;
// "漢字" or an empty string give 0, which callers test as "not a single character".
char32_t singleCodePoint(const QString& text) {
    const QList<uint> ucs4 = text.toUcs4();
    return ucs4.size() == 1 ? static_cast<char32_t>(ucs4.front()) : 0;
}

} // namespace

// ranking_ takes normalize_, not the moved-from parameter; this relies on ranking_ being declared
// after normalize_ so that normalize_ is already set.
DictionaryBuilder::DictionaryBuilder(const UnihanData& unihan,
                                     std::function<QString(const QString&)> normalizeReading)
    : unihan_(unihan), normalize_(std::move(normalizeReading)), ranking_(normalize_) {}

bool DictionaryBuilder::addEntry(const QString& rawReading, const QString& character) {
    // Trimmed, normalized, then lowercased, so " Hán" and "hán" make the same key.
    const QString reading = normalize_(rawReading.trimmed()).toLower();
    if (reading.isEmpty() || character.isEmpty())
        return false;
    // A repeated pair is counted and refused, so entries_ never holds a pair twice.
    if (pairs_.contains(reading + QLatin1Char('\t') + character)) {
        ++report_.duplicates;
        return false;
    }
    pairs_.insert(reading + QLatin1Char('\t') + character);
    const char32_t cp = singleCodePoint(character);
    const auto found = unihan_.characters.constFind(cp);
    entries_.push_back(
        {reading, character, found != unihan_.characters.cend() ? found->definition : QString()});
    // Words have no stroke or radical rows.
    if (cp && !firstReadings_.contains(character))
        firstReadings_.insert(character, reading);
    if (cp)
        readingsOf_[character].append(reading);
    return true;
}

bool DictionaryBuilder::loadRadicalNames(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QMap<int, QString> names;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // The first line is skipped as a header whatever it holds; blank lines are skipped too.
        if (++lineNumber == 1 || line.isEmpty())
            continue; // the header
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool isNumber = false;
        const int number = fields.value(0).toInt(&isNumber);
        if (fields.size() != 3 || !isNumber || fields[2].trimmed().isEmpty()) {
            *error = QStringLiteral("%1:%2: expected number, radical and name separated by tabs")
                         .arg(path)
                         .arg(lineNumber);
            return false;
        }
        // A repeated radical number keeps its last name; the radical field itself is not checked.
        names.insert(number, fields[2].trimmed());
    }
    // Assigned only after the whole file parses, so a failed load leaves the earlier names in
    // place.
    radicalNames_ = names;
    return true;
}

bool DictionaryBuilder::loadGlosses(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QHash<QString, QString> glosses;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        // Unlike the radical names, no line is skipped by its position: a header must start with
        // '#'.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 3 || fields[0].trimmed().isEmpty() || fields[1].trimmed().isEmpty() ||
            fields[2].trimmed().isEmpty()) {
            *error = QStringLiteral("%1:%2: expected reading, character and gloss separated by "
                                    "tabs")
                         .arg(path)
                         .arg(lineNumber);
            return false;
        }
        // The key has the same reading-tab-character shape as pairs_, so write() can match glosses
        // to entries; a repeated pair keeps its last gloss.
        const QString reading =
            normalize_(fields[0].trimmed().normalized(QString::NormalizationForm_C));
        glosses.insert(reading + QLatin1Char('\t') + fields[1].trimmed(), fields[2].trimmed());
    }
    glosses_ = glosses;
    return true;
}

QString DictionaryBuilder::shownReading(const QString& character) const {
    const QStringList readings = readingsOf_.value(character);
    // A character with no entry of its own, such as a radical, falls back to firstReading.
    if (readings.isEmpty())
        return firstReading(character);
    // The best reading by class, then by place or weight within its class:
    // 0 Sino-Vietnamese by both Unihan and the Han table (Unihan's order),
    // 1 the Han table's (weightiest), 2 the Nôm table's (weightiest),
    // 3 Unihan's (its order), 4 any other (weightiest).
    auto rankOf = [&](const QString& reading) {
        // Lower pairs win: class first, then Unihan's index or the negated weight, so a heavier
        // weight sorts earlier. With hanRank 3 and unihanIndex 1 a reading ranks {0,1}; a Nôm-only
        // reading of weight 50 ranks {2,-50}; the first wins.
        const PairSignals s = signalsOf({reading, character, QString()});
        const int weight = RankingSources::weight(s);
        if (s.hanRank >= 0 && s.unihanIndex >= 0)
            return std::pair{0, s.unihanIndex};
        if (s.hanRank >= 0)
            return std::pair{1, -weight};
        if (s.nomRank >= 0)
            return std::pair{2, -weight};
        if (s.unihanIndex >= 0)
            return std::pair{3, s.unihanIndex};
        return std::pair{4, -weight};
    };
    QString best;
    // {5,0} is above every class, so the first reading is always taken.
    std::pair<int, int> bestRank{5, 0};
    for (const QString& reading : readings) {
        const auto rank = rankOf(reading);
        // Ties keep the reading added first.
        if (rank < bestRank) {
            best = reading;
            bestRank = rank;
        }
    }
    return best;
}

void DictionaryBuilder::addUnihanReadings() {
    // Code point order, so that a build is the same every time.
    QList<char32_t> cps;
    // Hash order is not stable between runs, hence the sort below.
    for (auto it = unihan_.characters.cbegin(); it != unihan_.characters.cend(); ++it) {
        if (!it->vietnamese.isEmpty())
            cps.append(it.key());
    }
    std::sort(cps.begin(), cps.end());
    for (char32_t cp : cps) {
        // Unihan's own readings go straight to addEntry, without the refusal checks.
        for (const QString& reading : unihan_.characters.value(cp).vietnamese)
            addEntry(reading, characterText(cp));
    }
}

DictionaryBuilder::Refusal DictionaryBuilder::refusal(const QString& character) const {
    const char32_t cp = singleCodePoint(character);
    // Checks run in this order, so a private-use code point is never counted as unknown.
    if (cp && isPrivateUse(cp))
        return Refusal::PrivateUse;
    if (!cp || !unihan_.characters.contains(cp)) {
        // Not one Han character that Unicode knows (an unassigned code point).
        return Refusal::Unknown;
    }
    // A simplified form: its traditional variant is another character, and
    // Unihan gives it no Vietnamese reading of its own.
    const UnihanCharacter c = unihan_.characters.value(cp);
    // Refused only when all three hold; a character whose traditional list includes itself is
    // kept.
    if (c.vietnamese.isEmpty() && !c.traditional.isEmpty() && !c.traditional.contains(character))
        return Refusal::Simplified;
    return Refusal::None;
}

bool DictionaryBuilder::addTableReading(const QString& reading, const QString& character) {
    switch (refusal(character)) {
    // Each refusal is counted in its own report field; with None, addEntry may still refuse an
    // empty or repeated pair.
    case Refusal::PrivateUse:
        ++report_.skippedPrivateUse;
        return false;
    case Refusal::Unknown:
        ++report_.skippedUnknown;
        return false;
    case Refusal::Simplified:
        ++report_.skippedSimplified;
        return false;
    case Refusal::None:
        break;
    }
    return addEntry(reading, character);
}

void DictionaryBuilder::addUsageEntries() {
    // Sorted, so that a build is the same every time.
    QStringList readings = ranking_.usage().keys();
    std::sort(readings.begin(), readings.end());
    for (const QString& reading : readings) {
        const QHash<QString, int>& characters = ranking_.usage().value(reading);
        QStringList sorted = characters.keys();
        std::sort(sorted.begin(), sorted.end());
        for (const QString& character : sorted) {
            // Testing pairs_ first keeps pairs already present out of report_.duplicates; refusals
            // here are not counted in the skipped fields.
            if (!pairs_.contains(reading + QLatin1Char('\t') + character) &&
                refusal(character) == Refusal::None && addEntry(reading, character))
                ++report_.usageEntries;
        }
    }
    for (const UsageWord& word : ranking_.words()) {
        const QList<uint> ucs4 = word.characters.toUcs4();
        // Every code point of a word must pass refusal; an empty word passes vacuously but fails
        // the size test.
        const bool allKnown = std::all_of(ucs4.begin(), ucs4.end(), [&](uint cp) {
            return refusal(characterText(static_cast<char32_t>(cp))) == Refusal::None;
        });
        // At least two code points, so a word never has a code point of its own and gets no stroke
        // or radical rows.
        if (ucs4.size() >= 2 && allKnown && addEntry(word.reading, word.characters))
            ++report_.words;
    }
}

PairSignals DictionaryBuilder::signalsOf(const store::DictEntry& entry) const {
    // Words and unknown characters pass a null Unihan record.
    const auto found = unihan_.characters.constFind(singleCodePoint(entry.han));
    return ranking_.signalsOf(entry.viet, entry.han,
                              found != unihan_.characters.cend() ? &*found : nullptr);
}

QString DictionaryBuilder::firstReading(const QString& character) const {
    const char32_t cp = singleCodePoint(character);
    const UnihanCharacter c = unihan_.characters.value(cp);
    // Unihan's first reading, normalized and lowercased, comes before the first reading added.
    if (!c.vietnamese.isEmpty())
        return normalize_(c.vietnamese.front()).toLower();
    const QString reading = firstReadings_.value(character);
    // Without a reading, the code point text for a single character; empty for a word.
    return reading.isEmpty() && cp ? codePointText(cp) : reading;
}

bool DictionaryBuilder::write(const QString& path, const QByteArray& key, QString* error) {
    store::DictionaryWriter writer(path, key);
    report_.entries = static_cast<int>(entries_.size());

    QSet<QString> readings;
    QList<char32_t> characters;
    // A character read with weights 3 and 7 gets 7.
    QHash<char32_t, int> commonness; // a character's highest weight over its readings
    for (const store::DictEntry& entry : entries_) {
        writer.addEntry(entry);
        readings.insert(entry.viet);
        const PairSignals pair = signalsOf(entry);
        const int weight = RankingSources::weight(pair);
        writer.addWeight(entry.viet, entry.han, weight);
        if (const QString kind = RankingSources::kind(pair); !kind.isEmpty()) {
            writer.addMark(entry.viet, entry.han, kind);
            ++report_.marked;
        }
        if (const char32_t cp = singleCodePoint(entry.han)) {
            int& best = commonness[cp];
            best = std::max(best, weight);
        }
    }
    for (auto it = firstReadings_.cbegin(); it != firstReadings_.cend(); ++it) {
        // The keys of firstReadings_ are each a single code point with at least one entry.
        if (const char32_t cp = singleCodePoint(it.key()))
            characters.append(cp);
    }
    // The glosses of the pairs the dictionary holds, each once.
    QSet<QString> glossed;
    for (const store::DictEntry& entry : entries_) {
        const QString pair = entry.viet + QLatin1Char('\t') + entry.han;
        if (const auto found = glosses_.constFind(pair);
            found != glosses_.cend() && !glossed.contains(pair)) {
            writer.addGloss(entry.viet, entry.han, found.value());
            glossed.insert(pair);
        }
    }
    report_.glosses = static_cast<int>(glossed.size());
    // The loaded glosses that matched no entry.
    report_.glossesUnknown = static_cast<int>(glosses_.size() - glossed.size());
    // The stroke and radical queries name no order: they return rows as they
    // were added (through their index, in rowid order), so the most common
    // characters go in first, code point order among equals.
    std::sort(characters.begin(), characters.end(), [&](char32_t a, char32_t b) {
        const int wa = commonness.value(a), wb = commonness.value(b);
        // Higher commonness first, then lower code point: two characters of weight 5 go in code
        // point order.
        return wa != wb ? wa > wb : a < b;
    });
    report_.readings = static_cast<int>(readings.size());
    report_.characters = static_cast<int>(firstReadings_.size());

    for (char32_t cp : characters) {
        // Code points above 0xFFFF lie outside the Basic Multilingual Plane.
        if (cp > 0xFFFF)
            ++report_.beyondBmp;
        const UnihanCharacter c = unihan_.characters.value(cp);
        const QString han = characterText(cp);
        // The character's radical number maps to the radical's code point; with no mapping the
        // radical stays empty and no radical-character row is written.
        const QString radical = unihan_.radicals.contains(c.radical)
                                    ? characterText(unihan_.radicals.value(c.radical))
                                    : QString();
        // A stroke row needs a total stroke count; a radical-character row needs a radical and an
        // extra stroke count.
        if (!c.totalStrokes.isEmpty()) {
            writer.addStrokeRow(c.totalStrokes, {han, shownReading(han), radical});
            ++report_.strokeRows;
        }
        if (!radical.isEmpty() && !c.extraStrokes.isEmpty()) {
            writer.addRadicalCharacter(radical, c.extraStrokes, {han, shownReading(han)});
            ++report_.radicalCharacterRows;
        }
    }
    // The 214 radicals, in radical order, each with its own stroke count.
    QMap<int, char32_t> radicals;
    // Copied into a QMap so the radicals are written in ascending radical number.
    for (auto it = unihan_.radicals.cbegin(); it != unihan_.radicals.cend(); ++it)
        radicals.insert(it.key(), it.value());
    for (auto it = radicals.cbegin(); it != radicals.cend(); ++it) {
        const QString text = characterText(it.value());
        const UnihanCharacter c = unihan_.characters.value(it.value());
        // The radical's Vietnamese name; without one, what a character shows.
        const QString name = radicalNames_.value(it.key(), shownReading(text));
        writer.addRadical(c.totalStrokes, {text, name});
        ++report_.radicalRows;
    }
    // The report is already filled in even when finishing fails.
    if (!writer.finish()) {
        *error = writer.error();
        return false;
    }
    return true;
}

} // namespace tools
