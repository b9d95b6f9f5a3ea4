// libFuzzer target: arbitrary bytes as a compiled index file. Loading must end
// and either refuse the bytes or give an index whose every look-up ends,
// stays inside it and offers clean text, and whose rows compile into an index
// again. Each input is tried as it is, and with its checksum made right, so
// that what lies behind the checksum is reached too.
// Built with -DPELINART_BUILD_FUZZ=ON (clang); run on demand:
// build-fuzz/bin/fuzz_index tests/fuzz/corpus/index -max_total_time=300
#include "lookup/cleantext.h"
#include "lookup/compiledindex.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkLists(const lookup::CompiledIndex& index, const lookup::CompiledIndex::Lists& lists) {
    for (const auto* list : {&lists.ranked, &lists.byCode}) {
        for (const std::uint32_t n : *list) {
            check(n < index.entryCount());
            const lookup::CompiledIndex::Entry e = index.entry(n);
            check(!e.han.empty() && !e.reading.empty());
            check(lookup::CleanText::isClean(e.han) && lookup::CleanText::isClean(e.reading) &&
                  lookup::CleanText::isClean(e.meaning) && lookup::CleanText::isClean(e.gloss));
        }
    }
}

void lookUp(const lookup::CompiledIndex& index, std::string_view key) {
    if (const auto found = index.reading(key))
        checkLists(index, *found);
    if (const auto found = index.toneless(key))
        checkLists(index, *found);
    if (const auto found = index.character(key))
        checkLists(index, *found);
}

void tryBytes(const std::string& bytes) {
    std::string error;
    const auto index = lookup::CompiledIndex::fromBytes(bytes, &error);
    if (!index) {
        check(!error.empty());
        return;
    }
    for (std::size_t r = 0; r < index->readingCount(); ++r) {
        const std::string_view reading = index->readingText(r);
        check(index->readingAt(reading) == r);
        checkLists(*index, index->readingLists(r));
        lookUp(*index, reading);
    }
    for (const char* key : {"", "nam", "zzq", "nguoi", "\xe5\x8d\x97", "\xff"})
        lookUp(*index, key);
    // What it holds compiles again, and reads back.
    const std::string again =
        lookup::CompiledIndex::compile(index->rows(), index->stamp(),
                                       index->isFull() ? lookup::CompiledIndex::Content::Full
                                                       : lookup::CompiledIndex::Content::Typing);
    check(lookup::CompiledIndex::fromBytes(again, &error) != nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    tryBytes(bytes);
    if (size > 4) {
        const std::uint32_t sum =
            lookup::CompiledIndex::checksum(std::string_view(bytes).substr(0, size - 4));
        std::memcpy(bytes.data() + size - 4, &sum, 4);
        tryBytes(bytes);
    }
    return 0;
}
