#include "shell/ranking.h"

#include "lookup/indexloader.h"
#include "lookup/programshare.h"
#include "shell/options.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRanking, "pelinart.ranking", QtInfoMsg)

namespace {

lookup::SharedPick sharedPick(const store::Pick& pick) {
    return {pick.viet.toStdString(), pick.han.toStdString(), pick.count, pick.last};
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
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &Ranking::readInputMethod);
}

Ranking::~Ranking() {
    flush();
}

void Ranking::setSharedFolder(const QString& path) {
    folder_ = lookup::SharedFolder(path.toStdString());
    if (path.isEmpty())
        return;
    generation_ = std::max(generation_, lookup::ProgramShare::generation());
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
        picks_.clear();
        if (store_.queryPicks([this](const store::Pick& p) { picks_[p.viet][p.han] = p; }) !=
            store::QueryStatus::Done)
            qCWarning(lcRanking) << "cannot read the choices made before";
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

void Ranking::applyPicks() {
    appliedLearns_ = options_.learns();
    index_.forgetAll();
    if (!options_.learns())
        return;
    std::vector<lookup::SharedPick> own;
    for (const auto& ofReading : std::as_const(picks_)) {
        for (const store::Pick& pick : ofReading)
            own.push_back(sharedPick(pick));
    }
    for (const lookup::SharedPick& pick : lookup::SharedLayer::combine(own, inputMethodPicks_))
        index_.setLearned(QString::fromStdString(pick.reading), QString::fromStdString(pick.han),
                          pick.count, pick.last);
}

void Ranking::remember(const QString& reading, const QString& han, int count, qint64 last) {
    if (count > 0)
        picks_[reading][han] = {reading, han, count, last};
    else if (auto it = picks_.find(reading); it != picks_.end())
        it->remove(han);
    unsaved_.push_back({reading, han, count, last});
    saveTimer_.start();
    // The engine counts the input method's picks of the pair too.
    const std::string r = reading.toStdString(), h = han.toStdString();
    lookup::SharedPick both{r, h, std::max(count, 0), last};
    for (const lookup::SharedPick& p : inputMethodPicks_) {
        if (p.reading == r && p.han == h)
            both = lookup::SharedLayer::combine({both}, {p}).front();
    }
    index_.setLearned(reading, han, both.count, both.last);
}

void Ranking::picked(const QString& reading, const QString& han) {
    if (!learning() || !loaded_ || reading.isEmpty() || han.isEmpty())
        return;
    const int count = store::Pick::oneMore(picks_.value(reading).value(han).count);
    // Later than the reading's other picks, here and in the input method.
    qint64 others = 0;
    for (const store::Pick& pick : picks_.value(reading)) {
        if (pick.han != han)
            others = std::max(others, pick.last);
    }
    const std::string r = reading.toStdString(), h = han.toStdString();
    for (const lookup::SharedPick& p : inputMethodPicks_) {
        if (p.reading == r && p.han != h)
            others = std::max<qint64>(others, p.last);
    }
    remember(reading, han, count,
             lookup::SharedLayer::pickTime(QDateTime::currentSecsSinceEpoch(), others));
    // Every so many pairs, the ones beyond the limit picked longest ago go.
    if (lookup::SharedLayer::isPair(r) && ++pairsPicked_ % pairCheck == 0)
        keepPairsWithin(lookup::SharedLayer::maxPairs);
}

void Ranking::keepPairsWithin(std::size_t limit) {
    std::vector<lookup::SharedPick> all;
    for (const auto& ofReading : std::as_const(picks_)) {
        for (const store::Pick& p : ofReading)
            all.push_back(sharedPick(p));
    }
    for (const lookup::SharedPick& p : lookup::SharedLayer::pairsBeyond(std::move(all), limit))
        remember(QString::fromStdString(p.reading), QString::fromStdString(p.han), 0, 0);
}

void Ranking::dontPutFirst(const QString& reading, const QString& han) {
    if (!loaded_)
        return;
    const std::string r = reading.toStdString(), h = han.toStdString();
    const bool byInputMethod =
        std::any_of(inputMethodPicks_.begin(), inputMethodPicks_.end(),
                    [&](const lookup::SharedPick& p) { return p.reading == r && p.han == h; });
    if (!picks_.value(reading).contains(han) && !byInputMethod)
        return;
    if (byInputMethod) {
        // The input method's picks become the program's own, all but this
        // one, and a new generation tells it to drop its copies: a pick
        // taken back stays taken back on both sides.
        for (const lookup::SharedPick& p : inputMethodPicks_) {
            const QString pr = QString::fromStdString(p.reading);
            const QString ph = QString::fromStdString(p.han);
            if (pr == reading && ph == han)
                continue;
            const store::Pick own = picks_.value(pr).value(ph);
            const lookup::SharedPick both =
                lookup::SharedLayer::combine({p}, {sharedPick(own)}).front();
            remember(pr, ph, both.count, both.last);
        }
        inputMethodPicks_.clear();
        remember(reading, han, 0, 0);
        flush();
        newGeneration();
    } else {
        remember(reading, han, 0, 0);
    }
    applyPicks();
}

store::StatementResult Ranking::forgetAll() {
    saveTimer_.stop();
    unsaved_.clear();
    picks_.clear();
    inputMethodPicks_.clear();
    index_.forgetAll();
    const store::StatementResult forgotten = store_.forgetAllPicks();
    if (forgotten.ok)
        newGeneration();
    return forgotten;
}

void Ranking::newGeneration() {
    if (folder_.path().empty())
        return;
    generation_ = std::max(generation_, lookup::ProgramShare::generation()) + 1;
    lookup::ProgramShare::setGeneration(generation_);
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
    if (unsaved_.empty())
        return true;
    const store::StatementResult saved = store_.savePicks(unsaved_);
    if (!saved.ok) {
        // Kept for the next try; the choices still apply in this run.
        qCWarning(lcRanking) << "cannot keep the choices:" << saved.detail;
        return false;
    }
    unsaved_.clear();
    share();
    return true;
}

bool Ranking::sharing() const {
    return lookup::ProgramShare::enabled(store_);
}

store::StatementResult Ranking::setSharing(bool on) {
    lookup::ProgramShare::setChoice(on);
    return share();
}

store::StatementResult Ranking::share() {
    if (folder_.path().empty())
        return {true, 0, {}};
    QString why;
    if (!lookup::ProgramShare::publish(store_, folder_, &why)) {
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

void Ranking::readInputMethod() {
    if (folder_.path().empty())
        return;
    QString why;
    const std::optional<lookup::SharedLayer> layer =
        lookup::ProgramShare::inputMethod(folder_, &why);
    if (!why.isEmpty())
        qCWarning(lcRanking).noquote() << "cannot read the input method's choices:" << why;
    std::vector<lookup::SharedPick> picks;
    const bool forgetting = layer && layer->generation > generation_;
    if (forgetting) {
        // The input method forgot (or took a pick back, keeping the rest):
        // what it forgot goes here too, and its snapshot is the whole truth.
        saveTimer_.stop();
        unsaved_.clear();
        picks_.clear();
        const store::StatementResult forgotten = store_.forgetAllPicks();
        if (!forgotten.ok)
            qCWarning(lcRanking) << "cannot forget the choices:" << forgotten.detail;
        generation_ = layer->generation;
        lookup::ProgramShare::setGeneration(generation_);
        share();
    }
    if (layer && layer->generation == generation_)
        picks = layer->picks;
    if (picks == inputMethodPicks_ && !forgetting)
        return;
    inputMethodPicks_ = std::move(picks);
    if (loaded_)
        applyPicks();
    Q_EMIT inputMethodRead();
}
