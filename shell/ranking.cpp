#include "shell/ranking.h"

#include "lookup/indexloader.h"
#include "shell/options.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRanking, "pelinart.ranking", QtInfoMsg)

Ranking::Ranking(store::DictionaryStore& store, const Options& options, QObject* parent)
    : QObject(parent), store_(store), options_(options),
      indexFiles_(lookup::IndexLoader::installedFiles(QCoreApplication::applicationDirPath())) {
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(saveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, &Ranking::flush);
}

Ranking::~Ranking() {
    flush();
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
        if (store_.queryPicks([this](const store::Pick& p) { picks_[p.viet][p.han] = p.count; }) !=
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
    for (auto reading = picks_.cbegin(); reading != picks_.cend(); ++reading) {
        for (auto han = reading->cbegin(); han != reading->cend(); ++han)
            index_.setLearned(reading.key(), han.key(), han.value());
    }
}

void Ranking::remember(const QString& reading, const QString& han, int count) {
    if (count > 0)
        picks_[reading][han] = count;
    else if (auto it = picks_.find(reading); it != picks_.end())
        it->remove(han);
    index_.setLearned(reading, han, count);
    unsaved_.push_back({reading, han, count});
    saveTimer_.start();
}

void Ranking::picked(const QString& reading, const QString& han) {
    if (!learning() || !loaded_ || reading.isEmpty() || han.isEmpty())
        return;
    remember(reading, han, store::Pick::oneMore(picks_.value(reading).value(han)));
}

void Ranking::dontPutFirst(const QString& reading, const QString& han) {
    if (!loaded_ || !picks_.value(reading).contains(han))
        return;
    remember(reading, han, 0);
}

store::StatementResult Ranking::forgetAll() {
    saveTimer_.stop();
    unsaved_.clear();
    picks_.clear();
    index_.forgetAll();
    return store_.forgetAllPicks();
}

void Ranking::dictionaryChanged() {
    flush();
    loaded_ = false;
    failed_ = false;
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
    return true;
}
