// ReadingsAbove: the reading set above each character of a text (ruby, as
// Nôm textbooks print it). The one place that choice is made: for now each
// character's first reading in the engine's order (the usual Sino-Vietnamese
// reading first, then by weight); a reader that weighs the words around each
// character takes its place here.
#pragma once

#include "lookup/lookupengine.h"

#include <QString>
#include <QStringList>

namespace lookup {

class ReadingsAbove {
public:
    // One entry per character (code point) of text: its reading, or empty
    // for a character the dictionary gives no reading (a space, a mark, a
    // paragraph break, a Latin letter).
    static QStringList of(const LookupEngine& engine, const QString& text);
};

} // namespace lookup
