#include "lookup/meaningtext.h"

#include "lookup/lookupengine.h"

namespace lookup {

QString MeaningText::detail(const CompiledIndex::Entry& entry, Language language) {
    if (language == Language::English || entry.gloss.empty())
        return qText(entry.meaning);
    if (entry.meaning.empty())
        return qText(entry.gloss);
    return qText(entry.gloss) + QLatin1Char('\n') + qText(entry.meaning);
}

QString MeaningText::column(const CompiledIndex::Entry& entry, Language language) {
    return qText(language == Language::Vietnamese && !entry.gloss.empty() ? entry.gloss
                                                                          : entry.meaning);
}

} // namespace lookup
