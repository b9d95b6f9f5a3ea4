// Creates a dictionary file and fills its four tables in one transaction:
// used by the dictionary tool and by tests that need a small dictionary.
#pragma once

#include "store/dictionarystore.h"
#include "store/sqlite.h"

#include <QByteArray>
#include <QString>

namespace store {

class DictionaryWriter {
public:
    // Creates a new, empty dictionary at path (which must not exist yet).
    // On failure error() says why and every later call does nothing.
    DictionaryWriter(const QString& path, const QByteArray& key);
    ~DictionaryWriter();
    DictionaryWriter(const DictionaryWriter&) = delete;
    DictionaryWriter& operator=(const DictionaryWriter&) = delete;

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    void addEntry(const DictEntry& entry);
    // How common a reading of a character is (higher first), and its kind:
    // "sv" (Sino-Vietnamese) or "nom".
    void addWeight(const QString& reading, const QString& character, int weight);
    void addMark(const QString& reading, const QString& character, const QString& kind);
    // A Vietnamese gloss of the character for the reading (table `glosses`).
    void addGloss(const QString& reading, const QString& character, const QString& gloss);
    void addStrokeRow(const QString& totalStrokes, const StrokeEntry& row);
    void addRadical(const QString& strokes, const LabelledEntry& radical);
    void addRadicalCharacter(const QString& radical, const QString& extraStrokes,
                             const LabelledEntry& character);

    // Builds the indexes, gives the file a new content token (see
    // DictionaryStore::queryContentStamp) and commits; false (with error())
    // when anything failed.
    bool finish();

private:
    void insert(Statement& stmt, std::initializer_list<QString> values);
    void fail(const QString& what);
    void releaseStatements();

    SqliteHandle db_;
    Statement entry_, stroke_, radical_, radicalChar_, weight_, mark_, gloss_;
    QString error_;
    bool finished_ = false;
};

} // namespace store
