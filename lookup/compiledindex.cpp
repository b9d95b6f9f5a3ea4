#include "lookup/compiledindex.h"

#include "lookup/boundedfile.h"
#include "lookup/cleantext.h"

#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace lookup {
namespace {

constexpr char magic[8] = {'P', 'L', 'N', 'I', 'D', 'X', '0', '3'};
constexpr std::size_t headerWords = 12;
constexpr std::uint32_t fullFlag = 1;

static_assert(std::endian::native == std::endian::little,
              "the index is read word for word as little-endian");

// The text of the index, each string once.
// The strings added must outlive the pool: it keeps views of them.
class TextPool {
public:
    explicit TextPool(std::string_view token) { text_.append(token); }

    std::pair<std::uint32_t, std::uint32_t> add(std::string_view s) {
        if (s.empty())
            return {0, 0};
        const auto [it, added] = at_.try_emplace(s, std::uint32_t(text_.size()));
        if (added)
            text_.append(s);
        return {it->second, std::uint32_t(s.size())};
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::unordered_map<std::string_view, std::uint32_t> at_;
};

constexpr std::uint32_t unwritten = 0xffffffffu;

// An entry being compiled: a row, or the rows of one character under one
// reading taken together (meanings joined, the higher weight, the firmer
// mark).
struct Item {
    std::string han, viet, meaning, gloss;
    std::uint32_t weight = 0;
    ReadingKind kind = ReadingKind::Unknown;
    std::uint32_t number = unwritten; // its entry number once written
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

// A table's rows by key, in key order: the ranked list and the list by code.
struct Group {
    std::string key;
    std::vector<Item*> first, second;
};
struct Table {
    std::vector<Group> rows;
};

// Items sorted by key, made into groups; key(item) names an item's group.
template <typename Key>
void groupInto(const std::vector<Item*>& sorted, Key key, bool second, Table& table) {
    std::size_t at = 0;
    for (Item* item : sorted) {
        const std::string& k = key(*item);
        while (at < table.rows.size() && table.rows[at].key < k)
            ++at;
        if (at == table.rows.size() || table.rows[at].key != k)
            table.rows.insert(table.rows.begin() + std::ptrdiff_t(at), Group{k, {}, {}});
        (second ? table.rows[at].second : table.rows[at].first).push_back(item);
    }
}

void appendWords(std::string& out, const std::vector<std::uint32_t>& words) {
    out.append(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(std::uint32_t));
}

// CRC-32 (the polynomial of zlib and PNG): every change of a few bits, and
// every burst of up to 32, is seen.
constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// Words copied into a table; nothing to copy from an empty one.
void copyWords(std::vector<std::uint32_t>& into, const char* from, std::size_t count) {
    into.resize(count);
    if (count > 0)
        std::memcpy(into.data(), from, count * sizeof(std::uint32_t));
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

std::string CompiledIndex::compile(std::vector<IndexRow> rows, const IndexStamp& stamp,
                                   Content content) {
    const bool full = content == Content::Full;
    std::vector<Item> rowItems;
    rowItems.reserve(rows.size());
    for (IndexRow& row : rows) {
        // A reading or character that is not clean text is never offered; a
        // meaning is kept as written (what shows it escapes its control
        // characters), made valid UTF-8.
        if (row.viet.empty() || row.han.empty() || !CleanText::isClean(row.viet) ||
            !CleanText::isClean(row.han))
            continue;
        if (full && !CleanText::isValidUtf8(row.meaning))
            row.meaning = CleanText::cleaned(row.meaning);
        if (full && !CleanText::isValidUtf8(row.gloss))
            row.gloss = CleanText::cleaned(row.gloss);
        rowItems.push_back(
            {std::move(row.han), std::move(row.viet), full ? std::move(row.meaning) : std::string(),
             full ? std::move(row.gloss) : std::string(), row.weight, row.kind, unwritten});
    }
    // One merged item per (reading, character); a character with one row
    // under a reading is that row. Rows of a pair next to each other, as added.
    std::vector<Item*> byPair(rowItems.size());
    for (std::size_t i = 0; i < rowItems.size(); ++i)
        byPair[i] = &rowItems[i];
    std::stable_sort(byPair.begin(), byPair.end(), [](const Item* a, const Item* b) {
        if (const int order = a->viet.compare(b->viet); order != 0)
            return order < 0;
        return a->han < b->han;
    });
    std::vector<std::unique_ptr<Item>> mergedItems;
    std::vector<Item*> merged;
    for (std::size_t i = 0; i < byPair.size();) {
        std::size_t end = i + 1;
        while (end < byPair.size() && byPair[end]->viet == byPair[i]->viet &&
               byPair[end]->han == byPair[i]->han)
            ++end;
        if (end == i + 1) {
            merged.push_back(byPair[i]);
        } else {
            auto one = std::make_unique<Item>(*byPair[i]);
            for (std::size_t k = i + 1; k < end; ++k) {
                joinMeaning(one->meaning, byPair[k]->meaning);
                // The bundled data has one row a pair: another row with a
                // meaning of its own is the user's, and the meanings then
                // show as written, without the gloss put before them.
                if (!byPair[k]->meaning.empty() && byPair[k]->meaning != byPair[i]->meaning)
                    one->gloss.clear();
                one->weight = std::max(one->weight, byPair[k]->weight);
                if (one->kind == ReadingKind::Unknown)
                    one->kind = byPair[k]->kind;
            }
            merged.push_back(one.get());
            mergedItems.push_back(std::move(one));
        }
        i = end;
    }

    // Each table from its items sorted by key (a sort, not a map: the
    // groups come in key order, the by-code lists in their order already).
    const auto viet = [](const Item& item) -> const std::string& { return item.viet; };
    const auto han = [](const Item& item) -> const std::string& { return item.han; };
    Table readings, characters, toneless;
    groupInto(byPair, viet, true, readings); // by reading, then character, rows as added
    groupInto(merged, viet, false, readings);
    std::vector<Item*> byCharacter = byPair;
    std::stable_sort(byCharacter.begin(), byCharacter.end(),
                     [](const Item* a, const Item* b) { return a->han < b->han; });
    groupInto(byCharacter, han, true, characters); // by character, then reading
    std::vector<Item*> mergedByCharacter = merged;
    std::stable_sort(mergedByCharacter.begin(), mergedByCharacter.end(),
                     [](const Item* a, const Item* b) { return a->han < b->han; });
    groupInto(mergedByCharacter, han, false, characters);
    // Each reading folded once; readings of one toneless form together.
    std::vector<std::pair<std::string, const Group*>> folded;
    folded.reserve(readings.rows.size());
    for (const Group& reading : readings.rows)
        folded.emplace_back(foldReading(reading.key), &reading);
    std::stable_sort(folded.begin(), folded.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [form, reading] : folded) {
        if (toneless.rows.empty() || toneless.rows.back().key != form)
            toneless.rows.push_back({form, {}, {}});
        auto& into = toneless.rows.back().first;
        into.insert(into.end(), reading->first.begin(), reading->first.end());
    }
    for (auto& [key, ranked, byCode] : readings.rows)
        std::sort(ranked.begin(), ranked.end(), rankedBefore);
    for (auto& [key, lists, byCode] : characters.rows) {
        // The usual Sino-Vietnamese reading first, then the others by weight.
        std::sort(lists.begin(), lists.end(), [](const Item* a, const Item* b) {
            const bool svA = a->kind == ReadingKind::SinoVietnamese;
            const bool svB = b->kind == ReadingKind::SinoVietnamese;
            if (svA != svB)
                return svA;
            if (a->weight != b->weight)
                return a->weight > b->weight;
            return a->viet < b->viet;
        });
    }
    for (auto& [form, ranked, unused] : toneless.rows) {
        // A character under two of the syllables keeps its better place.
        std::sort(ranked.begin(), ranked.end(), rankedBefore);
        std::vector<Item*> kept;
        for (Item* item : ranked) {
            if (std::none_of(kept.begin(), kept.end(),
                             [&](const Item* k) { return k->han == item->han; }))
                kept.push_back(item);
        }
        ranked = std::move(kept);
    }

    // Entries: the candidates of each reading next to each other, in the
    // order offered (what a look-up reads lies together), then the rows
    // listed by code alone.
    TextPool pool(stamp.token);
    std::vector<std::uint32_t> entryWords, listWords;
    auto writeEntry = [&](Item& item) {
        if (item.number != unwritten)
            return;
        item.number = std::uint32_t(entryWords.size() / CompiledIndex::entryWords);
        for (const std::string* s : {&item.han, &item.viet, &item.meaning, &item.gloss}) {
            const auto [offset, length] = pool.add(*s);
            entryWords.push_back(offset);
            entryWords.push_back(length);
        }
        entryWords.push_back(item.weight);
        entryWords.push_back(std::uint32_t(item.kind));
    };
    for (const Group& reading : readings.rows) {
        for (Item* item : reading.first)
            writeEntry(*item);
    }
    if (full) {
        for (Item& item : rowItems)
            writeEntry(item);
    }
    auto writeList = [&](const std::vector<Item*>& items, std::vector<std::uint32_t>& table) {
        table.push_back(std::uint32_t(listWords.size()));
        table.push_back(std::uint32_t(items.size()));
        for (const Item* item : items)
            listWords.push_back(item->number);
    };
    auto writeTable = [&](const Table& source, bool twoLists) {
        std::vector<std::uint32_t> table;
        for (const Group& group : source.rows) {
            const auto [offset, length] = pool.add(group.key);
            table.push_back(offset);
            table.push_back(length);
            writeList(group.first, table);
            if (twoLists)
                writeList(group.second, table);
        }
        return table;
    };
    // For typing only the ranked lists are kept: no list by code, no
    // readings of characters.
    if (!full) {
        for (Group& reading : readings.rows)
            reading.second.clear();
        characters.rows.clear();
    }
    const std::vector<std::uint32_t> readingTable = writeTable(readings, true);
    const std::vector<std::uint32_t> tonelessTable = writeTable(toneless, false);
    const std::vector<std::uint32_t> characterTable = writeTable(characters, true);
    // The readings by hash: twice as many slots as readings (a power of
    // two), each its reading's place + 1, probed one after the other.
    std::uint32_t hashSize = 2;
    while (hashSize < readings.rows.size() * 2)
        hashSize *= 2;
    std::vector<std::uint32_t> hashTable(hashSize, 0);
    std::uint32_t place = 0;
    for (const Group& reading : readings.rows) {
        std::uint32_t slot = textHash(reading.key) & (hashSize - 1);
        while (hashTable[slot] != 0)
            slot = (slot + 1) & (hashSize - 1);
        hashTable[slot] = ++place;
    }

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
        hashSize,
    };
    std::string out(magic, sizeof magic);
    appendWords(out, header);
    appendWords(out, entryWords);
    appendWords(out, readingTable);
    appendWords(out, tonelessTable);
    appendWords(out, characterTable);
    appendWords(out, listWords);
    appendWords(out, hashTable);
    out += pool.text();
    appendWords(out, {checksum(out)});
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
    const std::uint64_t entryCount = header[3], readingCount = header[4], tonelessCount = header[5],
                        characterCount = header[6], listCount = header[7], textSize = header[8],
                        tokenLength = header[9];
    const std::uint64_t hashSize = header[11];
    if ((flags & ~fullFlag) != 0)
        return fail("a look-up index of another version");
    if (hashSize < 2 || (hashSize & (hashSize - 1)) != 0 || hashSize < readingCount * 2)
        return fail("the table of readings by hash has a wrong size");
    const std::uint64_t words = entryCount * entryWords + readingCount * readingWords +
                                tonelessCount * tonelessWords + characterCount * readingWords +
                                listCount + hashSize;
    if (start + words * 4 + textSize + checksumSize != bytes.size())
        return fail("the sizes in the header do not match the file");
    if (tokenLength > textSize)
        return fail("the dictionary's token lies outside the text");

    const char* at = bytes.data() + start;
    auto take = [&](std::vector<std::uint32_t>& into, std::uint64_t count) {
        copyWords(into, at, count);
        at += count * 4;
    };
    take(entries_, entryCount * entryWords);
    take(readings_, readingCount * readingWords);
    take(toneless_, tonelessCount * tonelessWords);
    take(characters_, characterCount * readingWords);
    take(lists_, listCount);
    take(hashSlots_, hashSize);
    text_.assign(at, textSize);
    isFull_ = (flags & fullFlag) != 0;
    stamp_ = {text_.substr(0, tokenLength), std::uint64_t(header[2]) << 32 | header[1]};
    rowCount_ = header[10];

    // Every reading is found by its hash, and every slot names a reading,
    // each reading once: with at least as many slots again as readings, half
    // the table is empty, and every probe ends at an empty slot.
    std::vector<bool> named(std::size_t(readingCount), false);
    for (const std::uint32_t slot : hashSlots_) {
        if (slot > readingCount)
            return fail("the table of readings by hash points outside the file");
        if (slot == 0)
            continue;
        if (named[slot - 1])
            return fail("the table of readings by hash names a reading twice");
        named[slot - 1] = true;
    }

    // Everything a look-up follows must lie inside: checked once here, so
    // that a look-up never checks.
    auto inText = [&](std::uint32_t offset, std::uint32_t length) {
        return offset <= textSize && length <= textSize - offset;
    };
    for (std::size_t e = 0; e < entryCount; ++e) {
        const std::uint32_t* w = &entries_[e * entryWords];
        if (!inText(w[0], w[1]) || !inText(w[2], w[3]) || !inText(w[4], w[5]) ||
            !inText(w[6], w[7]) || w[1] == 0 || w[3] == 0 || w[9] > std::uint32_t(ReadingKind::Nom))
            return fail("an entry points outside the file");
    }
    // What is offered and typed is clean text (the input method's toolkit
    // aborts on invalid UTF-8; a control character typed is a keystroke);
    // meanings are valid UTF-8.
    for (std::size_t e = 0; e < entryCount; ++e) {
        const std::uint32_t* w = &entries_[e * entryWords];
        if (!CleanText::isClean(text(w[0], w[1])) || !CleanText::isClean(text(w[2], w[3])) ||
            !CleanText::isValidUtf8(text(w[4], w[5])) || !CleanText::isValidUtf8(text(w[6], w[7])))
            return fail("an entry holds text that is not clean UTF-8");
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
            if ((i > 0 && !(previous < current)) || !CleanText::isClean(current))
                return false;
            previous = current;
        }
        return true;
    };
    if (!tableSound(readings_, readingWords) || !tableSound(toneless_, tonelessWords) ||
        !tableSound(characters_, readingWords))
        return fail("a table is out of order or points outside the file");
    // Every reading is found by its hash.
    for (std::size_t i = 0; i < readingCount; ++i) {
        const std::string_view reading = readingText(i);
        if (readingAt(reading, textHash(reading)) != i)
            return fail("a reading is missing from the table by hash");
    }
    // Last, what no check of its structure sees: a changed byte of text or
    // weight.
    std::uint32_t kept = 0;
    std::memcpy(&kept, bytes.data() + bytes.size() - checksumSize, checksumSize);
    if (checksum(bytes.substr(0, bytes.size() - checksumSize)) != kept)
        return fail("the checksum does not match: the file is damaged");
    makePrefixes(toneless_, tonelessWords, tonelessPrefixes_);
    makePrefixes(characters_, readingWords, characterPrefixes_);
    return true;
}

std::uint32_t CompiledIndex::checksum(std::string_view bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes)
        crc = crcTable[(crc ^ std::uint8_t(c)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

std::size_t CompiledIndex::size() const {
    return (entries_.size() + readings_.size() + toneless_.size() + characters_.size() +
            lists_.size() + hashSlots_.size()) *
               sizeof(std::uint32_t) +
           (tonelessPrefixes_.size() + characterPrefixes_.size()) * sizeof(std::uint64_t) +
           text_.size();
}

CompiledIndex::Entry CompiledIndex::entry(std::uint32_t number) const {
    const std::uint32_t* w = &entries_[std::size_t(number) * entryWords];
    return {text(w[0], w[1]), text(w[2], w[3]), text(w[4], w[5]), text(w[6], w[7]), w[8],
            ReadingKind(w[9])};
}

std::vector<IndexRow> CompiledIndex::rows() const {
    std::vector<IndexRow> out;
    out.reserve(entryCount());
    for (std::size_t r = 0; r < readingCount(); ++r) {
        for (const std::uint32_t n : readingLists(r).ranked) {
            const Entry e = entry(n);
            out.push_back({std::string(e.reading), std::string(e.han), std::string(e.meaning),
                           std::string(e.gloss), e.weight, e.kind});
        }
    }
    return out;
}

std::string_view CompiledIndex::readingText(std::size_t index) const {
    return text(readings_[index * readingWords], readings_[index * readingWords + 1]);
}

std::uint64_t CompiledIndex::prefixKey(std::string_view text) {
    // The first eight bytes, big-endian: ordered as the texts are.
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i)
        key = key << 8 | (i < text.size() ? std::uint8_t(text[i]) : 0u);
    return key;
}

void CompiledIndex::makePrefixes(const std::vector<std::uint32_t>& table, std::size_t width,
                                 std::vector<std::uint64_t>& prefixes) const {
    prefixes.resize(table.size() / width);
    for (std::size_t i = 0; i < prefixes.size(); ++i)
        prefixes[i] = prefixKey(text(table[i * width], table[i * width + 1]));
}

std::optional<std::size_t> CompiledIndex::search(const std::vector<std::uint32_t>& table,
                                                 const std::vector<std::uint64_t>& prefixes,
                                                 std::size_t width, std::string_view key) const {
    // Halving over the prefixes (one small array), then the few rows that
    // share the key's prefix compared whole.
    const std::uint64_t prefix = prefixKey(key);
    auto row = std::lower_bound(prefixes.begin(), prefixes.end(), prefix);
    for (; row != prefixes.end() && *row == prefix; ++row) {
        const std::size_t at = std::size_t(row - prefixes.begin());
        const int order = text(table[at * width], table[at * width + 1]).compare(key);
        if (order == 0)
            return at;
        if (order > 0)
            break;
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

std::uint32_t CompiledIndex::textHash(std::string_view text) {
    // FNV-1a: the same in every build, as the file keeps its hashSize.
    std::uint32_t hash = 2166136261u;
    for (char c : text)
        hash = (hash ^ std::uint8_t(c)) * 16777619u;
    return hash;
}

std::optional<std::size_t> CompiledIndex::readingAt(std::string_view key,
                                                    std::uint32_t hash) const {
    const std::size_t mask = hashSlots_.size() - 1;
    // At least one slot in two is empty (checked at load): a probe ends.
    // It never goes round the table more than once whatever the table holds.
    std::size_t slot = hash & mask;
    for (std::size_t probes = 0; probes < hashSlots_.size(); ++probes, slot = (slot + 1) & mask) {
        const std::uint32_t place = hashSlots_[slot];
        if (place == 0)
            return std::nullopt;
        if (readingText(place - 1) == key)
            return place - 1;
    }
    return std::nullopt;
}

std::optional<std::size_t> CompiledIndex::readingAt(std::string_view key) const {
    return readingAt(key, textHash(key));
}

std::optional<CompiledIndex::Lists> CompiledIndex::reading(std::string_view key) const {
    const auto found = readingAt(key);
    return found ? std::optional(listsAt(readings_, readingWords, *found)) : std::nullopt;
}

std::optional<CompiledIndex::Lists> CompiledIndex::toneless(std::string_view key) const {
    const auto found = search(toneless_, tonelessPrefixes_, tonelessWords, key);
    return found ? std::optional(listsAt(toneless_, tonelessWords, *found)) : std::nullopt;
}

std::optional<CompiledIndex::Lists> CompiledIndex::character(std::string_view key) const {
    const auto found = search(characters_, characterPrefixes_, readingWords, key);
    return found ? std::optional(listsAt(characters_, readingWords, *found)) : std::nullopt;
}

} // namespace lookup
