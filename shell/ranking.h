// The order the look-up windows list characters in: the dictionary's ranked
// index, with what the user chose before on top. Loaded once the dictionary
// is open; the user's choices are written to the dictionary file a moment
// after each one (never while a key is handled) and when the program ends.
#pragma once

#include "lookup/rankedindex.h"
#include "store/dictionarystore.h"

#include <QHash>
#include <QObject>
#include <QTimer>

class Options;

class Ranking : public QObject {
    Q_OBJECT

public:
    // How long after a choice it is written to the file.
    static constexpr int saveDelayMs = 1500;

    Ranking(store::DictionaryStore& store, const Options& options, QObject* parent = nullptr);
    ~Ranking() override;

    // The index with the user's choices applied (when learning is on); null
    // when the dictionary could not be read. Loads on first use.
    lookup::RankedIndex* index();
    // Whether index() has been read (or has failed to): it then costs nothing.
    bool ready() const { return loaded_ || failed_; }

    // The user sent han for reading: it moves ahead for that reading. Nothing
    // is kept while learning is off or the order is by character code.
    void picked(const QString& reading, const QString& han);
    // Undoes the choices of han for reading.
    void dontPutFirst(const QString& reading, const QString& han);
    // Forgets every choice, in the file too. False (with why) on failure.
    store::StatementResult forgetAll();
    // The entries of the dictionary changed (the editor): read them again.
    void dictionaryChanged();
    // Writes the choices not yet in the file; true when nothing is left unwritten.
    bool flush();

private:
    bool learning() const;
    void applyPicks();
    void remember(const QString& reading, const QString& han, int count);

    store::DictionaryStore& store_;
    const Options& options_;
    lookup::RankedIndex index_;
    bool loaded_ = false;
    bool failed_ = false;
    bool appliedLearns_ = true; // the learning option the index was last made with
    // Every choice the file holds, and those to be written.
    QHash<QString, QHash<QString, int>> picks_;
    std::vector<store::Pick> unsaved_;
    QTimer saveTimer_;
};
