// PickMemory: the input method's picks with their counts, read from and
// written as the shared layer's text.
#include "ime/pickmemory.h"

#include <algorithm>

namespace ime {
namespace {

bool clean(std::string_view s) {
    return lookup::SharedLayer::fieldFits(s);
}

} // namespace

PickMemory PickMemory::load(const lookup::SharedFolder& folder, Loaded* loaded) {
    *loaded = {};
    // The shared name first: while both are there, it is the one written last
    // by an input method that shares (the other is removed after each write).
    for (const char* name :
         {lookup::SharedFolder::imeSharedFile, lookup::SharedFolder::imePrivateFile}) {
        lookup::BoundedFile::Problem problem = lookup::BoundedFile::Problem::None;
        std::string error;
        const std::optional<std::string> text =
            folder.read(name, lookup::SharedLayer::maxFileSize, &problem, &error);
        if (text) {
            loaded->from = name;
            return parse(*text);
        }
        if (problem != lookup::BoundedFile::Problem::Missing) {
            loaded->readable = false;
            loaded->problem = error;
            return {};
        }
    }
    return {}; // nothing saved yet: nothing wrong
}

PickMemory PickMemory::parse(std::string_view text) {
    const lookup::SharedLayer layer = lookup::SharedLayer::parse(text);
    PickMemory memory;
    memory.generation_ = layer.generation;
    for (const lookup::SharedPick& p : layer.picks)
        memory.add(p);
    return memory;
}

std::string PickMemory::serialize() const {
    // Picks and their generation only: the input method has no entries of
    // its own and knows no meaning.
    lookup::SharedLayer layer;
    layer.generation = generation_;
    layer.picks = picks();
    return layer.serialize();
}

void PickMemory::pick(std::string_view reading, std::string_view han, std::int64_t now) {
    if (!clean(reading) || !clean(han))
        return;
    const std::pair<std::string, std::string> key{std::string(reading), std::string(han)};
    std::int64_t others = 0;
    for (auto it = picks_.lower_bound({key.first, std::string()});
         it != picks_.end() && it->first.first == key.first; ++it) {
        if (it->first.second != key.second)
            others = std::max(others, it->second.last);
    }
    Counted& c = picks_[key];
    c.count = std::min(c.count, lookup::SharedLayer::maxCount - 1) + 1;
    c.last = lookup::SharedLayer::pickTime(now, others);
}

void PickMemory::add(const lookup::SharedPick& p) {
    if (!clean(p.reading) || !clean(p.han) || p.count <= 0)
        return;
    Counted& c = picks_[{p.reading, p.han}];
    c.count = int(std::min<long long>(static_cast<long long>(c.count) + p.count,
                                      lookup::SharedLayer::maxCount));
    c.last = std::max(c.last, p.last);
}

std::vector<lookup::SharedPick> PickMemory::picks() const {
    std::vector<lookup::SharedPick> out;
    out.reserve(picks_.size());
    for (const auto& [pair, c] : picks_)
        out.push_back({pair.first, pair.second, c.count, c.last});
    return out;
}

lookup::SharedPick PickMemory::find(std::string_view reading, std::string_view han) const {
    const auto found = picks_.find({std::string(reading), std::string(han)});
    if (found == picks_.end())
        return {std::string(reading), std::string(han), 0, 0};
    return {std::string(reading), std::string(han), found->second.count, found->second.last};
}

bool PickMemory::rekey(const Rekey& readingOf) {
    std::vector<lookup::SharedPick> moved;
    for (auto it = picks_.begin(); it != picks_.end();) {
        std::string reading = readingOf(it->first.first, it->first.second);
        if (reading.empty() || reading == it->first.first || !clean(reading)) {
            ++it;
            continue;
        }
        moved.push_back({std::move(reading), it->first.second, it->second.count, it->second.last});
        it = picks_.erase(it);
    }
    for (const lookup::SharedPick& p : moved)
        add(p);
    return !moved.empty();
}

} // namespace ime
