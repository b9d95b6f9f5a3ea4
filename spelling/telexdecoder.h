// Turns the Telex keys of the word tables (ngwowif, ddaauf) into the
// Vietnamese syllables they spell (người, đầu).
#pragma once

#include <QString>

namespace spelling {

class TelexDecoder {
public:
    // The syllable the key spells, NFC with the dictionary's tone placement
    // and the key's letter case; empty when the key does not spell one
    // complete Vietnamese syllable ("hihi", "sao!", "kien", "batf").
    // The keys are typed as in the reading box, so the word tables and the
    // box share one set of rules: w alone is ư, uow and uwow are ươ, a key
    // typed twice undoes its mark (cooong is coong).
    static QString decode(const QString& key);
};

} // namespace spelling
