/*
 * Turns a typed reading into an ordered list of spellings to try, and runs a store query over
 * those spellings until one of them yields rows.
 */
#include "lookup/readinglookup.h"

#include "spelling/vietspelling.h"

namespace lookup {
namespace {

using QueryFn = store::QueryStatus (store::DictionaryStore::*)(
    const QString&, const store::Visitor<store::DictEntry>&);

// Stops at the first spelling that visits any row or at a failed query, and returns the last
// status. When typed has no spellings (blank after trimming) the result is Skipped.
store::QueryStatus findFirstSpelling(store::DictionaryStore& store, QueryFn query,
                                     const QString& typed,
                                     const store::Visitor<store::DictEntry>& visit) {
    store::QueryStatus status = store::QueryStatus::Skipped;
    for (const QString& spelling : readingSpellings(typed)) {
        int rows = 0;
        status = (store.*query)(spelling, [&](const store::DictEntry& e) {
            ++rows;
            visit(e);
        });
        if (rows > 0 || status == store::QueryStatus::Failed)
            break;
    }
    return status;
}

} // namespace

// Builds the list in this order: the trimmed text, then its normalized spelling, then that in
// lower case, then the tone variants of the lower-case form. Repeats are dropped, so an already
// normalized lower-case entry appears once.
QStringList readingSpellings(const QString& typed) {
    const QString exact = typed.trimmed();
    if (exact.isEmpty())
        return {};
    QStringList spellings{exact};
    const QString normal = spelling::VietSpelling::normalize(exact);
    for (const QString& s : {normal, normal.toLower()}) {
        if (!spellings.contains(s))
            spellings.append(s);
    }
    for (const QString& s : spelling::VietSpelling::toneVariants(normal.toLower())) {
        if (!spellings.contains(s))
            spellings.append(s);
    }
    return spellings;
}

store::QueryStatus findEditorHanOfReading(store::DictionaryStore& store, const QString& typed,
                                          const store::Visitor<store::DictEntry>& visit) {
    return findFirstSpelling(store, &store::DictionaryStore::queryEditorHanOfReading, typed, visit);
}

} // namespace lookup
