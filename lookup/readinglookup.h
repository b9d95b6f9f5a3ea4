// Looks a reading up as people type it (the look-up engine, and the editor's
// list of a reading's characters). The text is tried as typed first (an
// exact match always wins); when it finds nothing, the same syllable is tried
// in the dictionary's spelling (NFC, one tone placement, lower case) and then
// in the other tone placement (hòa / hoà).
#pragma once

#include "store/dictionarystore.h"

#include <QStringList>

namespace lookup {

// The longest text looked up as a reading, in characters: a reading is a
// syllable or a short word. The reading boxes take no more, and the console
// look-up refuses a longer text.
inline constexpr int maxReadingLength = 64;

// The spellings to try, in order, without repeats.
QStringList readingSpellings(const QString& typed);

store::QueryStatus findEditorHanOfReading(store::DictionaryStore& store, const QString& typed,
                                          const store::Visitor<store::DictEntry>& visit);

} // namespace lookup
