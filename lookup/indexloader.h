// IndexLoader: the compiled index for an open dictionary. The index built
// with the bundled dictionary is read from its file when it was compiled from
// that very content (the dictionary's content stamp says so); any other
// dictionary (the user's copy after a change, a test's, one named by
// PELINART_DICTIONARY) has one compiled in memory from its own entries.
#pragma once

#include "lookup/compiledindex.h"
#include "store/dictionarystore.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace lookup {

class IndexLoader {
public:
    // The file name of the compiled index, beside the bundled dictionary.
    static QString fileName() { return QStringLiteral("pelinart-index.dat"); }
    // Where a program in programDir finds the index built with its bundled
    // dictionary: beside the program (a build tree), then in
    // <programDir>/../share/pelinart.
    static QStringList installedFiles(const QString& programDir);

    struct Loaded {
        std::shared_ptr<const CompiledIndex> index; // null when the dictionary could not be read
        store::QueryStatus status = store::QueryStatus::Failed;
        QString file; // the file it was read from; empty when compiled here
    };
    // The first of files whose stamp matches the dictionary's, else the
    // index compiled from the dictionary.
    static Loaded load(store::DictionaryStore& store, const QStringList& files,
                       CompiledIndex::Content content = CompiledIndex::Content::Full);
    // Compiles an index from the dictionary's entries.
    static Loaded compile(store::DictionaryStore& store, CompiledIndex::Content content);
    // The bytes of such an index, to be written to a file; empty on failure.
    static std::string compileBytes(store::DictionaryStore& store, CompiledIndex::Content content);
};

} // namespace lookup
