// The look-up the windows use: the one engine over the dictionary's compiled
// index, in the order the options ask for, with what the user chose before on
// top. Loaded once the dictionary is open; the user's choices are written to
// the dictionary file a moment after each one (never while a key is handled)
// and when the program ends.
//
// What the user taught the program is shared with the input method (see
// lookup::ProgramShare): after each change to the dictionary the program's
// snapshot is written to the shared folder, and the input method's picks are
// read back from there whenever its file changes (a watch on the folder,
// nothing polled), counted beside the program's own.
#pragma once

#include "lookup/contextmodel.h"
#include "lookup/lookupengine.h"
#include "lookup/sharedfolder.h"
#include "lookup/sharedlayer.h"
#include "store/dictionarystore.h"

#include <QFileSystemWatcher>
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

    // The engine with the user's choices applied (when learning is on) and
    // the options' order; null when the dictionary could not be read. Loads
    // on first use.
    lookup::LookupEngine* index();
    // Where the index built with the bundled dictionary is looked for
    // (lookup::IndexLoader::installedFiles of the program's folder by default).
    void setIndexFiles(const QStringList& files) { indexFiles_ = files; }
    // Told of every look-up the windows ask of the engine.
    void setLookUpListener(lookup::LookupEngine::Listener listener) {
        index_.setListener(std::move(listener));
    }
    // Which character follows which in running text, for whole lines; null
    // when no model could be read (each syllable then converts alone). Read
    // at first use.
    const lookup::ContextModel* context();
    // Where the model is looked for (lookup::ContextModel::installedFiles of
    // the program's folder by default).
    void setContextFiles(const QStringList& files) { contextFiles_ = files; }
    // The file the index was read from; empty when it was compiled from the dictionary.
    const QString& indexFile() const { return indexFile_; }
    // Whether index() has been read (or has failed to): it then costs nothing.
    bool ready() const { return loaded_ || failed_; }

    // The user sent han for reading: it moves ahead for that reading. Nothing
    // is kept while learning is off or the order is by character code.
    void picked(const QString& reading, const QString& han);
    // Undoes the choices of han for reading.
    void dontPutFirst(const QString& reading, const QString& han);
    // Pairs of syllables beyond limit (the ones picked longest ago) are
    // forgotten; picked() does it every pairCheck pairs, for
    // lookup::SharedLayer::maxPairs.
    static constexpr int pairCheck = 256;
    void keepPairsWithin(std::size_t limit);
    // Forgets every choice, in the file too. False (with why) on failure.
    store::StatementResult forgetAll();
    // The entries of the dictionary changed (the editor): read them again.
    void dictionaryChanged();
    // Writes the choices not yet in the file; true when nothing is left
    // unwritten. What is shared with the input method follows.
    bool flush();

    // Whether the user's entries and choices are shared with the input
    // method, and the choice of it; turning it off deletes the program's
    // shared file. False (with why) when the file could not be written.
    bool sharing() const;
    store::StatementResult setSharing(bool on);
    // Writes what is shared with the input method now (after a change the
    // ranking did not make: a new password changes whether it is shared).
    store::StatementResult share();
    // Shares with the input method through this folder (none by default:
    // the program gives the user's data folder, lookup::SharedFolder), at
    // once and after every change from now on.
    void setSharedFolder(const QString& path);

signals:
    // The input method's choices were read again and apply from the next look-up.
    void inputMethodRead();

private:
    bool learning() const;
    void applyPicks();
    void remember(const QString& reading, const QString& han, int count, qint64 last);
    // Reads the input method's snapshot: its picks of this generation count
    // beside the program's; a newer generation (it forgot) is followed.
    void readInputMethod();
    void watchFolder();
    // Starts a new generation: the input method drops the picks of its own
    // that the program's snapshot now holds, or has forgotten.
    void newGeneration();

    store::DictionaryStore& store_;
    const Options& options_;
    lookup::LookupEngine index_;
    QStringList indexFiles_;
    QStringList contextFiles_;
    std::unique_ptr<const lookup::ContextModel> context_;
    bool contextRead_ = false;
    QString indexFile_;
    bool loaded_ = false;
    bool failed_ = false;
    bool appliedLearns_ = true; // the learning option the index was last made with
    // Every choice the file holds, and those to be written.
    QHash<QString, QHash<QString, store::Pick>> picks_;
    std::vector<store::Pick> unsaved_;
    QTimer saveTimer_;
    lookup::SharedFolder folder_;
    QFileSystemWatcher watcher_;
    std::uint64_t generation_ = 0;
    // The input method's picks of the program's generation.
    std::vector<lookup::SharedPick> inputMethodPicks_;
    // Pairs picked since the last look at how many are kept.
    int pairsPicked_ = 0;
};
