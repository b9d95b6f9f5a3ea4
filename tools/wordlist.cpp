/*
 * Reads and writes the word list as tab-separated UTF-8 text, one record a line. escape and
 * unescape turn a backslash, tab, line feed or carriage return inside a value into a two-character
 * sequence and back, so a written value never breaks its line or adds a field. readWordList takes
 * bounded lines from LineReader, decodes each one, and moves through the parts header, entries,
 * picks header and picks, collecting entries, picks and problems. Reading stops at the first size
 * or line-count limit, or once maxProblems problems are recorded. parseWordList runs the same
 * reader over an in-memory buffer with the default limits.
 */
#include "tools/wordlist.h"

#include <QBuffer>
#include <QStringDecoder>
#include <algorithm>

namespace tools {
namespace {

QString escape(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

// The inverse of escape. It returns false on a backslash followed by anything but \, t, n or r,
// for example "\q", and out then holds only the part decoded so far.
bool unescape(const QString& value, QString& out) {
    out.clear();
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\')) {
            out += value[i];
            continue;
        }
        // A backslash as the last character has nothing to escape.
        if (++i == value.size())
            return false;
        switch (value[i].unicode()) {
        case '\\':
            out += QLatin1Char('\\');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        default:
            return false;
        }
    }
    return true;
}

// C0 (below 0x20), DEL (0x7F) and C1 (0x80 to 0x9F).
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Zero-padded upper-case hex of at least four digits: 0x1B gives "001B".
QString hex4(int code) {
    return QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

// Compared with the raw bytes of a line after the carriage return and byte-order mark are removed,
// so "[picks] " with a trailing space is not the section line.
const QByteArray picksSection = QByteArrayLiteral("[picks]");

// Lines of a device, each at most limit bytes: reading stops at a longer
// one, so that no line, however long (or endless), is held in memory or read
// to its end. Read in blocks and split here: a line may hold NUL bytes, which
// the C library's line reading behind a QFile on standard input would cut at.
class LineReader {
public:
    // limit bounds one line in bytes; totalLimit bounds the whole input and is only reported
    // through pastTotal, never enforced here.
    LineReader(QIODevice& input, qsizetype limit, qint64 totalLimit)
        : input_(input), limit_(limit), totalLimit_(totalLimit) {}

    // False at the end of the input. tooLong: the line is longer than the
    // limit, and what follows it is not read.
    bool next(QByteArray& line, bool& tooLong) {
        line.clear();
        tooLong = false;
        bool any = false;
        for (;;) {
            if (position_ == block_.size()) {
                block_.resize(blockSize);
                const qint64 n = input_.read(block_.data(), blockSize);
                // A read error (-1) is handled like the end of input.
                block_.resize(n > 0 ? n : 0);
                position_ = 0;
                // Input that ends without a final line feed still yields its last partial line;
                // the call after that returns false.
                if (n <= 0)
                    return any;
                // Counted by whole blocks, so pastTotal can become true while lines of the current
                // block remain unread.
                total_ += n;
            }
            any = true;
            const qsizetype end = block_.indexOf('\n', position_);
            const qsizetype stop = end < 0 ? block_.size() : end;
            const qsizetype size = stop - position_;
            // The check covers what was gathered from earlier blocks too. With a 65536-byte limit,
            // a 70000-byte line fills the first 64 KiB block exactly (65536, not over), and the
            // next piece pushes it past the limit.
            if (line.size() + size > limit_) {
                tooLong = true;
                // position_ is not advanced, so the reader is not positioned at a line start
                // afterwards; the caller has to stop reading.
                line.clear();
                return true;
            }
            line.append(block_.constData() + position_, size);
            // Skips the line feed; a carriage return before it stays in the line for the caller to
            // remove.
            position_ = end < 0 ? block_.size() : end + 1;
            if (end >= 0)
                return true;
        }
    }

    // True once more than the total limit was read.
    bool pastTotal() const { return total_ > totalLimit_; }

private:
    static constexpr qint64 blockSize = 64 * 1024;
    QIODevice& input_;
    qsizetype limit_;
    qint64 totalLimit_;
    qint64 total_ = 0;
    QByteArray block_;
    qsizetype position_ = 0;
};

// A whole number above 0; a count past the largest kept is that largest.
bool parseCount(const QString& text, int& count) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Clamped before ok is checked; a negative value passes through unchanged and is rejected at
    // the end.
    count = int(std::min<qlonglong>(value, store::Pick::maxCount));
    // toLongLong fails both on overflow and on text that is no number; the digit test below
    // separates the two. Example: "99999999999999999999" is all digits, so it is accepted as
    // maxCount, while "12a" is rejected.
    if (!ok) {
        // Past what a number holds: digits alone, not all zeros, are as
        // large as any.
        const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        const bool zero =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char('0'); });
        count = store::Pick::maxCount;
        return digits && !zero;
    }
    // A leading '+' is rejected even where it parses, so "+5" is not a count.
    return value > 0 && !text.startsWith(QLatin1Char('+'));
}

} // namespace

// toUcs4 joins surrogate pairs so the whole code point is returned; tab is allowed because it
// separates the fields.
int firstControl(const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        if (c != '\t' && isControl(c))
            return static_cast<int>(c);
    }
    return -1;
}

QString printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (isControl(c.unicode()))
            out += QStringLiteral("\\u") + hex4(c.unicode());
        else
            out += c;
    }
    return out;
}

// A carriage return is still escaped here; only line feed and tab are kept.
QString printableMessage(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char('\n') && c != QLatin1Char('\t') && isControl(c.unicode()))
            out += QStringLiteral("\\u") + hex4(c.unicode());
        else
            out += c;
    }
    return out;
}

// Exactly the fields readWordList requires on the first line.
QByteArray headerLine() {
    return QByteArrayLiteral("viet\than\tnghia\n");
}

// After escaping, each entry is one line with exactly two tabs, so reading splits it into three
// fields even when the meaning is empty.
QByteArray formatEntry(const store::DictEntry& e) {
    return (escape(e.viet) + QLatin1Char('\t') + escape(e.han) + QLatin1Char('\t') +
            escape(e.nghia) + QLatin1Char('\n'))
        .toUtf8();
}

QByteArray picksHeader() {
    return picksSection + QByteArrayLiteral("\nviet\than\tcount\n");
}

QByteArray formatPick(const store::Pick& pick) {
    return (escape(pick.viet) + QLatin1Char('\t') + escape(pick.han) + QLatin1Char('\t') +
            QString::number(pick.count) + QLatin1Char('\n'))
        .toUtf8();
}

// Taken by value because it is sorted in place.
QByteArray formatPicks(std::vector<store::Pick> picks) {
    if (picks.empty())
        return {};
    std::sort(picks.begin(), picks.end(), [](const store::Pick& a, const store::Pick& b) {
        // Reading first, then character; std::sort is not stable, so picks equal in both keep no
        // set order.
        return a.viet != b.viet ? a.viet < b.viet : a.han < b.han;
    });
    QByteArray section = picksHeader();
    for (const store::Pick& pick : picks)
        section += formatPick(pick);
    return section;
}

ParsedWordList readWordList(QIODevice& input, const WordListLimits& limits) {
    ParsedWordList result;
    LineReader reader(input, limits.maxLineBytes, limits.maxBytes);
    enum class Part { Header, Entries, PicksHeader, Picks } part = Part::Header;
    // Records the problem and returns whether reading may go on: with maxProblems at 100, the
    // 100th problem returns false.
    const auto problem = [&](int line, const QString& what) {
        result.problems.push_back({line, what});
        return static_cast<int>(result.problems.size()) < limits.maxProblems;
    };
    QByteArray bytes;
    bool tooLong = false;
    int lineNumber = 0;
    while (reader.next(bytes, tooLong)) {
        // Checked before the line is used, so a list past the byte limit is rejected even when
        // each line is well formed.
        if (reader.pastTotal()) {
            problem(lineNumber + 1, QStringLiteral("the list is larger than %1 MiB")
                                        .arg(limits.maxBytes / (1024 * 1024)));
            result.stoppedEarly = true;
            result.stoppedAtLimit = true;
            return result;
        }
        // Checked before counting the new line, so an input of exactly maxLines lines is accepted
        // and only a further line stops the reading.
        if (lineNumber == limits.maxLines) {
            problem(lineNumber + 1,
                    QStringLiteral("the list has more than %1 lines").arg(limits.maxLines));
            result.stoppedEarly = true;
            result.stoppedAtLimit = true;
            return result;
        }
        ++lineNumber;
        bool goOn = true;
        if (tooLong) {
            problem(lineNumber,
                    QStringLiteral("the line is longer than %1 bytes").arg(limits.maxLineBytes));
            result.stoppedEarly = true;
            result.stoppedAtLimit = true;
            return result;
        } else {
            // Accepts CRLF line endings.
            if (bytes.endsWith('\r'))
                bytes.chop(1);
            // A UTF-8 byte-order mark is dropped only on the first line.
            if (lineNumber == 1 && bytes.startsWith("\xEF\xBB\xBF"))
                bytes.remove(0, 3);
            // A new decoder for each line keeps one line's error from marking the next; splitting
            // at the line feed byte never cuts a multi-byte UTF-8 sequence.
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString line = decoder.decode(bytes);
            // Control characters are looked for only in text that decoded cleanly.
            const int control = decoder.hasError() ? -1 : firstControl(line);
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (decoder.hasError()) {
                goOn = problem(lineNumber, QStringLiteral("not UTF-8 text"));
            } else if (control >= 0) {
                goOn = problem(
                    lineNumber,
                    QStringLiteral("a control character (U+%1) in the text").arg(hex4(control)));
            } else if (part == Part::Header) {
                // The first line is taken as the header whatever it holds, even when blank, and
                // the part moves on either way so the rest is still checked.
                part = Part::Entries;
                if (fields != QStringList{QStringLiteral("viet"), QStringLiteral("han"),
                                          QStringLiteral("nghia")})
                    goOn = problem(lineNumber, QStringLiteral("the first line must be: viet, han, "
                                                              "nghia separated by tabs"));
            } else if (line.trimmed().isEmpty()) {
                // blank lines are allowed anywhere
            } else if (part == Part::Entries && bytes == picksSection) {
                // Recognised only among the entries, so a second "[picks]" line inside the picks
                // is read as a one-field pick and reported.
                part = Part::PicksHeader;
            } else if (part == Part::PicksHeader) {
                part = Part::Picks;
                if (fields != QStringList{QStringLiteral("viet"), QStringLiteral("han"),
                                          QStringLiteral("count")})
                    goOn =
                        problem(lineNumber, QStringLiteral("after [picks] the line must be: "
                                                           "viet, han, count separated by tabs"));
            } else if (part == Part::Picks) {
                // Pick fields are not trimmed, unlike entry fields.
                store::Pick pick;
                if (fields.size() != 3) {
                    goOn = problem(lineNumber, QStringLiteral("expected 3 tab-separated fields, "
                                                              "found %1")
                                                   .arg(fields.size()));
                } else if (!unescape(fields[0], pick.viet) || !unescape(fields[1], pick.han)) {
                    goOn = problem(lineNumber, QStringLiteral("a bad \\ escape"));
                } else if (pick.viet.isEmpty() || pick.han.isEmpty()) {
                    goOn = problem(lineNumber, QStringLiteral("the reading and the character "
                                                              "must not be empty"));
                } else if (!parseCount(fields[2], pick.count)) {
                    goOn = problem(lineNumber, QStringLiteral("the count must be a whole number "
                                                              "above 0"));
                } else {
                    result.picks.push_back(pick);
                }
            } else if (fields.size() != 2 && fields.size() != 3) {
                goOn = problem(lineNumber, QStringLiteral("expected 3 tab-separated fields, "
                                                          "found %1")
                                               .arg(fields.size()));
            } else {
                store::DictEntry entry;
                // && stops at the first bad escape, leaving the later fields undecoded.
                const bool escaped = unescape(fields[0], entry.viet) &&
                                     unescape(fields[1], entry.han) &&
                                     unescape(fields.value(2), entry.nghia);
                // Stored as the editor stores them: no blanks around the
                // reading and the character; the meaning as typed.
                entry.viet = entry.viet.trimmed();
                entry.han = entry.han.trimmed();
                if (!escaped)
                    goOn = problem(lineNumber, QStringLiteral("a bad \\ escape"));
                else if (entry.viet.isEmpty() || entry.han.isEmpty())
                    goOn = problem(lineNumber, QStringLiteral("the reading and the character "
                                                              "must not be empty"));
                else
                    result.entries.push_back(entry);
            }
        }
        // goOn is false only once the problem limit is reached; stoppedAtLimit is left unset
        // because no size limit was hit.
        if (!goOn) {
            result.stoppedEarly = true;
            return result;
        }
    }
    // These end-of-input problems are added without the problem limit.
    if (lineNumber == 0)
        result.problems.push_back({1, QStringLiteral("the file is empty")});
    else if (part == Part::PicksHeader)
        result.problems.push_back({lineNumber, QStringLiteral("[picks] has no header line")});
    return result;
}

// Default limits apply, so content over 64 MiB is reported and not parsed.
ParsedWordList parseWordList(const QByteArray& content) {
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return readWordList(buffer);
}

} // namespace tools
