// A reader for the parts of the m17n table syntax the word tables use. Each
// entry of the (map ...) section has to open and close on one line: that is
// how the tables are written, and it lets one broken entry be reported and
// skipped without the rest of the file being read askew.
#include "tools/mimtable.h"

#include <QFile>
#include <optional>

namespace tools {

namespace {

// The characters of a candidate string, each one candidate; combining marks
// and variation selectors stay with the character before them.
QStringList splitCharacters(const QString& text) {
    QStringList chars;
    for (qsizetype k = 0; k < text.size();) {
        const qsizetype width =
            text[k].isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QString one = text.mid(k, width);
        k += width;
        const char32_t code =
            width == 2 ? QChar::surrogateToUcs4(one[0], one[1]) : one[0].unicode();
        if (QChar::isSpace(code))
            continue;
        if (QChar::isMark(code) && !chars.isEmpty())
            chars.last() += one;
        else
            chars << one;
    }
    return chars;
}

class Reader {
public:
    Reader(const QString& text, QList<MimEntry>& entries, QList<MalformedLine>& malformed)
        : text_(text), entries_(entries), malformed_(malformed) {
        lineStarts_ << 0;
        for (qsizetype k = 0; k < text_.size(); ++k) {
            if (text_[k] == u'\n')
                lineStarts_ << k + 1;
        }
    }

    void run() {
        while (true) {
            skipSpace();
            if (atEnd())
                return;
            const QChar c = peek();
            if (c == u'(' && opensEntry() && sawMap_) {
                // The map section closed too early: keep reading its entries.
                reportStrayEntry();
                readEntry();
            } else if (c == u'(') {
                const int line = line_;
                advance();
                skipSpace();
                const QString head = readAtom();
                if (head == QLatin1String("map")) {
                    sawMap_ = true;
                    readMapSection();
                } else if (sawMap_ && !topLevelForms().contains(head)) {
                    report(line, QStringLiteral("unexpected text after the map"));
                    skipToLine(line + 1);
                } else {
                    skipOpenForm();
                }
            } else if (c == u')') {
                advance();
            } else if (sawMap_) {
                // Below the map only forms follow; text here is a broken
                // entry, and reading it as a string could swallow the rest.
                const int line = line_;
                report(line, QStringLiteral("unexpected text after the map"));
                skipToLine(line + 1);
            } else if (c == u'"') {
                QString ignored;
                readString(ignored, false);
            } else {
                readAtom();
            }
        }
    }

private:
    static const QStringList& topLevelForms() {
        static const QStringList forms = {
            QStringLiteral("input-method"), QStringLiteral("description"), QStringLiteral("title"),
            QStringLiteral("variable"),     QStringLiteral("command"),     QStringLiteral("module"),
            QStringLiteral("macro"),        QStringLiteral("include"),     QStringLiteral("state")};
        return forms;
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    QChar peek() const { return text_[pos_]; }

    void advance() {
        if (text_[pos_] == u'\n')
            ++line_;
        ++pos_;
    }

    static bool isDelimiter(QChar c) {
        return c.isSpace() || c == u'(' || c == u')' || c == u'"' || c == u';';
    }

    void skipSpace() {
        while (!atEnd()) {
            if (peek() == u';') {
                while (!atEnd() && peek() != u'\n')
                    advance();
            } else if (peek().isSpace()) {
                advance();
            } else {
                return;
            }
        }
    }

    void skipToLine(int line) {
        line_ = line;
        pos_ = line - 1 < lineStarts_.size() ? lineStarts_[line - 1] : text_.size();
    }

    void report(int line, const QString& reason) {
        const qsizetype start = lineStarts_.value(line - 1, text_.size());
        const qsizetype end = line < lineStarts_.size() ? lineStarts_[line] : text_.size();
        malformed_.append({line, text_.mid(start, end - start).trimmed(), reason});
    }

    // At the opening quote. Strings of entries must end on their line.
    bool readString(QString& out, bool oneLine) {
        advance();
        while (!atEnd()) {
            const QChar c = peek();
            if (c == u'"') {
                advance();
                return true;
            }
            if (c == u'\n' && oneLine)
                return false;
            if (c == u'\\') {
                advance();
                if (atEnd())
                    return false;
                const QChar e = peek();
                out += e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e;
            } else {
                out += c;
            }
            advance();
        }
        return false;
    }

    // At the question mark of ?c or ?\c.
    bool readCharLiteral(QString& out) {
        advance();
        if (!atEnd() && peek() == u'\\')
            advance();
        if (atEnd() || peek().isSpace())
            return false;
        out = peek();
        advance();
        if (out[0].isHighSurrogate() && !atEnd() && peek().isLowSurrogate()) {
            out += peek();
            advance();
        }
        return atEnd() || isDelimiter(peek());
    }

    QString readAtom() {
        const qsizetype start = pos_;
        while (!atEnd() && !isDelimiter(peek()))
            advance();
        return text_.mid(start, pos_ - start);
    }

    // Skips to the parenthesis that closes a form already opened.
    void skipOpenForm() {
        int depth = 1;
        while (depth > 0) {
            skipSpace();
            if (atEnd())
                return;
            const QChar c = peek();
            if (c == u'(') {
                ++depth;
                advance();
            } else if (c == u')') {
                --depth;
                advance();
            } else if (c == u'"') {
                QString ignored;
                readString(ignored, false);
            } else if (c == u'?') {
                QString ignored;
                readCharLiteral(ignored);
            } else {
                readAtom();
            }
        }
    }

    // Whether the parenthesis here opens an entry, ("key" ...), on its line.
    bool opensEntry() const {
        qsizetype k = pos_ + 1;
        while (k < text_.size() && (text_[k] == u' ' || text_[k] == u'\t'))
            ++k;
        return k < text_.size() && text_[k] == u'"';
    }

    void closeHere() {
        lastClose_ = line_;
        advance();
    }

    // An entry outside a named map: most likely a stray parenthesis closed
    // the map early, on the line that closed it last. Reported once; the
    // entries are still read.
    void reportStrayEntry() {
        if (lastClose_ > 0) {
            if (lastClose_ != reportedClose_)
                report(lastClose_, QStringLiteral("a map closes before its entries end"));
            reportedClose_ = lastClose_;
        } else if (!reportedNoMap_) {
            report(line_, QStringLiteral("an entry outside a named map"));
            reportedNoMap_ = true;
        }
    }

    // After "(map": named maps until the closing parenthesis.
    void readMapSection() {
        while (true) {
            skipSpace();
            if (atEnd())
                return;
            if (peek() == u')') {
                closeHere();
                return;
            }
            if (peek() == u'(' && opensEntry()) {
                reportStrayEntry();
                readEntry();
            } else if (peek() == u'(') {
                readNamedMap();
            } else {
                const int line = line_;
                report(line, QStringLiteral("unexpected text between maps"));
                skipToLine(line + 1);
            }
        }
    }

    void readNamedMap() {
        const int line = line_;
        advance();
        skipSpace();
        if (atEnd() || readAtom().isEmpty()) {
            report(line, QStringLiteral("a map without a name"));
            skipToLine(line + 1);
            return;
        }
        while (true) {
            skipSpace();
            if (atEnd())
                return;
            if (peek() == u')') {
                closeHere();
                return;
            }
            if (peek() == u'(') {
                readEntry();
            } else {
                const int junkLine = line_;
                report(junkLine, QStringLiteral("unexpected text between entries"));
                skipToLine(junkLine + 1);
            }
        }
    }

    void readEntry() {
        const int line = line_;
        QList<MimEntry> found;
        if (const QString reason = readEntryBody(line, found); !reason.isEmpty()) {
            report(line, reason);
            skipToLine(line + 1);
            return;
        }
        entries_.append(found);
    }

    // Whitespace within the entry's line; false when the line ended first.
    bool skipSpaceOnLine(int line) {
        skipSpace();
        return !atEnd() && line_ == line;
    }

    // An empty reason when the entry was read whole.
    QString readEntryBody(int line, QList<MimEntry>& found) {
        advance();
        if (!skipSpaceOnLine(line) || peek() != u'"')
            return QStringLiteral("the key is not a string");
        QString key;
        if (!readString(key, true))
            return QStringLiteral("a string is not closed");
        const auto add = [&](const QString& text) { found.append({key, text, line}); };
        while (true) {
            if (!skipSpaceOnLine(line))
                return QStringLiteral("the entry is not closed on its line");
            const QChar c = peek();
            if (c == u')') {
                advance();
                return {};
            }
            if (c == u'"') {
                QString text;
                if (!readString(text, true))
                    return QStringLiteral("a string is not closed");
                if (!text.isEmpty())
                    add(text);
            } else if (c == u'?') {
                QString ch;
                if (!readCharLiteral(ch))
                    return QStringLiteral("a character literal is not one character");
                add(ch);
            } else if (c == u'(') {
                if (const QString reason = readCandidates(line, add); !reason.isEmpty())
                    return reason;
            } else {
                const QString atom = readAtom();
                const auto code = characterCode(atom);
                if (!code)
                    return QStringLiteral("unexpected \"%1\"").arg(atom);
                add(QString::fromUcs4(&*code, 1));
            }
        }
    }

    // ("chars" ...) makes each character a candidate; (("ab" "cd")) each string.
    template <typename Add> QString readCandidates(int line, const Add& add) {
        advance();
        while (true) {
            if (!skipSpaceOnLine(line))
                return QStringLiteral("the entry is not closed on its line");
            const QChar c = peek();
            if (c == u')') {
                advance();
                return {};
            }
            if (c == u'"') {
                QString text;
                if (!readString(text, true))
                    return QStringLiteral("a string is not closed");
                for (const QString& one : splitCharacters(text))
                    add(one);
            } else if (c == u'(') {
                advance();
                while (true) {
                    if (!skipSpaceOnLine(line))
                        return QStringLiteral("the entry is not closed on its line");
                    if (peek() == u')') {
                        advance();
                        break;
                    }
                    QString text;
                    if (peek() != u'"' || !readString(text, true))
                        return QStringLiteral("a candidate list holds something else than strings");
                    if (!text.isEmpty())
                        add(text);
                }
            } else {
                return QStringLiteral("a candidate list holds \"%1\"").arg(readAtom());
            }
        }
    }

    // Numbers stand for characters: 19968 or 0x4E00.
    static std::optional<char32_t> characterCode(const QString& atom) {
        bool ok = false;
        const uint code = atom.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                              ? atom.mid(2).toUInt(&ok, 16)
                              : atom.toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        return static_cast<char32_t>(code);
    }

    const QString& text_;
    QList<MimEntry>& entries_;
    QList<MalformedLine>& malformed_;
    QList<qsizetype> lineStarts_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int lastClose_ = 0; // line of the last parenthesis that closed a map
    int reportedClose_ = 0;
    bool reportedNoMap_ = false;
    bool sawMap_ = false;
};

} // namespace

bool MimTable::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        entries_.clear();
        malformed_.clear();
        error_ = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    parse(QString::fromUtf8(file.readAll()));
    return true;
}

void MimTable::parse(const QString& text) {
    entries_.clear();
    malformed_.clear();
    error_.clear();
    Reader(text, entries_, malformed_).run();
}

} // namespace tools
