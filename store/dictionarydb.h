// The one connection to the encrypted dictionary file and the queries on it.
#pragma once

#include "store/dictionarystore.h"
#include "store/sqlite.h"

#include <QByteArray>
#include <QStringList>
#include <array>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace store {

// How a connection shares the file with other processes.
enum class Sharing {
    Exclusive, // the program: while it runs, others may read the file but none may write it
    ReadOnly,  // a tool that only reads: read-only, normal locking, other readers welcome
    Writer,    // a tool that changes the file: normal locking, waits briefly for another's lock
};

// What SQLite's own check of every page found.
struct IntegrityResult {
    enum class Verdict {
        Sound,
        Damaged,
        NotChecked, // not open, or held by another process
    } verdict = Verdict::NotChecked;
    QStringList problems; // SQLite's words for what it found
    QString detail;       // why the check could not run, in words a user understands
};

// What a salvaging read of one table could and could not read.
struct SalvageReport {
    qint64 rowsRead = 0;
    // Runs of row numbers (first, last) that lie in damaged parts of the file;
    // last is -1 when everything from first on was lost.
    std::vector<std::pair<qint64, qint64>> skipped;
    bool tableLost = false; // the table itself could not be reached
    bool complete() const { return skipped.empty() && !tableLost; }
};

class DictionaryDb final : public DictionaryStore {
public:
    DictionaryDb(QString path, QByteArray key, Sharing sharing = Sharing::Exclusive);
    ~DictionaryDb() override;
    DictionaryDb(const DictionaryDb&) = delete;
    DictionaryDb& operator=(const DictionaryDb&) = delete;

    const QString& path() const { return path_; }
    bool isOpen() const { return db_ != nullptr; }
    // Drops the connection (and with it the lock on the file).
    void close();

    OpenResult openDictionary() override;
    // What the last open did on its way that the user should hear of (an
    // interrupted change undone); empty when nothing.
    const QString& openNotice() const { return notice_; }

    QueryStatus queryByTotalStrokes(const QString& count,
                                    const Visitor<StrokeEntry>& visit) override;
    QueryStatus queryRadicalsByStrokes(const QString& count,
                                       const Visitor<LabelledEntry>& visit) override;
    QueryStatus queryByRadicalAndExtraStrokes(const QString& radical, const QString& extra,
                                              const Visitor<LabelledEntry>& visit) override;
    // The rows of a character, by reading, and of a reading, by character,
    // straight from the file (the look-up itself goes through the compiled
    // index; these are for checking it). Skipped when the trimmed text is empty.
    QueryStatus queryReadingsOfHan(const QString& character, const Visitor<DictEntry>& visit);
    QueryStatus queryHanOfReading(const QString& syllable, const Visitor<DictEntry>& visit);
    QueryStatus queryEditorHanOfReading(const QString& syllable,
                                        const Visitor<DictEntry>& visit) override;
    QueryStatus queryRankedEntries(const Visitor<RankedEntry>& visit) override;

    QueryStatus queryContentStamp(ContentStamp& stamp) override;
    QueryStatus queryUserPairs(UserPairs& pairs) override;
    QueryStatus queryPicks(const Visitor<Pick>& visit) override;
    StatementResult savePicks(const std::vector<Pick>& picks) override;
    StatementResult forgetAllPicks() override;

    StatementResult insertEntry(const DictEntry& entry) override;
    StatementResult deleteEntry(const QString& reading, const QString& character) override;

    // Re-encrypts the whole file with the new password (opening it first when
    // needed), in one transaction, and checks that it reads back. A password
    // PasswordText refuses is refused; the password kept is its composed form
    // (PasswordText::composed), which is what a keyring should keep.
    StatementResult changePassword(const QByteArray& newPassword) override;
    bool opensWith(const QByteArray& password) const override { return password == key_; }

    // Adds entries in one transaction, leaving out those already present with
    // the same reading, character and meaning: all or nothing. The entries
    // present are read once, so the work grows with the dictionary plus the
    // entries given, whatever characters they share. steps, when given,
    // receives the database's own count of the steps it took.
    StatementResult insertEntries(const std::vector<DictEntry>& entries, qint64* steps = nullptr);
    // Every row of `dict`, in the order they were added.
    QueryStatus forEachEntry(const Visitor<DictEntry>& visit);

    // SQLite's check of the file: Full reads every page and index
    // (integrity_check), Quick every page without comparing the indexes
    // (quick_check). The first ten problems are listed.
    enum class CheckDepth { Quick, Full };
    IntegrityResult checkIntegrity(CheckDepth depth);

    // The rows of `dict` (in the order added) and the learned choices that
    // can still be read from a damaged file: a part that cannot be read is
    // stepped over and reported, and reading goes on after it.
    SalvageReport salvageEntries(const Visitor<DictEntry>& visit);
    SalvageReport salvagePicks(const Visitor<Pick>& visit);

    // True when another process (the running program) holds the file at
    // path, after waiting a moment as a writer does; false too when it is no
    // dictionary of this key, or not there.
    static bool isHeldElsewhere(const QString& path, const QByteArray& key);

    // Words a user understands for an SQLite result code.
    static QString describe(int code);
    // Words for a file held by another process: the program, or which other.
    static QString describeBusy(const QString& path);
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
    SalvageReport salvage(const char* sql, const std::function<bool(const Statement&)>& take);
    SqliteHandle connect(const QByteArray& nativePath, const QByteArray& key, int access, int& code,
                         bool& notDictionary) const;
    // After a change by the program: its write lock becomes a shared lock again.
    void keepShared();
    // Plays back the journal a killed writer left; empty on success, else why not.
    QString rollBackInterruptedChange(const QByteArray& nativePath) const;

    QString path_;
    QByteArray key_;
    Sharing sharing_;
    QString notice_;
    SqliteHandle db_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::array<Statement, StatementCount> statements_;
};

} // namespace store
