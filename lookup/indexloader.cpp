#include "lookup/indexloader.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcIndex, "pelinart.index", QtInfoMsg)

namespace lookup {
namespace {

ReadingKind kindOf(const QString& mark) {
    if (mark == QLatin1String("sv"))
        return ReadingKind::SinoVietnamese;
    if (mark == QLatin1String("nom"))
        return ReadingKind::Nom;
    return ReadingKind::Unknown;
}

bool readStamp(store::DictionaryStore& store, IndexStamp& stamp) {
    store::ContentStamp content;
    if (store.queryContentStamp(content) == store::QueryStatus::Failed)
        return false;
    stamp = {content.token.toStdString(), std::uint64_t(std::max<qint64>(content.changes, 0))};
    return true;
}

} // namespace

QStringList IndexLoader::installedFiles(const QString& programDir) {
    const QDir dir(programDir);
    return {dir.filePath(fileName()),
            QDir::cleanPath(dir.filePath(QStringLiteral("../share/pelinart/") + fileName()))};
}

std::string IndexLoader::compileBytes(store::DictionaryStore& store,
                                      CompiledIndex::Content content) {
    IndexStamp stamp;
    if (!readStamp(store, stamp))
        return {};
    std::vector<IndexRow> rows;
    rows.reserve(1 << 16); // the bundled dictionary has some 38,000 rows
    const store::QueryStatus status = store.queryRankedEntries([&](const store::RankedEntry& e) {
        rows.push_back({e.viet.toStdString(), e.han.toStdString(), e.nghia.toStdString(),
                        e.gloss.toStdString(), std::uint32_t(std::max(e.weight, 0)),
                        kindOf(e.kind)});
    });
    if (status != store::QueryStatus::Done)
        return {};
    return CompiledIndex::compile(std::move(rows), stamp, content);
}

IndexLoader::Loaded IndexLoader::compile(store::DictionaryStore& store,
                                         CompiledIndex::Content content) {
    const std::string bytes = compileBytes(store, content);
    std::string error;
    auto index = bytes.empty() ? nullptr : CompiledIndex::fromBytes(bytes, &error);
    if (!index) {
        qCWarning(lcIndex) << "the dictionary could not be read for look-up"
                           << QString::fromStdString(error);
        return {};
    }
    return {std::move(index), store::QueryStatus::Done, {}};
}

IndexLoader::Loaded IndexLoader::load(store::DictionaryStore& store, const QStringList& files,
                                      CompiledIndex::Content content) {
    IndexStamp stamp;
    if (readStamp(store, stamp) && !stamp.token.empty()) {
        for (const QString& file : files) {
            if (!QFileInfo::exists(file))
                continue;
            std::string error;
            auto index = CompiledIndex::readFile(QFile::encodeName(file).toStdString(), &error);
            if (!index) {
                qCWarning(lcIndex).noquote()
                    << "cannot use" << file << ":" << QString::fromStdString(error);
                continue;
            }
            if (index->stamp().matches(stamp) &&
                (content == CompiledIndex::Content::Typing || index->isFull()))
                return {std::move(index), store::QueryStatus::Done, file};
        }
    }
    return compile(store, content);
}

} // namespace lookup
