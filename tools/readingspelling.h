// How the dictionary tool spells readings, and how it merges word tables.
#pragma once

#include "tools/dictionarybuilder.h"

#include <QStringList>
#include <QTextStream>
#include <functional>

namespace tools {

// Brings a reading to the dictionary's spelling (NFC, one tone placement).
std::function<QString(const QString&)> readingSpelling();

// Reads each word table (.mim) and adds its readings and the order of each
// key's characters (a table whose name holds "nom" is a Nôm table); malformed lines are
// reported to log with their line numbers and skipped. False when a table
// cannot be read at all.
bool addWordTables(DictionaryBuilder& builder, const QStringList& files, QTextStream& log);

} // namespace tools
