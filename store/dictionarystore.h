// The narrow interface through which the program reads and changes the
// dictionary, so that every piece of logic can run without the real file.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace store {

// One row of `dict`: a reading of a character and its meaning.
struct DictEntry {
    QString viet;
    QString han;
    QString nghia;
};
// An entry with what the dictionary knows of its commonness: the look-up
// index reads them all at once.
struct RankedEntry {
    QString viet;
    QString han;
    QString nghia;
    int weight = 0; // higher is more common; 0 when the dictionary gives none
    QString kind;   // "sv" (Sino-Vietnamese), "nom", or empty when not known
    // The Vietnamese gloss written for the reading and character, given with
    // the pair's first entry only (the bundled one; an entry the user added
    // for the same pair later keeps its own meaning alone); empty when none.
    QString gloss;
};
// Which build of the data a dictionary holds, and how many changes were made
// to what the look-up reads since: an index compiled from a file with the
// same stamp fits it.
struct ContentStamp {
    QString token; // empty: the file has no stamp
    qint64 changes = 0;
};
// One row of `tong_net`: a character with its total stroke count.
struct StrokeEntry {
    QString han;
    QString uni;
    QString bo;
};
// One row of `bo_thu` (a radical) or of `bo_han` (a character of a radical):
// the text shown on a slot and the small text under it.
struct LabelledEntry {
    QString text;
    QString uni;
};

enum class QueryStatus {
    Done,    // ran to its end; every row was handed over (there may have been none)
    Skipped, // the value was empty, so nothing was asked
    Failed,  // no dictionary, a rejected statement or an unreadable row; rows
             // handed over before the failure stay handed over
};

// How often the user chose a character for a reading.
struct Pick {
    QString viet;
    QString han;
    int count = 0;   // 0 or less: forgotten
    qint64 last = 0; // when han was last picked for viet (seconds since 1970); 0: not known

    // Counts stop here: one more pick, or a larger imported count, changes
    // nothing, and no sum of counts can overflow.
    static constexpr int maxCount = 1'000'000;
    // count + 1, saturated.
    static int oneMore(int count) { return count >= maxCount ? maxCount : count + 1; }
};

// The readings and characters of the user's own entries (the bundled data
// had no entry of that reading and character) and of the bundled entries the
// user deleted. No meanings.
struct UserPairs {
    std::vector<std::pair<QString, QString>> own;
    std::vector<std::pair<QString, QString>> deleted;
};

// Why a dictionary could not be opened, for callers that act on the reason
// (the tools' exit codes).
enum class OpenProblem {
    None,
    Missing,  // no such file, a dangling or looping link, or not reachable
    InUse,    // another process (the program) holds the file
    Unusable, // damaged, not a dictionary, or the password is wrong
};

struct OpenResult {
    bool ok = false;
    QString message; // what the user is shown: "unexpected error"
    QString detail;  // why, in words a user understands
    OpenProblem problem = OpenProblem::None;
};

struct StatementResult {
    bool ok = false;
    int changedRows = 0;
    QString detail;     // why it failed, in words a user understands
    bool inUse = false; // it failed because another process holds the file
};

template <typename Row> using Visitor = std::function<void(const Row&)>;

class DictionaryStore {
public:
    virtual ~DictionaryStore() = default;

    // Opens the dictionary, or confirms the connection already held.
    virtual OpenResult openDictionary() = 0;

    // Values marked "trimmed" lose their leading and trailing blanks first.
    virtual QueryStatus queryByTotalStrokes(const QString& count /* trimmed */,
                                            const Visitor<StrokeEntry>& visit) = 0;
    virtual QueryStatus queryRadicalsByStrokes(const QString& count /* trimmed */,
                                               const Visitor<LabelledEntry>& visit) = 0;
    // Skipped when the radical is empty.
    virtual QueryStatus queryByRadicalAndExtraStrokes(const QString& radical, const QString& extra,
                                                      const Visitor<LabelledEntry>& visit) = 0;
    // The characters of a reading, for the editor (only `han` is filled).
    virtual QueryStatus queryEditorHanOfReading(const QString& syllable,
                                                const Visitor<DictEntry>& visit) = 0;

    // Every entry in the order they were added, with its weight and mark
    // (weight 0 and no mark in a dictionary that has none).
    virtual QueryStatus queryRankedEntries(const Visitor<RankedEntry>& visit) = 0;

    // The dictionary's content stamp; Skipped (an empty token) when it has none.
    virtual QueryStatus queryContentStamp(ContentStamp& stamp) {
        stamp = {};
        return QueryStatus::Skipped;
    }

    // Which entries are the user's and which bundled ones were deleted;
    // Skipped for a file that keeps no such record.
    virtual QueryStatus queryUserPairs(UserPairs& pairs) {
        pairs = {};
        return QueryStatus::Skipped;
    }

    // The user's choices, kept in the dictionary file with the rest of what
    // the user made.
    virtual QueryStatus queryPicks(const Visitor<Pick>& visit) = 0;
    // Stores each pick's count (a count of 0 or less forgets it) and, when
    // given, when it was picked last, all in one transaction.
    virtual StatementResult savePicks(const std::vector<Pick>& picks) = 0;
    virtual StatementResult forgetAllPicks() = 0;

    // Values are stored and matched exactly as given, blanks included.
    virtual StatementResult insertEntry(const DictEntry& entry) = 0;
    virtual StatementResult deleteEntry(const QString& reading, const QString& character) = 0;

    // Whether the dictionary is opened with this password (a store without
    // one: whether none is given).
    virtual bool opensWith(const QByteArray& password) const { return password.isEmpty(); }

    // Gives the open dictionary a new password: on success only the new one
    // opens the file; on failure the file keeps the old one. A store without
    // a password refuses.
    virtual StatementResult changePassword(const QByteArray& newPassword) {
        Q_UNUSED(newPassword);
        return {false, 0, QStringLiteral("This dictionary has no password to change.")};
    }
};

} // namespace store
