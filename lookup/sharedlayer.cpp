/*
 * Turns a SharedLayer into its line-based text and back, merges two sides' pick lists, finds the
 * oldest pairs of syllables beyond a bound, and compiles a new index from a base index plus the
 * user's edits. serialize writes only fields that pass clean() and values parse accepts, so a
 * written layer reads back as the items it kept. parse starts from an empty layer, skips lines it
 * cannot use, and reads a text whose first line is not the header in the older two-field form.
 * combine sorts both lists together and folds duplicates, capping counts at maxCount.
 */
#include "lookup/sharedlayer.h"

#include "lookup/cleantext.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace lookup {
namespace {

// parse takes a text as the current form only when its first line is exactly this.
constexpr std::string_view header = "pelinart-shared 1";

// A field read or written: one that keeps the lines apart, and clean text
// (what reaches the input method's candidates and is typed).
bool clean(std::string_view s) {
    // serialize and parse both apply this check, so a field left out on writing is also refused on
    // reading.
    return SharedLayer::fieldFits(s) && CleanText::isClean(s);
}

// Splits at every tab: "pick\ta\tb\t3\t9" gives five fields, a line with no tab gives one, and two
// tabs in a row give an empty field, which clean() then refuses.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t tab = line.find('\t');
        out.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return out;
        line.remove_prefix(tab + 1);
    }
}

// True only when the whole text is a number: "", "+5", " 5" and an out-of-range value fail. For
// "12x", value is still set to 12 even though false is returned.
template <typename T> bool number(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Byte-wise order by reading, then character; combine needs equal pairs to end up next to each
// other.
bool pickBefore(const SharedPick& a, const SharedPick& b) {
    return a.reading != b.reading ? a.reading < b.reading : a.han < b.han;
}

} // namespace

bool SharedLayer::fieldFits(std::string_view text) {
    return !text.empty() && text.find_first_of("\t\n\r") == std::string_view::npos;
}

// Writes the header and the generation always, forgot only when set, and index only when clean.
// Items that fail their checks are left out without notice; the rest keep their order, and the
// text ends with a newline.
std::string SharedLayer::serialize() const {
    std::string out(header);
    out += "\ngeneration " + std::to_string(generation) + "\n";
    if (forgot > 0)
        out += "forgot " + std::to_string(forgot) + "\n";
    if (clean(indexToken))
        out += "index " + indexToken + "\n";
    // The keyword passed in already carries its trailing tab.
    auto pairs = [&out](const char* keyword, const std::vector<SharedPair>& list) {
        for (const SharedPair& p : list) {
            if (clean(p.reading) && clean(p.han))
                out.append(keyword).append(p.reading).append("\t").append(p.han).append("\n");
        }
    };
    pairs("entry\t", entries);
    pairs("deleted\t", deleted);
    // Picks of count 0 or less are left out; a count is capped at maxCount and a negative time is
    // written as 0, which matches what parse accepts.
    for (const SharedPick& p : picks) {
        if (clean(p.reading) && clean(p.han) && p.count > 0)
            out.append("pick\t")
                .append(p.reading)
                .append("\t")
                .append(p.han)
                .append("\t")
                .append(std::to_string(std::min(p.count, maxCount)))
                .append("\t")
                .append(std::to_string(std::max<std::int64_t>(p.last, 0)))
                .append("\n");
    }
    // A take-back with no time (at 0 or less) is left out, and parse refuses one too.
    for (const SharedTakeBack& t : takenBack) {
        if (clean(t.reading) && clean(t.han) && t.at > 0)
            out.append("takenback\t")
                .append(t.reading)
                .append("\t")
                .append(t.han)
                .append("\t")
                .append(std::to_string(t.at))
                .append("\n");
    }
    return out;
}

SharedLayer SharedLayer::parse(std::string_view text) {
    SharedLayer layer;
    // A text with no newline is compared whole; an empty text is not current, and the loop below
    // does not run, so the result is an empty layer.
    const bool current = text.substr(0, text.find('\n')) == header;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Also consumes a last line that has no trailing newline. The header line itself goes
        // through the loop and matches no kind.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!current) {
            // An earlier version's line: the character last picked for a reading.
            const std::vector<std::string_view> f = fields(line);
            // Only a line of exactly two clean fields counts; it becomes one pick with count 1 and
            // time 0 (unknown).
            if (f.size() == 2 && clean(f[0]) && clean(f[1]))
                layer.picks.push_back({std::string(f[0]), std::string(f[1]), 1, 0});
            continue;
        }
        if (line.starts_with("generation ")) {
            // The result is ignored: a bad number leaves the field as it was, or set to the valid
            // prefix; a later line of the same kind overrides an earlier one.
            number(line.substr(11), layer.generation);
            continue;
        }
        if (line.starts_with("forgot ")) {
            number(line.substr(7), layer.forgot);
            continue;
        }
        if (line.starts_with("index ")) {
            // Kept as written, without the clean() check; serialize writes it back only if it
            // passes.
            layer.indexToken = std::string(line.substr(6));
            continue;
        }
        const std::vector<std::string_view> f = fields(line);
        if (f.size() == 3 && (f[0] == "entry" || f[0] == "deleted") && clean(f[1]) && clean(f[2])) {
            (f[0] == "entry" ? layer.entries : layer.deleted)
                .push_back({std::string(f[1]), std::string(f[2])});
        } else if (f.size() == 5 && f[0] == "pick" && clean(f[1]) && clean(f[2])) {
            // Read as long long and capped before narrowing, so a count of 5000000000 becomes
            // 1000000 instead of wrapping.
            long long count = 0, last = 0;
            if (number(f[3], count) && number(f[4], last) && count > 0 && last >= 0)
                layer.picks.push_back({std::string(f[1]), std::string(f[2]),
                                       int(std::min<long long>(count, maxCount)), last});
        } else if (f.size() == 4 && f[0] == "takenback" && clean(f[1]) && clean(f[2])) {
            std::int64_t at = 0;
            if (number(f[3], at) && at > 0)
                layer.takenBack.push_back({std::string(f[1]), std::string(f[2]), at});
        }
    }
    return layer;
}

// Keeps only readings with a space, and returns nothing when they fit. Otherwise they are sorted
// oldest first (ties by lower count, then reading and character), and the first size − limit are
// returned: five pairs, limit 3, gives the two picked longest ago.
std::vector<SharedPick> SharedLayer::pairsBeyond(std::vector<SharedPick> picks, std::size_t limit) {
    std::erase_if(picks, [](const SharedPick& p) { return !isPair(p.reading); });
    if (picks.size() <= limit)
        return {};
    std::sort(picks.begin(), picks.end(), [](const SharedPick& a, const SharedPick& b) {
        return std::tie(a.last, a.count, a.reading, a.han) <
               std::tie(b.last, b.count, b.reading, b.han);
    });
    picks.resize(picks.size() - limit);
    return picks;
}

std::vector<SharedPick> SharedLayer::combine(const std::vector<SharedPick>& a,
                                             const std::vector<SharedPick>& b) {
    std::vector<SharedPick> all;
    all.reserve(a.size() + b.size());
    all.insert(all.end(), a.begin(), a.end());
    all.insert(all.end(), b.begin(), b.end());
    // The sort is stable, so entries of a come before equal entries of b.
    std::stable_sort(all.begin(), all.end(), pickBefore);
    std::vector<SharedPick> out;
    for (SharedPick& p : all) {
        if (p.count <= 0)
            continue;
        // Example: (ma, X, 3, 100) and (ma, X, 5, 90) fold into (ma, X, 8, 100). The sum is taken
        // in long long, so two counts near maxCount cannot overflow int.
        if (!out.empty() && out.back().reading == p.reading && out.back().han == p.han) {
            out.back().count = int(
                std::min<long long>(static_cast<long long>(out.back().count) + p.count, maxCount));
            out.back().last = std::max(out.back().last, p.last);
        } else {
            out.push_back(std::move(p));
            out.back().count = std::min(out.back().count, maxCount);
        }
    }
    return out;
}

std::unique_ptr<const CompiledIndex> SharedLayer::applyTo(const CompiledIndex& base,
                                                          CompiledIndex::Content content) const {
    // Copies the base rows, drops any row whose reading and character match a deleted pair, then
    // appends the entries. An entry that is also listed as deleted is still added, because removal
    // happens first.
    std::vector<IndexRow> rows = base.rows();
    if (!deleted.empty()) {
        // A sorted copy lets each row be checked by binary search with the same ordering.
        std::vector<SharedPair> gone = deleted;
        const auto before = [](const SharedPair& a, const SharedPair& b) {
            return a.reading != b.reading ? a.reading < b.reading : a.han < b.han;
        };
        std::sort(gone.begin(), gone.end(), before);
        std::erase_if(rows, [&](const IndexRow& row) {
            return std::binary_search(gone.begin(), gone.end(), SharedPair{row.viet, row.han},
                                      before);
        });
    }
    for (const SharedPair& added : entries)
        rows.push_back({added.reading, added.han, {}, {}, 0, ReadingKind::Unknown});
    return CompiledIndex::fromBytes(CompiledIndex::compile(std::move(rows), base.stamp(), content),
                                    nullptr);
}

} // namespace lookup
