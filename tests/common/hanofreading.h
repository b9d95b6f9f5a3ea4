// The characters a dictionary holds for a typed reading, one per row in
// character code order, as the look-up engine finds them in an index
// compiled from the dictionary as it is now.
#pragma once

#include "lookup/indexloader.h"
#include "lookup/lookupengine.h"

#include <QStringList>

inline QStringList hanOfReading(store::DictionaryStore& store, const QString& typed) {
    lookup::LookupEngine engine(
        lookup::IndexLoader::compile(store, lookup::CompiledIndex::Content::Full).index);
    engine.setOrder(lookup::CandidateOrder::ByCode);
    QStringList found;
    const lookup::LookupEngine::Answer answer = engine.findHan(typed);
    for (std::size_t i = 0; i < answer.size(); ++i)
        found << lookup::qText(answer.at(i).han);
    return found;
}
