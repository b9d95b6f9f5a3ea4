#include "tools/wordlist.h"

#include <QStringDecoder>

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

bool unescape(const QString& value, QString& out) {
    out.clear();
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\')) {
            out += value[i];
            continue;
        }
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

} // namespace

QByteArray headerLine() {
    return QByteArrayLiteral("viet\than\tnghia\n");
}

QByteArray formatEntry(const store::DictEntry& e) {
    return (escape(e.viet) + QLatin1Char('\t') + escape(e.han) + QLatin1Char('\t') +
            escape(e.nghia) + QLatin1Char('\n'))
        .toUtf8();
}

ParsedWordList parseWordList(const QByteArray& content) {
    ParsedWordList result;
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) {
        result.problems.push_back({1, QStringLiteral("the file is empty")});
        return result;
    }
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        QByteArray bytes = lines[i];
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (i == 0 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString line = decoder.decode(bytes);
        if (decoder.hasError()) {
            result.problems.push_back({lineNumber, QStringLiteral("not UTF-8 text")});
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (i == 0) {
            if (fields !=
                QStringList{QStringLiteral("viet"), QStringLiteral("han"), QStringLiteral("nghia")})
                result.problems.push_back(
                    {lineNumber, QStringLiteral("the first line must be: viet, han, nghia "
                                                "separated by tabs")});
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        if (fields.size() != 2 && fields.size() != 3) {
            result.problems.push_back(
                {lineNumber,
                 QStringLiteral("expected 3 tab-separated fields, found %1").arg(fields.size())});
            continue;
        }
        store::DictEntry entry;
        if (!unescape(fields[0], entry.viet) || !unescape(fields[1], entry.han) ||
            !unescape(fields.value(2), entry.nghia)) {
            result.problems.push_back({lineNumber, QStringLiteral("a bad \\ escape")});
            continue;
        }
        if (entry.viet.isEmpty() || entry.han.isEmpty()) {
            result.problems.push_back(
                {lineNumber, QStringLiteral("the reading and the character must not be empty")});
            continue;
        }
        result.entries.push_back(entry);
    }
    return result;
}

} // namespace tools
