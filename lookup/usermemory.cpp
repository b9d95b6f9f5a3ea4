// UserMemory: the one place where a pick is counted, timed, bounded, taken
// back, forgotten and followed.
#include "lookup/usermemory.h"

#include "lookup/lookupengine.h"

#include <algorithm>

namespace lookup {
namespace {

// Looser than sharedlayer.cpp's check: it leaves out CleanText. A pair kept here can still be left
// out when a layer is serialized.
bool clean(std::string_view s) {
    return SharedLayer::fieldFits(s);
}

} // namespace

// Zero means "none" for both times. Example: now 100, another character of the reading last picked
// at 100, taken back at 105: the pick counts as made at 106. A new pick is therefore always
// strictly later than any take-back before it, which is how follow() tells a pick made again from
// one taken back.
std::int64_t UserMemory::pickTime(std::int64_t now, std::int64_t latestOfOthers,
                                  std::int64_t takenBackAt) {
    return std::max({now, latestOfOthers > 0 ? latestOfOthers + 1 : std::int64_t(0),
                     takenBackAt > 0 ? takenBackAt + 1 : std::int64_t(0)});
}

void UserMemory::restore(const SharedLayer& kept) {
    generation_ = kept.generation;
    // A forgetting record is kept only for the current generation; one from an older generation is
    // dropped.
    forgot_ = kept.forgot == kept.generation ? kept.forgot : 0;
    own_.clear();
    // Goes through add(), so bad picks are skipped and duplicate pairs add up. Take-backs go
    // through recordTakeBack, so its bound holds. theirs_ is not touched.
    for (const SharedPick& p : kept.picks)
        add(p);
    takenBack_.clear();
    for (const SharedTakeBack& t : kept.takenBack) {
        if (clean(t.reading) && clean(t.han) && t.at > 0)
            recordTakeBack({t.reading, t.han}, t.at);
    }
    unsaved_.clear();
    forgotAll_ = false;
}

bool UserMemory::load(MemoryStore& store, std::string* error) {
    // Starts from the current generation and take-backs with no picks, so a store that keeps only
    // picks leaves the rest as it was.
    SharedLayer kept = snapshot();
    kept.picks.clear();
    if (!store.load(kept, error))
        return false;
    restore(kept);
    return true;
}

bool UserMemory::save(MemoryStore& store, std::string* error) {
    if (!store.save(*this, error))
        return false;
    // Cleared only after the store succeeds, so a failed save is retried in full next time.
    unsaved_.clear();
    forgotAll_ = false;
    return true;
}

void UserMemory::add(const SharedPick& p) {
    if (!clean(p.reading) || !clean(p.han) || p.count <= 0)
        return;
    // Merges into any pick already held: counts add up to maxCount, and the later time is kept.
    Counted& c = own_[{p.reading, p.han}];
    c.count =
        int(std::min<long long>(static_cast<long long>(c.count) + p.count, SharedLayer::maxCount));
    c.last = std::max(c.last, p.last);
}

void UserMemory::drop(const Key& key) {
    // The count-0 record is queued only when a pick was actually held.
    if (own_.erase(key) > 0)
        unsaved_.push_back({key.first, key.second, 0, 0});
}

std::int64_t UserMemory::takenBackAt(const Key& key) const {
    const auto ours = takenBack_.find(key);
    const auto theirs = theirTakenBack_.find(key);
    return std::max(ours == takenBack_.end() ? 0 : ours->second,
                    theirs == theirTakenBack_.end() ? 0 : theirs->second);
}

void UserMemory::recordTakeBack(const Key& key, std::int64_t at) {
    // Keeps the later time for a pair. Over the bound, the single entry with the smallest time
    // goes, found by a linear scan, so the map never passes maxTakenBack after a call.
    std::int64_t& kept = takenBack_[key];
    kept = std::max(kept, at);
    if (takenBack_.size() > maxTakenBack) {
        const auto oldest =
            std::min_element(takenBack_.begin(), takenBack_.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        takenBack_.erase(oldest);
    }
}

UserMemory::Picked UserMemory::pick(std::string_view from, std::string_view to, std::int64_t now) {
    Picked picked;
    // An unusable pair is reported with count 0 and is stored nowhere.
    if (!clean(from) || !clean(to)) {
        picked.both = {std::string(from), std::string(to), 0, 0};
        return picked;
    }
    const Key key{std::string(from), std::string(to)};
    // Later than the reading's other picks, on both sides.
    std::int64_t others = 0;
    // The map is ordered by (reading, character), so starting at (reading, "") reaches every pick
    // of this reading in turn.
    for (auto it = own_.lower_bound({key.first, std::string()});
         it != own_.end() && it->first.first == key.first; ++it) {
        if (it->first.second != key.second)
            others = std::max(others, it->second.last);
    }
    for (const SharedPick& p : theirs_) {
        if (p.reading == key.first && p.han != key.second)
            others = std::max(others, p.last);
    }
    Counted& c = own_[key];
    // At maxCount the count stays at maxCount; otherwise it goes up by one, and int cannot
    // overflow.
    c.count = std::min(c.count, SharedLayer::maxCount - 1) + 1;
    c.last = pickTime(now, others, takenBackAt(key));
    unsaved_.push_back({key.first, key.second, c.count, c.last});
    // pairsPicked_ counts only picks of pairs; every 256th one trims this side's pairs.
    if (SharedLayer::isPair(key.first) && ++pairsPicked_ % pairCheck == 0)
        picked.pairsDropped = keepPairsWithin();
    picked.both = both(key.first, key.second);
    return picked;
}

bool UserMemory::keepPairsWithin(std::size_t limit) {
    // Only this side's picks are trimmed; each one dropped is queued as unsaved with count 0.
    const std::vector<SharedPick> beyond = SharedLayer::pairsBeyond(own(), limit);
    for (const SharedPick& p : beyond)
        drop({p.reading, p.han});
    return !beyond.empty();
}

bool UserMemory::takeBack(std::string_view from, std::string_view to, std::int64_t now) {
    const Key key{std::string(from), std::string(to)};
    const SharedPick ours = find(from, to);
    const auto theirs = std::find_if(theirs_.begin(), theirs_.end(), [&](const SharedPick& p) {
        return p.reading == key.first && p.han == key.second;
    });
    if (ours.count == 0 && theirs == theirs_.end())
        return false;
    // Every pick of the pair known now, and any the other side made until
    // now and has not yet shared.
    std::int64_t at = std::max(now, ours.last);
    if (theirs != theirs_.end()) {
        at = std::max(at, theirs->last);
        // Removed only from the local view; the other side learns of it from the shared take-back
        // record.
        theirs_.erase(theirs);
    }
    drop(key);
    if (clean(key.first) && clean(key.second))
        recordTakeBack(key, at);
    return true;
}

void UserMemory::forgetAll() {
    own_.clear();
    theirs_.clear();
    takenBack_.clear();
    theirTakenBack_.clear();
    unsaved_.clear();
    forgotAll_ = true;
    // Example: ours 3, theirs 5: the new generation is 6, and forgot_ 6 marks it as started by
    // forgetting.
    generation_ = std::max(generation_, theirGeneration_) + 1;
    forgot_ = generation_;
}

UserMemory::Followed UserMemory::follow(const SharedLayer* theirs) {
    // Reports Changed only when some of the other side's picks were counted before.
    if (!theirs) {
        theirGeneration_ = 0;
        theirTakenBack_.clear();
        if (theirs_.empty())
            return Followed::Nothing;
        theirs_.clear();
        return Followed::Changed;
    }
    theirGeneration_ = theirs->generation;
    bool joined = false;
    // Ours 3 and theirs 4 with forgot 0: joined, and the code below then treats both as the same
    // generation. With forgot 4 instead, this side forgets. Of an older generation, counted stays
    // empty, so theirs_ is cleared.
    if (theirs->generation > generation_ && theirs->forgot != theirs->generation) {
        // Newer, but nobody forgot: the numbers meet again, and every pick stays.
        generation_ = theirs->generation;
        forgot_ = 0;
        joined = true;
    } else if (theirs->generation > generation_) {
        // It forgot: so does this side, and the rest of its snapshot is
        // what counts from now on.
        own_.clear();
        takenBack_.clear();
        theirTakenBack_.clear();
        unsaved_.clear();
        forgotAll_ = true;
        generation_ = theirs->generation;
        forgot_ = 0;
        // combine here only sorts, folds duplicates and drops counts of 0; the other side's
        // take-backs are not taken in.
        theirs_ = SharedLayer::combine(theirs->picks, {});
        return Followed::Forgot;
    }
    bool changed = false;
    std::vector<SharedPick> counted;
    theirTakenBack_.clear();
    if (theirs->generation == generation_) {
        // What it took back goes here too, unless picked here again since.
        for (const SharedTakeBack& t : theirs->takenBack) {
            if (clean(t.reading) && clean(t.han) && t.at > 0) {
                std::int64_t& at = theirTakenBack_[{t.reading, t.han}];
                at = std::max(at, t.at);
            }
            const auto found = own_.find({t.reading, t.han});
            // Because pickTime dates a pick made again after the take-back, only picks made until
            // the take-back time go.
            if (found != own_.end() && found->second.last <= t.at) {
                drop(found->first);
                changed = true;
            }
        }
        counted = SharedLayer::combine(theirs->picks, {});
        // And what this side took back no longer counts there.
        std::erase_if(counted, [this](const SharedPick& p) {
            const std::int64_t at = takenBackAt({p.reading, p.han});
            // The other side's picks made until our take-back time are hidden here.
            return at > 0 && p.last <= at;
        });
    }
    if (counted != theirs_) {
        theirs_ = std::move(counted);
        changed = true;
    }
    // Joined takes precedence over Changed in the result.
    if (joined)
        return Followed::Joined;
    return changed ? Followed::Changed : Followed::Nothing;
}

SharedPick UserMemory::find(std::string_view from, std::string_view to) const {
    const auto found = own_.find({std::string(from), std::string(to)});
    if (found == own_.end())
        return {std::string(from), std::string(to), 0, 0};
    return {std::string(from), std::string(to), found->second.count, found->second.last};
}

SharedPick UserMemory::both(std::string_view from, std::string_view to) const {
    SharedPick pair = find(from, to);
    for (const SharedPick& p : theirs_) {
        if (p.reading == pair.reading && p.han == pair.han) {
            // combine adds the counts and keeps the later time. If this side has count 0, combine
            // drops it and the other side's pick is returned; theirs_ never holds count 0, so
            // front() always exists.
            pair = SharedLayer::combine({pair}, {p}).front();
            break;
        }
    }
    return pair;
}

std::vector<SharedPick> UserMemory::own() const {
    std::vector<SharedPick> out;
    out.reserve(own_.size());
    // Map order gives the sort order promised for own().
    for (const auto& [key, c] : own_)
        out.push_back({key.first, key.second, c.count, c.last});
    return out;
}

std::vector<SharedPick> UserMemory::combined() const {
    return SharedLayer::combine(own(), theirs_);
}

std::vector<SharedTakeBack> UserMemory::takenBack() const {
    std::vector<SharedTakeBack> out;
    out.reserve(takenBack_.size());
    for (const auto& [key, at] : takenBack_)
        out.push_back({key.first, key.second, at});
    return out;
}

SharedLayer UserMemory::snapshot() const {
    // The index token, entries and deleted lists stay empty; only picks and take-backs are shared
    // from here.
    SharedLayer layer;
    layer.generation = generation_;
    layer.forgot = forgot_;
    layer.picks = own();
    layer.takenBack = takenBack();
    return layer;
}

bool UserMemory::rekey(const Rekey& keyOf) {
    std::vector<SharedPick> moved;
    // First pass: every pick whose new key is usable is taken out and queued as gone under its old
    // key. Adding the moved picks only afterwards keeps the loop from meeting them again, and lets
    // them add up with picks already held under the new key.
    for (auto it = own_.begin(); it != own_.end();) {
        std::string from = keyOf(it->first.first, it->first.second);
        if (from.empty() || from == it->first.first || !clean(from)) {
            ++it;
            continue;
        }
        moved.push_back({std::move(from), it->first.second, it->second.count, it->second.last});
        unsaved_.push_back({it->first.first, it->first.second, 0, 0});
        it = own_.erase(it);
    }
    for (const SharedPick& p : moved) {
        add(p);
        const SharedPick now = find(p.reading, p.han);
        // Queues the merged state under the new key, not just the moved part.
        unsaved_.push_back(now);
    }
    return !moved.empty();
}

void UserMemory::applyTo(LookupEngine& engine, const ReadingOf& readingOf) const {
    if (direction_ != Direction::Typing)
        return;
    // The engine's learned picks are cleared first, so pairs no longer held disappear from it.
    engine.forgetAll();
    for (const SharedPick& p : combined()) {
        const std::string reading = readingOf ? readingOf(p) : p.reading;
        if (!reading.empty())
            engine.setLearned(qText(reading), qText(p.han), p.count, p.last);
    }
}

void UserMemory::applyPair(LookupEngine& engine, const SharedPick& both) const {
    if (direction_ == Direction::Typing)
        engine.setLearned(qText(both.reading), qText(both.han), both.count, both.last);
}

} // namespace lookup
