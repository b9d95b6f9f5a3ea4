/*
 * Builds a table from each dictionary reading to its Han characters in ranked order, then writes
 * it as a little-endian binary file. collect loads a RankedIndex, gathers every nonblank reading
 * and its folded form, and passes each reading that finds characters to add, which merges them
 * into table_. contents lays out a header, reading records, candidate records and one shared text
 * block, and write saves that through OutputFile.
 */
#include "tools/imedatawriter.h"

#include "store/outputfile.h"

#include <QFile>
#include <QSet>
#include <QtEndian>

namespace tools {
namespace {

// Stores the value as four little-endian bytes on any host, so every number in the file has the
// same layout.
void appendWord(QByteArray& out, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

} // namespace

QStringList ImeDataWriter::orderedCharacters(lookup::RankedIndex& index, const QString& reading) {
    // Ranked order makes findHan return the best candidates first, and the list keeps that order.
    index.setOrder(lookup::CandidateOrder::Ranked);
    QStringList characters;
    for (const lookup::RankedCandidate& c : index.findHan(reading)) {
        // Keeps only the first, highest-ranked occurrence of each character.
        if (!c.han.isEmpty() && !characters.contains(c.han))
            characters.append(c.han);
    }
    return characters;
}

bool ImeDataWriter::collect(store::DictionaryDb& db, QString* error) {
    lookup::RankedIndex index;
    if (index.load(db) != store::QueryStatus::Done) {
        *error = QStringLiteral("cannot read the dictionary's entries");
        return false;
    }
    QSet<QString> readings;
    const store::QueryStatus listed = db.forEachEntry([&](const store::DictEntry& entry) {
        if (!entry.viet.trimmed().isEmpty()) {
            readings.insert(entry.viet);
            // The folded form is added too, so either spelling finds characters; the set drops
            // repeats.
            readings.insert(lookup::foldReading(entry.viet));
        }
    });
    if (listed != store::QueryStatus::Done) {
        *error = QStringLiteral("cannot read the dictionary's entries");
        return false;
    }
    for (const QString& reading : readings) {
        const QStringList characters = orderedCharacters(index, reading);
        if (!characters.isEmpty())
            add(reading, characters);
    }
    return true;
}

void ImeDataWriter::add(const QString& reading, const QStringList& characters) {
    QStringList& row = table_[reading.toUtf8()];
    for (const QString& c : characters) {
        if (!row.contains(c))
            row.append(c);
    }
}

int ImeDataWriter::characterCount() const {
    int count = 0;
    for (const auto& [reading, characters] : table_)
        count += characters.size();
    return count;
}

QByteArray ImeDataWriter::contents() const {
    QByteArray text;
    QByteArray readings;
    QByteArray candidates;
    quint32 candidateIndex = 0;
    // Each reading record holds four words: text offset, text length, first candidate index and
    // candidate count. Readings with 3 and then 2 characters get first indices 0 and 3.
    for (const auto& [reading, characters] : table_) {
        appendWord(readings, quint32(text.size()));
        appendWord(readings, quint32(reading.size()));
        text.append(reading);
        appendWord(readings, candidateIndex);
        appendWord(readings, quint32(characters.size()));
        for (const QString& c : characters) {
            const QByteArray bytes = c.toUtf8();
            appendWord(candidates, quint32(text.size()));
            appendWord(candidates, quint32(bytes.size()));
            text.append(bytes);
            ++candidateIndex;
        }
    }
    // The header is the 8-byte tag, then the reading count, candidate count and text size; offsets
    // in the records count from the start of the text block.
    QByteArray file("PLNIME01", 8);
    appendWord(file, quint32(table_.size()));
    appendWord(file, candidateIndex);
    appendWord(file, quint32(text.size()));
    file += readings;
    file += candidates;
    file += text;
    return file;
}

bool ImeDataWriter::write(const QString& path, QString* error) const {
    store::OutputFile out(path, {}, store::OutputFile::Streams::WriteThrough);
    if (!out.open() || !out.write(contents()) || !out.commit()) {
        *error = out.error();
        return false;
    }
    return true;
}

} // namespace tools
