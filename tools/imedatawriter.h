// ImeDataWriter: makes the input method's read-only data file (readings and
// their characters, in the order offered) from a dictionary. The input method
// never opens the dictionary itself: the program holds it for itself alone.
// The file format is described in ime/imedata.h, which reads it.
#pragma once

#include "lookup/rankedindex.h"
#include "store/dictionarydb.h"

#include <QString>
#include <QStringList>
#include <map>

namespace tools {

class ImeDataWriter {
public:
    // The characters of one reading in the order the input method offers
    // them, each once: the order of a freshly installed dictionary, most
    // likely first. The one place that order is decided. A reading typed
    // without its marks ("nguoi") gets the characters of every syllable it
    // could be.
    static QStringList orderedCharacters(lookup::RankedIndex& index, const QString& reading);

    // Every reading of the dictionary with its characters. False, with the
    // reason in error, when the dictionary cannot be read.
    bool collect(store::DictionaryDb& db, QString* error);
    // Adds one reading directly (tests).
    void add(const QString& reading, const QStringList& characters);
    // The file's bytes.
    QByteArray contents() const;
    // Writes beside path and renames, so a failure never leaves half a file.
    bool write(const QString& path, QString* error) const;

    int readingCount() const { return static_cast<int>(table_.size()); }
    int characterCount() const;

private:
    // Keyed by UTF-8 bytes: the order the reader's binary search expects.
    std::map<QByteArray, QStringList> table_;
};

} // namespace tools
