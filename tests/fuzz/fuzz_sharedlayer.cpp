// libFuzzer target: arbitrary bytes as a file of the shared folder (what the
// program and the input method leave each other). Every field read is clean
// text that keeps the lines apart, every count is above 0 and at most the
// largest kept, and what is read writes out and reads back the same.
// Built with -DPELINART_BUILD_FUZZ=ON (clang); run on demand:
// build-fuzz/bin/fuzz_sharedlayer tests/fuzz/corpus/sharedlayer -max_total_time=300
#include "lookup/cleantext.h"
#include "lookup/sharedlayer.h"

#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkField(const std::string& field) {
    check(lookup::SharedLayer::fieldFits(field) && lookup::CleanText::isClean(field));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lookup::SharedLayer layer = lookup::SharedLayer::parse(text);
    for (const auto* list : {&layer.entries, &layer.deleted}) {
        for (const lookup::SharedPair& p : *list) {
            checkField(p.reading);
            checkField(p.han);
        }
    }
    for (const lookup::SharedPick& p : layer.picks) {
        checkField(p.reading);
        checkField(p.han);
        check(p.count > 0 && p.count <= lookup::SharedLayer::maxCount && p.last >= 0);
    }
    const lookup::SharedLayer again = lookup::SharedLayer::parse(layer.serialize());
    check(again.entries == layer.entries && again.deleted == layer.deleted &&
          again.picks == layer.picks && again.generation == layer.generation);
    return 0;
}
