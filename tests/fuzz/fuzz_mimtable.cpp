// libFuzzer target: arbitrary bytes as an m17n table (.mim). Reading must end,
// give every entry a key's line inside the text and a candidate that is not
// empty, report malformed lines inside the text, and read the same text the
// same way twice.
// Built with -DPELINART_BUILD_FUZZ=ON (clang); run on demand:
// build-fuzz/bin/fuzz_mimtable tests/fuzz/corpus/mimtable -max_total_time=300
#include "tools/mimtable.h"

#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;

    tools::MimTable table;
    table.parse(text);
    for (const tools::MimEntry& entry : table.entries()) {
        check(entry.line >= 1 && entry.line <= lines);
        check(!entry.text.isEmpty());
    }
    for (const tools::MalformedLine& bad : table.malformedLines()) {
        check(bad.line >= 1 && bad.line <= lines);
        check(!bad.reason.isEmpty());
    }
    check(table.errorString().isEmpty());

    tools::MimTable again;
    again.parse(text);
    check(again.entries().size() == table.entries().size());
    check(again.malformedLines().size() == table.malformedLines().size());
    for (qsizetype i = 0; i < table.entries().size(); ++i) {
        const tools::MimEntry& a = table.entries()[i];
        const tools::MimEntry& b = again.entries()[i];
        check(a.key == b.key && a.text == b.text && a.line == b.line);
    }
    return 0;
}
