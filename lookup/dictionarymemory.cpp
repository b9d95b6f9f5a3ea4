#include "lookup/dictionarymemory.h"

namespace lookup {

bool DictionaryMemory::load(SharedLayer& kept, std::string* error) {
    kept.picks.clear();
    const store::QueryStatus read = store_.queryPicks([&kept](const store::Pick& p) {
        if (p.count > 0)
            kept.picks.push_back({p.viet.toStdString(), p.han.toStdString(), p.count, p.last});
    });
    if (read == store::QueryStatus::Done)
        return true;
    if (error)
        *error = "the choices made before cannot be read";
    return false;
}

bool DictionaryMemory::save(const UserMemory& memory, std::string* error) {
    if (memory.forgotAll()) {
        const store::StatementResult forgotten = store_.forgetAllPicks();
        if (!forgotten.ok) {
            if (error)
                *error = forgotten.detail.toStdString();
            return false;
        }
    }
    if (memory.unsaved().empty())
        return true;
    std::vector<store::Pick> picks;
    picks.reserve(memory.unsaved().size());
    for (const SharedPick& p : memory.unsaved())
        picks.push_back(
            {QString::fromStdString(p.reading), QString::fromStdString(p.han), p.count, p.last});
    const store::StatementResult saved = store_.savePicks(picks);
    if (!saved.ok && error)
        *error = saved.detail.toStdString();
    return saved.ok;
}

} // namespace lookup
