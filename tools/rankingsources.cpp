#include "tools/rankingsources.h"

#include <QFile>
#include <cmath>

namespace tools {
namespace {

// The tab-separated lines of a UTF-8 file, '#' comment lines and blank lines
// left out; false with error set when the file cannot be read.
bool readColumns(const QString& path, int columns,
                 const std::function<void(const QStringList&)>& line, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = text.split(QLatin1Char('\t'));
        if (parts.size() < columns) {
            *error = QStringLiteral("%1:%2: expected %3 tab-separated columns")
                         .arg(path)
                         .arg(number)
                         .arg(columns);
            return false;
        }
        line(parts);
    }
    return true;
}

bool readCount(const QString& text, int* count) {
    bool ok = false;
    *count = text.toInt(&ok);
    return ok && *count > 0;
}

} // namespace

RankingSources::RankingSources(std::function<QString(const QString&)> normalizeReading)
    : normalize_(std::move(normalizeReading)) {}

QString RankingSources::spell(const QString& reading) const {
    return normalize_(reading.trimmed()).toLower();
}

bool RankingSources::loadUsage(const QString& path, QString* error) {
    bool counted = true;
    const bool read = readColumns(
        path, 3,
        [&](const QStringList& p) {
            int count = 0;
            if (!readCount(p[2], &count)) {
                counted = false;
                return;
            }
            // Both tone placements of one syllable add up to one reading.
            usage_[spell(p[0])][p[1].trimmed()] += count;
        },
        error);
    if (read && !counted)
        *error = QStringLiteral("%1: a count is not a positive number").arg(path);
    return read && counted;
}

bool RankingSources::loadWords(const QString& path, QString* error) {
    QHash<QString, int> counts; // pairKey -> count
    std::vector<QString> order;
    const bool read = readColumns(
        path, 3,
        [&](const QStringList& p) {
            int count = 0;
            if (!readCount(p[2], &count))
                return;
            const QString key = pairKey(spell(p[0]), p[1].trimmed());
            if (!counts.contains(key))
                order.push_back(key);
            counts[key] += count;
        },
        error);
    if (!read)
        return false;
    // A unit seen once is as likely a phrase as a word.
    for (const QString& key : order) {
        const int count = counts.value(key);
        if (count >= 2)
            words_.push_back(
                {key.section(QLatin1Char('\t'), 0, 0), key.section(QLatin1Char('\t'), 1), count});
    }
    return true;
}

bool RankingSources::loadPreferred(const QString& path, QString* error) {
    return readColumns(
        path, 2, [&](const QStringList& p) { preferred_.insert(spell(p[0]), p[1].trimmed()); },
        error);
}

bool RankingSources::loadEssay(const QString& path, QString* error) {
    return readColumns(
        path, 2,
        [&](const QStringList& p) {
            if (p[0].toUcs4().size() != 1)
                return;
            essay_[p[0]] += p[1].toLongLong();
        },
        error);
}

void RankingSources::noteTableRank(Table table, const QString& reading, const QString& character,
                                   int rank) {
    QHash<QString, int>& ranks = table == Table::Nom ? nomRanks_ : hanRanks_;
    const QString key = pairKey(spell(reading), character);
    // A character listed twice under one key keeps its first place.
    if (!ranks.contains(key))
        ranks.insert(key, rank);
}

PairSignals RankingSources::signalsOf(const QString& reading, const QString& character,
                                      const UnihanCharacter* unihan) const {
    PairSignals s;
    const QString key = pairKey(reading, character);
    s.usage = usage_.value(reading).value(character);
    s.nomRank = nomRanks_.value(key, -1);
    s.hanRank = hanRanks_.value(key, -1);
    s.essay = essay_.value(character);
    s.preferred = preferred_.value(reading) == character;
    s.beyondBmp = !character.isEmpty() && character.front().isHighSurrogate();
    if (unihan) {
        s.frequency = unihan->frequency;
        for (qsizetype i = 0; i < unihan->vietnamese.size(); ++i) {
            if (spell(unihan->vietnamese[i]) == reading) {
                s.unihanIndex = static_cast<int>(i);
                break;
            }
        }
    }
    return s;
}

int RankingSources::weight(const PairSignals& s) {
    // Coefficients chosen by measuring (data/ranking/README.md): the share of
    // held-out usage with the character on slot 1, and the same on a list of
    // common syllables from other sources. Running text counts most; the Nôm
    // table's order next; the Han table's order adds almost nothing once
    // Unihan's first reading is known; the Chinese corpus is a tie-breaker.
    double score = 80.0 * std::log1p(s.usage);
    if (s.nomRank >= 0)
        score += 25.0 / (1 + s.nomRank);
    if (s.hanRank >= 0)
        score += 2.0 / (1 + s.hanRank);
    if (s.unihanIndex == 0)
        score += 30.0;
    else if (s.unihanIndex > 0)
        score += 5.0;
    if (s.frequency > 0)
        score += 1.0 * (6 - s.frequency);
    score += 0.5 * std::log1p(static_cast<double>(s.essay));
    // Our own table decides where the sources disagree.
    if (s.preferred)
        score += 1000.0;
    return static_cast<int>(std::lround(score * 100.0));
}

QString RankingSources::kind(const PairSignals& s) {
    // The Han table lists Sino-Vietnamese readings, the Nôm table Vietnamese
    // words: asked in that order, a character both list for the reading (南
    // nam) is read in Sino-Vietnamese. Unihan's kVietnamese mixes the two (媄
    // mĩ and mẹ, 渃 nhược and nước), so it decides only where neither table
    // lists the pair: a character beyond the BMP is a character made for Nôm
    // (𠊛 người), one in it a Han character read in Sino-Vietnamese.
    if (s.hanRank >= 0)
        return QStringLiteral("sv");
    if (s.nomRank >= 0)
        return QStringLiteral("nom");
    if (s.unihanIndex >= 0)
        return s.beyondBmp ? QStringLiteral("nom") : QStringLiteral("sv");
    return {};
}

} // namespace tools
