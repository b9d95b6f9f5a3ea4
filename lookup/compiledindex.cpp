#include "lookup/compiledindex.h"

#include "lookup/boundedfile.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <unordered_map>

namespace lookup {
namespace {

constexpr char magic[8] = {'P', 'L', 'N', 'I', 'D', 'X', '0', '1'};
constexpr std::size_t headerWords = 12;
constexpr std::uint32_t fullFlag = 1;

static_assert(std::endian::native == std::endian::little,
              "the index is read word for word as little-endian");

// The text of the index, each string once.
class TextPool {
public:
    explicit TextPool(std::string_view token) { text_.append(token); }

    std::pair<std::uint32_t, std::uint32_t> add(std::string_view s) {
        if (s.empty())
            return {0, 0};
        const auto [it, added] = at_.try_emplace(std::string(s), std::uint32_t(text_.size()));
        if (added)
            text_.append(s);
        return {it->second, std::uint32_t(s.size())};
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::unordered_map<std::string, std::uint32_t> at_;
};

// An entry being compiled: a row, or the rows of one character under one
// reading taken together (meanings joined, the higher weight, the firmer mark).
struct Item {
    std::string han, viet, meaning;
    std::uint32_t weight = 0;
    ReadingKind kind = ReadingKind::Unknown;
    std::uint32_t number = 0; // its entry number once written
};

void joinMeaning(std::string& kept, const std::string& more) {
    if (more.empty() || more == kept)
        return;
    kept = kept.empty() ? more : kept + "; " + more;
}

// Most likely first; ties by character, then reading, in code point order.
bool rankedBefore(const Item* a, const Item* b) {
    if (a->weight != b->weight)
        return a->weight > b->weight;
    if (a->han != b->han)
        return a->han < b->han;
    return a->viet < b->viet;
}

struct Table {
    // key -> (ranked, by code)
    std::map<std::string, std::pair<std::vector<Item*>, std::vector<Item*>>> rows;
};

void appendWords(std::string& out, const std::vector<std::uint32_t>& words) {
    out.append(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(std::uint32_t));
}

} // namespace

std::string foldReading(std::string_view reading) {
    const QString decomposed = QString::fromUtf8(reading.data(), qsizetype(reading.size()))
                                   .normalized(QString::NormalizationForm_D)
                                   .toLower();
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        folded += c == QChar(0x0111) ? QLatin1Char('d') : c; // đ
    }
    return folded.toStdString();
}

std::string CompiledIndex::compile(const std::vector<IndexRow>& rows, const IndexStamp& stamp,
                                   Content content) {
    const bool full = content == Content::Full;
    std::vector<Item> rowItems;
    rowItems.reserve(rows.size());
    for (const IndexRow& row : rows) {
        if (row.viet.empty() || row.han.empty())
            continue;
        rowItems.push_back({row.han, row.viet, full ? row.meaning : std::string(),
                            row.weight, row.kind, 0});
    }
    // One merged item per (reading, character); a character with one row
    // under a reading is that row.
    std::map<std::pair<std::string, std::string>, std::vector<Item*>> pairs;
    for (Item& item : rowItems)
        pairs[{item.viet, item.han}].push_back(&item);
    std::vector<std::unique_ptr<Item>> mergedItems;
    std::map<std::pair<std::string, std::string>, Item*> merged;
    for (auto& [key, group] : pairs) {
        if (group.size() == 1) {
            merged[key] = group.front();
            continue;
        }
        auto one = std::make_unique<Item>(*group.front());
        for (std::size_t i = 1; i < group.size(); ++i) {
            joinMeaning(one->meaning, group[i]->meaning);
            one->weight = std::max(one->weight, group[i]->weight);
            if (one->kind == ReadingKind::Unknown)
                one->kind = group[i]->kind;
        }
        merged[key] = one.get();
        mergedItems.push_back(std::move(one));
    }

    Table readings, characters, toneless;
    for (Item& item : rowItems) { // as added
        readings.rows[item.viet].second.push_back(&item);
        characters.rows[item.han].second.push_back(&item);
    }
    for (auto& [key, one] : merged) {
        readings.rows[key.first].first.push_back(one);
        characters.rows[key.second].first.push_back(one);
        toneless.rows[foldReading(key.first)].first.push_back(one);
    }
    for (auto& [viet, lists] : readings.rows) {
        std::sort(lists.first.begin(), lists.first.end(), rankedBefore);
        std::stable_sort(lists.second.begin(), lists.second.end(),
                         [](const Item* a, const Item* b) { return a->han < b->han; });
    }
    for (auto& [han, lists] : characters.rows) {
        // The usual Sino-Vietnamese reading first, then the others by weight.
        std::sort(lists.first.begin(), lists.first.end(), [](const Item* a, const Item* b) {
            const bool svA = a->kind == ReadingKind::SinoVietnamese;
            const bool svB = b->kind == ReadingKind::SinoVietnamese;
            if (svA != svB)
                return svA;
            if (a->weight != b->weight)
                return a->weight > b->weight;
            return a->viet < b->viet;
        });
        std::stable_sort(lists.second.begin(), lists.second.end(),
                         [](const Item* a, const Item* b) { return a->viet < b->viet; });
    }
    for (auto& [folded, lists] : toneless.rows) {
        // A character under two of the syllables keeps its better place.
        std::sort(lists.first.begin(), lists.first.end(), rankedBefore);
        std::vector<Item*> kept;
        for (Item* item : lists.first) {
            if (std::none_of(kept.begin(), kept.end(),
                             [&](const Item* k) { return k->han == item->han; }))
                kept.push_back(item);
        }
        lists.first = std::move(kept);
    }

    // Entries: every row, then the merged items.
    TextPool pool(stamp.token);
    std::vector<std::uint32_t> entryWords, listWords;
    auto writeEntry = [&](Item& item) {
        item.number = std::uint32_t(entryWords.size() / CompiledIndex::entryWords);
        for (const std::string* s : {&item.han, &item.viet, &item.meaning}) {
            const auto [offset, length] = pool.add(*s);
            entryWords.push_back(offset);
            entryWords.push_back(length);
        }
        entryWords.push_back(item.weight);
        entryWords.push_back(std::uint32_t(item.kind));
    };
    for (Item& item : rowItems)
        writeEntry(item);
    for (auto& item : mergedItems)
        writeEntry(*item);
    auto writeList = [&](const std::vector<Item*>& items, std::vector<std::uint32_t>& table) {
        table.push_back(std::uint32_t(listWords.size()));
        table.push_back(std::uint32_t(items.size()));
        for (const Item* item : items)
            listWords.push_back(item->number);
    };
    auto writeTable = [&](const Table& source, bool twoLists) {
        std::vector<std::uint32_t> table;
        for (const auto& [key, lists] : source.rows) {
            const auto [offset, length] = pool.add(key);
            table.push_back(offset);
            table.push_back(length);
            writeList(lists.first, table);
            if (twoLists)
                writeList(lists.second, table);
        }
        return table;
    };
    // For typing only the ranked lists are kept: no list by code, no
    // readings of characters.
    if (!full) {
        for (auto& [viet, lists] : readings.rows)
            lists.second.clear();
        characters.rows.clear();
    }
    const std::vector<std::uint32_t> readingTable = writeTable(readings, true);
    const std::vector<std::uint32_t> tonelessTable = writeTable(toneless, false);
    const std::vector<std::uint32_t> characterTable = writeTable(characters, true);

    const std::vector<std::uint32_t> header = {
        full ? fullFlag : 0u,
        std::uint32_t(stamp.changes & 0xffffffffu),
        std::uint32_t(stamp.changes >> 32),
        std::uint32_t(entryWords.size() / CompiledIndex::entryWords),
        std::uint32_t(readingTable.size() / readingWords),
        std::uint32_t(tonelessTable.size() / tonelessWords),
        std::uint32_t(characterTable.size() / readingWords),
        std::uint32_t(listWords.size()),
        std::uint32_t(pool.text().size()),
        std::uint32_t(stamp.token.size()),
        std::uint32_t(rowItems.size()),
        0u,
    };
    std::string out(magic, sizeof magic);
    appendWords(out, header);
    appendWords(out, entryWords);
    appendWords(out, readingTable);
    appendWords(out, tonelessTable);
    appendWords(out, characterTable);
    appendWords(out, listWords);
    out += pool.text();
    return out;
}

std::unique_ptr<const CompiledIndex> CompiledIndex::fromBytes(std::string_view bytes,
                                                              std::string* error) {
    std::unique_ptr<CompiledIndex> index(new CompiledIndex());
    std::string why;
    if (!index->load(bytes, &why)) {
        if (error)
            *error = why;
        return nullptr;
    }
    return index;
}

std::unique_ptr<const CompiledIndex> CompiledIndex::readFile(const std::string& path,
                                                             std::string* error) {
    std::string why;
    const std::optional<std::string> bytes = BoundedFile::read(path, maxFileSize, nullptr, &why);
    if (!bytes) {
        if (error)
            *error = why;
        return nullptr;
    }
    auto index = fromBytes(*bytes, &why);
    if (!index && error)
        *error = path + ": " + why;
    return index;
}

bool CompiledIndex::load(std::string_view bytes, std::string* error) {
    auto fail = [&](const char* why) {
        *error = why;
        return false;
    };
    constexpr std::size_t start = sizeof magic + headerWords * 4;
    if (bytes.size() < start || std::memcmp(bytes.data(), magic, sizeof magic) != 0)
        return fail("not a look-up index (wrong signature)");
    std::uint32_t header[headerWords];
    std::memcpy(header, bytes.data() + sizeof magic, sizeof header);
    const std::uint32_t flags = header[0];
    const std::uint64_t entryCount = header[3], readingCount = header[4],
                        tonelessCount = header[5], characterCount = header[6],
                        listCount = header[7], textSize = header[8], tokenLength = header[9];
    if ((flags & ~fullFlag) != 0 || header[11] != 0)
        return fail("a look-up index of another version");
    const std::uint64_t words = entryCount * entryWords + readingCount * readingWords +
                                tonelessCount * tonelessWords + characterCount * readingWords +
                                listCount;
    if (start + words * 4 + textSize != bytes.size())
        return fail("the sizes in the header do not match the file");
    if (tokenLength > textSize)
        return fail("the dictionary's token lies outside the text");

    const char* at = bytes.data() + start;
    auto take = [&](std::vector<std::uint32_t>& into, std::uint64_t count) {
        into.resize(count);
        std::memcpy(into.data(), at, count * 4);
        at += count * 4;
    };
    take(entries_, entryCount * entryWords);
    take(readings_, readingCount * readingWords);
    take(toneless_, tonelessCount * tonelessWords);
    take(characters_, characterCount * readingWords);
    take(lists_, listCount);
    text_.assign(at, textSize);
    isFull_ = (flags & fullFlag) != 0;
    stamp_ = {text_.substr(0, tokenLength), std::uint64_t(header[2]) << 32 | header[1]};
    rowCount_ = header[10];
    if (rowCount_ > entryCount)
        return fail("more rows than entries");

    // Everything a look-up follows must lie inside: checked once here, so
    // that a look-up never checks.
    auto inText = [&](std::uint32_t offset, std::uint32_t length) {
        return offset <= textSize && length <= textSize - offset;
    };
    for (std::size_t e = 0; e < entryCount; ++e) {
        const std::uint32_t* w = &entries_[e * entryWords];
        if (!inText(w[0], w[1]) || !inText(w[2], w[3]) || !inText(w[4], w[5]) || w[1] == 0 ||
            w[3] == 0 || w[7] > std::uint32_t(ReadingKind::Nom))
            return fail("an entry points outside the file");
    }
    auto listSound = [&](std::uint32_t first, std::uint32_t count) {
        if (first > listCount || count > listCount - first)
            return false;
        return std::all_of(lists_.begin() + first, lists_.begin() + first + count,
                           [&](std::uint32_t n) { return n < entryCount; });
    };
    auto tableSound = [&](const std::vector<std::uint32_t>& table, std::size_t width) {
        std::string_view previous;
        for (std::size_t i = 0; i * width < table.size(); ++i) {
            const std::uint32_t* w = &table[i * width];
            if (!inText(w[0], w[1]) || !listSound(w[2], w[3]))
                return false;
            if (width == readingWords && !listSound(w[4], w[5]))
                return false;
            const std::string_view current = text(w[0], w[1]);
            if (i > 0 && !(previous < current))
                return false;
            previous = current;
        }
        return true;
    };
    if (!tableSound(readings_, readingWords) || !tableSound(toneless_, tonelessWords) ||
        !tableSound(characters_, readingWords))
        return fail("a table is out of order or points outside the file");
    return true;
}

std::size_t CompiledIndex::size() const {
    return (entries_.size() + readings_.size() + toneless_.size() + characters_.size() +
            lists_.size()) *
               sizeof(std::uint32_t) +
           text_.size();
}

CompiledIndex::Entry CompiledIndex::entry(std::uint32_t number) const {
    const std::uint32_t* w = &entries_[std::size_t(number) * entryWords];
    return {text(w[0], w[1]), text(w[2], w[3]), text(w[4], w[5]), w[6], ReadingKind(w[7])};
}

std::string_view CompiledIndex::readingText(std::size_t index) const {
    return text(readings_[index * readingWords], readings_[index * readingWords + 1]);
}

std::optional<std::size_t> CompiledIndex::search(const std::vector<std::uint32_t>& table,
                                                 std::size_t width, std::string_view key) const {
    std::size_t low = 0, high = table.size() / width;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const int order = text(table[middle * width], table[middle * width + 1]).compare(key);
        if (order < 0)
            low = middle + 1;
        else if (order > 0)
            high = middle;
        else
            return middle;
    }
    return std::nullopt;
}

CompiledIndex::Lists CompiledIndex::listsAt(const std::vector<std::uint32_t>& table,
                                            std::size_t width, std::size_t index) const {
    const std::uint32_t* w = &table[index * width];
    const std::span<const std::uint32_t> all(lists_);
    Lists lists{all.subspan(w[2], w[3]), {}};
    lists.byCode = width == readingWords ? all.subspan(w[4], w[5]) : lists.ranked;
    return lists;
}

std::optional<CompiledIndex::Lists> CompiledIndex::reading(std::string_view key) const {
    const auto found = search(readings_, readingWords, key);
    return found ? std::optional(listsAt(readings_, readingWords, *found)) : std::nullopt;
}

std::optional<CompiledIndex::Lists> CompiledIndex::toneless(std::string_view key) const {
    const auto found = search(toneless_, tonelessWords, key);
    return found ? std::optional(listsAt(toneless_, tonelessWords, *found)) : std::nullopt;
}

std::optional<CompiledIndex::Lists> CompiledIndex::character(std::string_view key) const {
    const auto found = search(characters_, readingWords, key);
    return found ? std::optional(listsAt(characters_, readingWords, *found)) : std::nullopt;
}

} // namespace lookup
