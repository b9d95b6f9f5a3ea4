#include "lookup/programshare.h"

#include "secrets/builtinpassword.h"

#include <QSettings>

namespace lookup {
namespace {

// The program's settings, whoever reads them (the program or a tool).
QSettings settings() {
    return QSettings(QStringLiteral("pelinart"), QStringLiteral("pelinart"));
}

const QString choiceKey = QStringLiteral("sharing/withInputMethod");
const QString generationKey = QStringLiteral("sharing/generation");

std::string utf8(const QString& text) {
    return text.toStdString();
}

} // namespace

bool ProgramShare::enabled(const store::DictionaryStore& store) {
    return choice().value_or(store.opensWith(secrets::BuiltinPassword::value()));
}

std::optional<bool> ProgramShare::choice() {
    const QVariant kept = settings().value(choiceKey);
    if (!kept.isValid())
        return std::nullopt;
    return kept.toBool();
}

void ProgramShare::setChoice(bool on) {
    settings().setValue(choiceKey, on);
}

std::uint64_t ProgramShare::generation() {
    return settings().value(generationKey, 0).toULongLong();
}

void ProgramShare::setGeneration(std::uint64_t generation) {
    settings().setValue(generationKey, qulonglong(generation));
}

std::optional<SharedLayer> ProgramShare::snapshot(store::DictionaryStore& store,
                                                  std::uint64_t generation, QString* error) {
    SharedLayer layer;
    layer.generation = generation;
    store::ContentStamp stamp;
    store::UserPairs pairs;
    if (store.queryContentStamp(stamp) == store::QueryStatus::Failed ||
        store.queryUserPairs(pairs) == store::QueryStatus::Failed ||
        store.queryPicks([&](const store::Pick& p) {
            if (p.count > 0)
                layer.picks.push_back({utf8(p.viet), utf8(p.han), p.count, p.last});
        }) != store::QueryStatus::Done) {
        if (error)
            *error = QStringLiteral("the dictionary could not be read");
        return std::nullopt;
    }
    layer.indexToken = utf8(stamp.token);
    for (const auto& [viet, han] : pairs.own)
        layer.entries.push_back({utf8(viet), utf8(han)});
    for (const auto& [viet, han] : pairs.deleted)
        layer.deleted.push_back({utf8(viet), utf8(han)});
    return layer;
}

bool ProgramShare::publish(store::DictionaryStore& store, const SharedFolder& folder,
                           QString* error) {
    std::string why;
    if (!enabled(store)) {
        if (folder.remove(SharedFolder::programFile, &why))
            return true;
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    const std::optional<SharedLayer> layer = snapshot(store, generation(), error);
    if (!layer)
        return false;
    if (folder.write(SharedFolder::programFile, layer->serialize(), &why))
        return true;
    if (error)
        *error = QString::fromStdString(why);
    return false;
}

std::optional<SharedLayer> ProgramShare::inputMethod(const SharedFolder& folder, QString* error) {
    BoundedFile::Problem problem = BoundedFile::Problem::None;
    std::string why;
    const std::optional<std::string> text =
        folder.read(SharedFolder::imeSharedFile, SharedLayer::maxFileSize, &problem, &why);
    if (!text) {
        if (error)
            *error =
                problem == BoundedFile::Problem::Missing ? QString() : QString::fromStdString(why);
        return std::nullopt;
    }
    return SharedLayer::parse(*text);
}

std::vector<SharedPick> ProgramShare::inputMethodPicks(const SharedFolder& folder,
                                                       std::uint64_t generation) {
    const std::optional<SharedLayer> layer = inputMethod(folder, nullptr);
    if (!layer || layer->generation != generation)
        return {};
    return layer->picks;
}

} // namespace lookup
