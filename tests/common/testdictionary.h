// Small dictionaries made by tests through the store, in a temporary folder.
#pragma once

#include "store/dictionarystore.h"

#include <QTemporaryDir>
#include <vector>

struct TestStrokeRow {
    QString tnet, han, uni, bo;
};
struct TestRadicalRow {
    QString net, bo, uni;
};
struct TestRadicalCharRow {
    QString bo, them, han, uni;
};

struct TestWeight {
    QString viet, han;
    int weight = 0;
};
struct TestMark {
    QString viet, han, kind;
};
struct TestGloss {
    QString viet, han, gloss;
};

struct TestDictionaryContent {
    std::vector<store::DictEntry> entries;
    std::vector<TestStrokeRow> strokes;
    std::vector<TestRadicalRow> radicals;
    std::vector<TestRadicalCharRow> radicalCharacters;
    std::vector<TestWeight> weights = {};
    std::vector<TestMark> marks = {};
    std::vector<TestGloss> glosses = {};
};

class TestDictionary {
public:
    // Writes the content to <temp>/zor.dat with the default password.
    explicit TestDictionary(const TestDictionaryContent& content = {});

    bool ok() const { return ok_; }
    QString path() const;
    QString dir() const { return dir_.path(); }
    static QByteArray password();
    // Whether the dictionary file at path opens with password.
    static bool opensWith(const QString& path, const QByteArray& password);
    // Gives the dictionary file at path a new password; false when it does
    // not open with from or the change fails.
    static bool changePassword(const QString& path, const QByteArray& from, const QByteArray& to);

    // count entries read "reading" for characters starting at U+4E00.
    static std::vector<store::DictEntry> numberedEntries(const QString& reading, int count);

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

// SHA-256 of a file's bytes: shows that a file was not written.
QByteArray fileHash(const QString& path);

// The dictionary files' page size (SQLCipher 3).
inline constexpr qint64 dictionaryPageSize = 1024;
// Flips bytes in the middle of one page of a dictionary file (numbered from
// 1; 0 or less counts back from the last, 0 being the last), as a failing disk
// would: the page no longer decrypts. False when the file has no such page.
bool damagePage(const QString& path, qint64 page);
// How many pages a dictionary file has.
qint64 pageCount(const QString& path);
