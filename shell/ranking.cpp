#include "shell/ranking.h"

#include "lookup/dictionarymemory.h"
#include "lookup/indexloader.h"
#include "lookup/programshare.h"
#include "shell/options.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>

Q_LOGGING_CATEGORY(lcRanking, "pelinart.ranking", QtInfoMsg)

namespace {

// The program's settings, where the choice to share and the generation are kept.
QSettings settings() {
    return QSettings(QStringLiteral("pelinart"), QStringLiteral("pelinart"));
}

qint64 now() {
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace

Ranking::Ranking(store::DictionaryStore& store, const Options& options, QObject* parent)
    : QObject(parent), store_(store), options_(options),
      indexFiles_(lookup::IndexLoader::installedFiles(QCoreApplication::applicationDirPath())),
      contextFiles_(lookup::ContextModel::installedFiles(QCoreApplication::applicationDirPath())),
      folder_(std::string()) {
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(saveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, &Ranking::flush);
    // The input method replaces its file by renaming a new one over it: the
    // folder changes, whatever became of the file's own watch.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &Ranking::folderChanged);
}

Ranking::~Ranking() {
    flush();
}

std::optional<bool> Ranking::sharingChoice() {
    const QVariant kept = settings().value(QLatin1String(lookup::ProgramShare::choiceKey));
    if (!kept.isValid())
        return std::nullopt;
    return kept.toBool();
}

void Ranking::setSharingChoice(bool on) {
    settings().setValue(QLatin1String(lookup::ProgramShare::choiceKey), on);
}

std::uint64_t Ranking::keptGeneration() {
    return settings().value(QLatin1String(lookup::ProgramShare::generationKey), 0).toULongLong();
}

void Ranking::keepGeneration(std::uint64_t generation) {
    settings().setValue(QLatin1String(lookup::ProgramShare::generationKey), qulonglong(generation));
}

void Ranking::setSharedFolder(const QString& path) {
    if (memoryLoaded_) {
        // Read again with what the folder keeps for it (the picks taken back).
        flush();
        memoryLoaded_ = false;
    }
    folder_ = lookup::SharedFolder(path.toStdString());
    if (path.isEmpty())
        return;
    memory_.setGeneration(std::max(memory_.generation(), keptGeneration()));
    watchFolder();
    readInputMethod();
    // What the input method knows follows the dictionary as it now is.
    share();
}

const lookup::ContextModel* Ranking::context() {
    if (!contextRead_) {
        contextRead_ = true;
        QString why;
        context_ = lookup::ContextModel::readFirst(contextFiles_, &why);
        if (!context_)
            qCWarning(lcRanking) << "no model of context:" << why
                                 << "- the syllables of a line convert one by one";
    }
    return context_.get();
}

lookup::LookupEngine* Ranking::index() {
    if (!loaded_ && !failed_) {
        lookup::IndexLoader::Loaded loaded = lookup::IndexLoader::load(store_, indexFiles_);
        index_.setIndex(loaded.index);
        indexFile_ = loaded.file;
        if (!loaded.index) {
            qCWarning(lcRanking) << "cannot read the dictionary's entries for the look-up";
            failed_ = true;
            return nullptr;
        }
        if (!loadMemory()) {
            qCWarning(lcRanking) << "cannot read the choices made before";
            memoryLoaded_ = true; // what is chosen from now on is still kept
        }
        loaded_ = true;
        applyPicks();
    }
    // The options are read at each look-up: a change in the board's menu
    // applies from the next one, with nobody to tell.
    if (loaded_ && appliedLearns_ != options_.learns())
        applyPicks();
    index_.setOrder(options_.candidateOrder());
    return loaded_ ? &index_ : nullptr;
}

bool Ranking::learning() const {
    return options_.learns() && options_.candidateOrder() == lookup::CandidateOrder::Ranked;
}

bool Ranking::loadMemory() {
    if (memoryLoaded_)
        return true;
    std::string why;
    if (!lookup::ProgramShare::loadMemory(memory_, store_,
                                          folder_.path().empty() ? nullptr : &folder_,
                                          memory_.generation(), &why))
        return false;
    memoryLoaded_ = true;
    followInputMethod();
    return true;
}

void Ranking::applyPicks() {
    appliedLearns_ = options_.learns();
    if (options_.learns())
        memory_.applyTo(index_);
    else
        index_.forgetAll();
}

void Ranking::picked(const QString& reading, const QString& han) {
    if (!learning() || !loaded_ || reading.isEmpty() || han.isEmpty())
        return;
    const lookup::UserMemory::Picked picked =
        memory_.pick(reading.toStdString(), han.toStdString(), now());
    if (picked.pairsDropped)
        applyPicks();
    else
        memory_.applyPair(index_, picked.both);
    saveTimer_.start();
}

void Ranking::keepPairsWithin(std::size_t limit) {
    if (!memory_.keepPairsWithin(limit))
        return;
    if (loaded_)
        applyPicks();
    saveTimer_.start();
}

void Ranking::dontPutFirst(const QString& reading, const QString& han) {
    if (!loaded_ || !memory_.takeBack(reading.toStdString(), han.toStdString(), now()))
        return;
    applyPicks();
    // Saved and shared at once: the input method takes it back too.
    if (memory_.hasUnsaved())
        flush();
    else
        share();
}

store::StatementResult Ranking::forgetAll() {
    saveTimer_.stop();
    loadMemory();
    memory_.forgetAll();
    index_.forgetAll();
    std::string why;
    lookup::DictionaryMemory dictionary(store_);
    if (!memory_.save(dictionary, &why))
        return {false, 0, QString::fromStdString(why)};
    generationMoved();
    return {true, 0, {}};
}

void Ranking::generationMoved() {
    if (folder_.path().empty())
        return;
    keepGeneration(memory_.generation());
    share();
}

void Ranking::dictionaryChanged() {
    flush();
    loaded_ = false;
    failed_ = false;
    share();
}

bool Ranking::flush() {
    saveTimer_.stop();
    if (!memory_.hasUnsaved())
        return true;
    std::string why;
    lookup::DictionaryMemory dictionary(store_);
    if (!memory_.save(dictionary, &why)) {
        // Kept for the next try; the choices still apply in this run.
        qCWarning(lcRanking).noquote() << "cannot keep the choices:" << QString::fromStdString(why);
        return false;
    }
    share();
    return true;
}

bool Ranking::sharing() const {
    return sharingChoice().value_or(lookup::ProgramShare::sharedByDefault(store_));
}

store::StatementResult Ranking::setSharing(bool on) {
    setSharingChoice(on);
    return share();
}

store::StatementResult Ranking::share() {
    if (folder_.path().empty())
        return {true, 0, {}};
    QString why;
    // Before the memory is read, what the file holds of it stays.
    lookup::SharedLayer kept;
    kept.forgot = memory_.forgotGeneration();
    kept.takenBack = memory_.takenBack();
    if (!lookup::ProgramShare::publish(store_, folder_, sharing(), memory_.generation(),
                                       memoryLoaded_ ? &kept : nullptr, &why)) {
        qCWarning(lcRanking).noquote() << "cannot share with the input method:" << why;
        return {false, 0, why};
    }
    watchFolder();
    return {true, 0, {}};
}

void Ranking::watchFolder() {
    const QString path = QString::fromStdString(folder_.path());
    if (path.isEmpty() || watcher_.directories().contains(path))
        return;
    std::string why;
    // Made when missing, so that the input method's first file is seen.
    if (!folder_.prepare(&why)) {
        qCWarning(lcRanking).noquote() << QString::fromStdString(why);
        return;
    }
    watcher_.addPath(path);
}

void Ranking::folderChanged(const QString& path) {
    const QString folder = QString::fromStdString(folder_.path());
    if (folder.isEmpty())
        return;
    const QString parent = QFileInfo(folder).absolutePath();
    if (path == folder && !QFileInfo(folder).isDir()) {
        // The folder went (its watch with it): its parent is watched until
        // it comes back.
        if (!watcher_.directories().contains(parent) && !watcher_.addPath(parent))
            qCWarning(lcRanking).noquote()
                << "the shared folder" << folder
                << "is gone: what the input method shares is seen again at the next save";
        return;
    }
    if (path == parent) {
        if (!QFileInfo(folder).isDir())
            return;
        watcher_.removePath(parent);
        watcher_.addPath(folder);
    }
    readInputMethod();
}

void Ranking::followInputMethod() {
    const lookup::UserMemory::Followed followed =
        memory_.follow(inputMethod_ ? &*inputMethod_ : nullptr);
    if (followed == lookup::UserMemory::Followed::Forgot) {
        // The input method forgot: what it forgot goes here too, in the file.
        saveTimer_.stop();
        std::string why;
        lookup::DictionaryMemory dictionary(store_);
        if (!memory_.save(dictionary, &why))
            qCWarning(lcRanking).noquote()
                << "cannot forget the choices:" << QString::fromStdString(why);
        generationMoved();
    } else if (followed == lookup::UserMemory::Followed::Joined) {
        // A newer generation nobody forgot in (a damaged or edited file):
        // taken up, and nothing here is forgotten.
        qCWarning(lcRanking) << "the input method's choices are of a newer generation with no "
                                "record of forgetting: taken up, nothing is forgotten";
        generationMoved();
    } else if (followed == lookup::UserMemory::Followed::Changed && memory_.hasUnsaved()) {
        // It took back picks of ours.
        saveTimer_.start();
    }
}

void Ranking::readInputMethod() {
    if (folder_.path().empty())
        return;
    QString why;
    inputMethod_ = lookup::ProgramShare::inputMethod(folder_, &why);
    if (!why.isEmpty())
        qCWarning(lcRanking).noquote() << "cannot read the input method's choices:" << why;
    if (!memoryLoaded_) {
        // Followed once the memory is read.
        if (!loadMemory())
            return;
    } else {
        const std::vector<lookup::SharedPick> before = memory_.combined();
        const std::uint64_t generation = memory_.generation();
        followInputMethod();
        if (memory_.combined() == before && memory_.generation() == generation)
            return;
    }
    if (loaded_)
        applyPicks();
    Q_EMIT inputMethodRead();
}
