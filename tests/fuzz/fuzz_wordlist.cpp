// libFuzzer target: arbitrary bytes as a word list. Reading must end with
// entries or problems, never both; what it accepts must be written back by
// formatEntry/formatPick and read again unchanged; a short line limit must
// only turn long lines into problems.
// Built with -DPELINART_BUILD_FUZZ=ON (clang); run on demand:
// build-fuzz/bin/fuzz_wordlist tests/fuzz/corpus/wordlist -max_total_time=300
#include "tools/wordlist.h"

#include <QBuffer>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

tools::ParsedWordList readWith(const QByteArray& content, const tools::WordListLimits& limits) {
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return tools::readWordList(buffer, limits);
}

// Reading refuses control characters; only the escapes give tabs and line breaks.
bool onlyEscapedControls(const QString& value) {
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u != u'\t' && u != u'\n' && u != u'\r' && (u < 0x20 || (u >= 0x7F && u <= 0x9F)))
            return false;
    }
    return true;
}

bool sameEntries(const std::vector<store::DictEntry>& a, const std::vector<store::DictEntry>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].viet != b[i].viet || a[i].han != b[i].han || a[i].nghia != b[i].nghia)
            return false;
    }
    return true;
}

bool samePicks(const std::vector<store::Pick>& a, const std::vector<store::Pick>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].viet != b[i].viet || a[i].han != b[i].han || a[i].count != b[i].count)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const tools::ParsedWordList parsed = tools::parseWordList(content);
    check(parsed.problems.size() <= 100);
    check(!parsed.stoppedEarly || !parsed.problems.empty());
    for (const tools::WordListProblem& problem : parsed.problems)
        check(problem.line >= 1 && !problem.what.isEmpty());

    for (const store::DictEntry& entry : parsed.entries) {
        check(!entry.viet.isEmpty() && !entry.han.isEmpty());
        check(onlyEscapedControls(entry.viet) && onlyEscapedControls(entry.han) &&
              onlyEscapedControls(entry.nghia));
    }
    for (const store::Pick& pick : parsed.picks)
        check(!pick.viet.isEmpty() && !pick.han.isEmpty() && pick.count > 0);

    // Whatever was read, written again, reads back the same.
    if (parsed.problems.empty()) {
        QByteArray written = tools::headerLine();
        for (const store::DictEntry& entry : parsed.entries)
            written += tools::formatEntry(entry);
        if (!parsed.picks.empty()) {
            written += tools::picksHeader();
            for (const store::Pick& pick : parsed.picks)
                written += tools::formatPick(pick);
        }
        const tools::ParsedWordList again = tools::parseWordList(written);
        check(again.problems.empty());
        check(sameEntries(parsed.entries, again.entries));
        check(samePicks(parsed.picks, again.picks));
    }

    // A short line limit only adds problems: a list read whole with it reads
    // the same as without it.
    tools::WordListLimits limits;
    limits.maxLineBytes = size > 0 ? data[0] % 64 + 1 : 1;
    limits.maxProblems = 3;
    const tools::ParsedWordList limited = readWith(content, limits);
    check(limited.problems.size() <= 3);
    if (limited.problems.empty()) {
        check(parsed.problems.empty());
        check(sameEntries(parsed.entries, limited.entries));
        check(samePicks(parsed.picks, limited.picks));
    }
    return 0;
}
