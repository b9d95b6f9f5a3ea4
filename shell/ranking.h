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
// nothing polled), counted beside the program's own. How picks count, are
// taken back, forgotten and follow the input method is lookup::UserMemory's;
// what is here is when to save and share, and the watch on the folder.
#pragma once

#include "lookup/contextmodel.h"
#include "lookup/lookupengine.h"
#include "lookup/sharedfolder.h"
#include "lookup/sharedlayer.h"
#include "lookup/usermemory.h"
#include "store/dictionarystore.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <optional>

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
    // Undoes the choices of han for reading, the input method's too: what
    // either side picked of it until now no longer counts on either side.
    void dontPutFirst(const QString& reading, const QString& han);
    // Pairs of syllables beyond limit (the ones picked longest ago) are
    // forgotten (see lookup::UserMemory::keepPairsWithin).
    void keepPairsWithin(std::size_t limit);
    // Forgets every choice, in the file too. False (with why) on failure.
    store::StatementResult forgetAll();
    // The entries of the dictionary changed (the editor): read them again.
    void dictionaryChanged();
    // Writes the choices not yet in the file; true when nothing is left
    // unwritten. What is shared with the input method follows.
    bool flush();

    // The user's choice to share, kept with the program's settings (the
    // tools read it there too); nothing when the user never chose.
    static std::optional<bool> sharingChoice();
    static void setSharingChoice(bool on);
    // The program's generation of picks, kept with its settings.
    static std::uint64_t keptGeneration();
    static void keepGeneration(std::uint64_t generation);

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
    // The choices made before, from the dictionary, once; false when they cannot be read.
    bool loadMemory();
    // Takes the input method's last snapshot into the memory: its picks of
    // this generation count beside the program's, its take-backs apply
    // here, and a newer generation (it forgot) is followed.
    void followInputMethod();
    void readInputMethod();
    // Watches the shared folder, and its parent while the folder is gone
    // (so that the watch comes back with it).
    void watchFolder();
    void folderChanged(const QString& path);
    // The generation moved on: kept, and told to the input method.
    void generationMoved();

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
    // Every choice the file holds, those to be written, and the input method's.
    lookup::UserMemory memory_;
    bool memoryLoaded_ = false;
    // The input method's snapshot as last read; nothing when it shares none.
    std::optional<lookup::SharedLayer> inputMethod_;
    QTimer saveTimer_;
    lookup::SharedFolder folder_;
    QFileSystemWatcher watcher_;
};
