// libFuzzer target: arbitrary bytes as a file of counted lines (the context
// model). Reading must end within the model's bounds, count every pair no
// more often than its first character was followed, and read the same text
// the same way twice.
// Built with -DPELINART_BUILD_FUZZ=ON (clang); run on demand:
// build-fuzz/bin/fuzz_context tests/fuzz/corpus/context -max_total_time=300
#include "lookup/contextmodel.h"

#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto model = lookup::ContextModel::fromText(text);
    check(model != nullptr);
    check(model->pairs() <= lookup::ContextModel::maxPairs);
    check(model->characterCount() <= lookup::ContextModel::maxCharacters);
    check(model->total() >= 0);
    // Every two characters of the text, as bytes, asked for.
    for (std::size_t i = 0; i + 1 < size && i < 64; ++i) {
        const std::string_view a = text.substr(i, 3), b = text.substr(i + 1, 3);
        check(model->pairCount(a, b) <= model->followed(a));
        check(model->count(a) >= 0);
    }
    const auto again = lookup::ContextModel::fromText(text);
    check(again->pairs() == model->pairs() && again->total() == model->total() &&
          again->isCut() == model->isCut());
    return 0;
}
