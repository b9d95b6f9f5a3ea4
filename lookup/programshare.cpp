#include "lookup/programshare.h"

#include "lookup/dictionarymemory.h"
#include "secrets/builtinpassword.h"

namespace lookup {
namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

} // namespace

bool ProgramShare::sharedByDefault(const store::DictionaryStore& store) {
    return store.opensWith(secrets::BuiltinPassword::value());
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

bool ProgramShare::publish(store::DictionaryStore& store, const SharedFolder& folder, bool share,
                           std::uint64_t generation, const SharedLayer* memory, QString* error) {
    std::string why;
    if (!share) {
        if (folder.remove(SharedFolder::programFile, &why))
            return true;
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    std::optional<SharedLayer> layer = snapshot(store, generation, error);
    if (!layer)
        return false;
    if (memory) {
        layer->takenBack = memory->takenBack;
        layer->forgot = memory->forgot;
    } else if (const std::optional<SharedLayer> before = program(folder);
               before && before->generation == generation) {
        layer->takenBack = before->takenBack;
        layer->forgot = before->forgot;
    }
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

std::optional<SharedLayer> ProgramShare::program(const SharedFolder& folder) {
    BoundedFile::Problem problem = BoundedFile::Problem::None;
    std::string why;
    const std::optional<std::string> text =
        folder.read(SharedFolder::programFile, SharedLayer::maxFileSize, &problem, &why);
    if (!text)
        return std::nullopt;
    return SharedLayer::parse(*text);
}

bool ProgramShare::loadMemory(UserMemory& memory, store::DictionaryStore& store,
                              const SharedFolder* folder, std::uint64_t generation,
                              std::string* error) {
    SharedLayer kept;
    kept.generation = generation;
    if (folder) {
        if (const std::optional<SharedLayer> shared = program(*folder);
            shared && shared->generation == generation) {
            kept.takenBack = shared->takenBack;
            kept.forgot = shared->forgot;
        }
    }
    DictionaryMemory dictionary(store);
    if (!dictionary.load(kept, error))
        return false;
    memory.restore(kept);
    return true;
}

} // namespace lookup
