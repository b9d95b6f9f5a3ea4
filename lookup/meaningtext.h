// MeaningText: what a candidate's meaning reads to the user. The dictionary's
// meanings are English (Unihan's definitions) or the user's own; the
// Vietnamese glosses written for the characters people write are shown to a
// reader of Vietnamese, ahead of the English one.
#pragma once

#include "lookup/compiledindex.h"

#include <QString>

namespace lookup {

class MeaningText {
public:
    enum class Language { English, Vietnamese };

    // For a meanings box or a tooltip: in Vietnamese the gloss, then the
    // English meaning on the next line; in English the meaning alone.
    static QString detail(const CompiledIndex::Entry& entry, Language language);
    // For one column of a listing: in Vietnamese the gloss, or the meaning
    // where the entry has no gloss; in English the meaning.
    static QString column(const CompiledIndex::Entry& entry, Language language);
};

} // namespace lookup
