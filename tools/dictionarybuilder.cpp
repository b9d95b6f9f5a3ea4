#include "tools/dictionarybuilder.h"

#include "store/dictionarywriter.h"

#include <QMap>

namespace tools {
namespace {

bool isPrivateUse(char32_t cp) {
    return (cp >= 0xE000 && cp <= 0xF8FF) || (cp >= 0xF0000 && cp <= 0xFFFFD) ||
           (cp >= 0x100000 && cp <= 0x10FFFD);
}

char32_t singleCodePoint(const QString& text) {
    const QList<uint> ucs4 = text.toUcs4();
    return ucs4.size() == 1 ? static_cast<char32_t>(ucs4.front()) : 0;
}

} // namespace

DictionaryBuilder::DictionaryBuilder(const UnihanData& unihan,
                                     std::function<QString(const QString&)> normalizeReading)
    : unihan_(unihan), normalize_(std::move(normalizeReading)) {}

bool DictionaryBuilder::addEntry(const QString& rawReading, const QString& character) {
    const QString reading = normalize_(rawReading.trimmed()).toLower();
    if (reading.isEmpty() || character.isEmpty())
        return false;
    if (pairs_.contains(reading + QLatin1Char('\t') + character)) {
        ++report_.duplicates;
        return false;
    }
    pairs_.insert(reading + QLatin1Char('\t') + character);
    const char32_t cp = singleCodePoint(character);
    const auto found = unihan_.characters.constFind(cp);
    entries_.push_back(
        {reading, character, found != unihan_.characters.cend() ? found->definition : QString()});
    if (!firstReadings_.contains(character))
        firstReadings_.insert(character, reading);
    return true;
}

void DictionaryBuilder::addUnihanReadings() {
    // Code point order, so that a build is the same every time.
    QList<char32_t> cps;
    for (auto it = unihan_.characters.cbegin(); it != unihan_.characters.cend(); ++it) {
        if (!it->vietnamese.isEmpty())
            cps.append(it.key());
    }
    std::sort(cps.begin(), cps.end());
    for (char32_t cp : cps) {
        for (const QString& reading : unihan_.characters.value(cp).vietnamese)
            addEntry(reading, characterText(cp));
    }
}

void DictionaryBuilder::addTableReading(const QString& reading, const QString& character) {
    const char32_t cp = singleCodePoint(character);
    if (cp && isPrivateUse(cp)) {
        ++report_.skippedPrivateUse;
        return;
    }
    if (!cp || !unihan_.characters.contains(cp)) {
        // Not one Han character that Unicode knows (an unassigned code point).
        ++report_.skippedUnknown;
        return;
    }
    {
        // A simplified form: its traditional variant is another character, and
        // Unihan gives it no Vietnamese reading of its own.
        const UnihanCharacter c = unihan_.characters.value(cp);
        if (c.vietnamese.isEmpty() && !c.traditional.isEmpty() &&
            !c.traditional.contains(character)) {
            ++report_.skippedSimplified;
            return;
        }
    }
    addEntry(reading, character);
}

QString DictionaryBuilder::firstReading(const QString& character) const {
    const char32_t cp = singleCodePoint(character);
    const UnihanCharacter c = unihan_.characters.value(cp);
    if (!c.vietnamese.isEmpty())
        return normalize_(c.vietnamese.front()).toLower();
    const QString reading = firstReadings_.value(character);
    return reading.isEmpty() && cp ? codePointText(cp) : reading;
}

bool DictionaryBuilder::write(const QString& path, const QByteArray& key, QString* error) {
    store::DictionaryWriter writer(path, key);
    report_.entries = static_cast<int>(entries_.size());

    QSet<QString> readings;
    QList<char32_t> characters;
    for (const store::DictEntry& entry : entries_) {
        writer.addEntry(entry);
        readings.insert(entry.viet);
    }
    for (auto it = firstReadings_.cbegin(); it != firstReadings_.cend(); ++it) {
        if (const char32_t cp = singleCodePoint(it.key()))
            characters.append(cp);
    }
    std::sort(characters.begin(), characters.end());
    report_.readings = static_cast<int>(readings.size());
    report_.characters = static_cast<int>(firstReadings_.size());

    for (char32_t cp : characters) {
        if (cp > 0xFFFF)
            ++report_.beyondBmp;
        const UnihanCharacter c = unihan_.characters.value(cp);
        const QString han = characterText(cp);
        const QString radical = unihan_.radicals.contains(c.radical)
                                    ? characterText(unihan_.radicals.value(c.radical))
                                    : QString();
        if (!c.totalStrokes.isEmpty()) {
            writer.addStrokeRow(c.totalStrokes, {han, firstReading(han), radical});
            ++report_.strokeRows;
        }
        if (!radical.isEmpty() && !c.extraStrokes.isEmpty()) {
            writer.addRadicalCharacter(radical, c.extraStrokes, {han, firstReading(han)});
            ++report_.radicalCharacterRows;
        }
    }
    // The 214 radicals, in radical order, each with its own stroke count.
    QMap<int, char32_t> radicals;
    for (auto it = unihan_.radicals.cbegin(); it != unihan_.radicals.cend(); ++it)
        radicals.insert(it.key(), it.value());
    for (auto it = radicals.cbegin(); it != radicals.cend(); ++it) {
        const QString text = characterText(it.value());
        const UnihanCharacter c = unihan_.characters.value(it.value());
        QString uni = c.vietnamese.isEmpty() ? codePointText(it.value())
                                             : normalize_(c.vietnamese.front()).toLower();
        writer.addRadical(c.totalStrokes, {text, uni});
        ++report_.radicalRows;
    }
    if (!writer.finish()) {
        *error = writer.error();
        return false;
    }
    return true;
}

} // namespace tools
