// The one connection to the encrypted dictionary file and the queries on it.
#pragma once

#include "store/dictionarystore.h"
#include "store/sqlite.h"

#include <QByteArray>
#include <array>
#include <sys/types.h>
#include <vector>

namespace store {

class DictionaryDb final : public DictionaryStore {
public:
    DictionaryDb(QString path, QByteArray key);
    ~DictionaryDb() override;
    DictionaryDb(const DictionaryDb&) = delete;
    DictionaryDb& operator=(const DictionaryDb&) = delete;

    const QString& path() const { return path_; }
    bool isOpen() const { return db_ != nullptr; }
    // Drops the connection (and with it the lock on the file).
    void close();

    OpenResult openDictionary() override;

    QueryStatus queryByTotalStrokes(const QString& count,
                                    const Visitor<StrokeEntry>& visit) override;
    QueryStatus queryRadicalsByStrokes(const QString& count,
                                       const Visitor<LabelledEntry>& visit) override;
    QueryStatus queryByRadicalAndExtraStrokes(const QString& radical, const QString& extra,
                                              const Visitor<LabelledEntry>& visit) override;
    QueryStatus queryReadingsOfHan(const QString& character,
                                   const Visitor<DictEntry>& visit) override;
    QueryStatus queryHanOfReading(const QString& syllable,
                                  const Visitor<DictEntry>& visit) override;
    QueryStatus queryEditorHanOfReading(const QString& syllable,
                                        const Visitor<DictEntry>& visit) override;
    QueryStatus queryRankedEntries(const Visitor<RankedEntry>& visit) override;

    QueryStatus queryPicks(const Visitor<Pick>& visit) override;
    StatementResult savePicks(const std::vector<Pick>& picks) override;
    StatementResult forgetAllPicks() override;

    StatementResult insertEntry(const DictEntry& entry) override;
    StatementResult deleteEntry(const QString& reading, const QString& character) override;

    // Adds entries in one transaction, leaving out those already present with
    // the same reading, character and meaning: all or nothing. The entries
    // present are read once, so the work grows with the dictionary plus the
    // entries given, whatever characters they share. steps, when given,
    // receives the database's own count of the steps it took.
    StatementResult insertEntries(const std::vector<DictEntry>& entries, qint64* steps = nullptr);
    // Every row of `dict`, in the order they were added.
    QueryStatus forEachEntry(const Visitor<DictEntry>& visit);

    // Words a user understands for an SQLite result code.
    static QString describe(int code);
    // Words a user understands for why a file cannot be reached (an errno
    // value from stat or open).
    static QString describeUnreachable(const QString& path, int error);

private:
    enum StatementId {
        ByTotalStrokes,
        RadicalsByStrokes,
        ByRadicalAndExtraStrokes,
        ReadingsOfHan,
        HanOfReading,
        EditorHanOfReading,
        InsertEntry,
        DeleteEntry,
        StatementCount
    };
    Statement* statement(StatementId id);
    template <typename Row, typename Fill>
    QueryStatus runQuery(StatementId id, std::initializer_list<QString> values, Fill fill,
                         const Visitor<Row>& visit);
    StatementResult runChange(StatementId id, std::initializer_list<QString> values);

    QString path_;
    QByteArray key_;
    SqliteHandle db_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::array<Statement, StatementCount> statements_;
};

} // namespace store
