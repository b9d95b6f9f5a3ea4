#include "tools/unihandata.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <bzlib.h>
#include <limits>

namespace tools {

char32_t parseCodePoint(QStringView text) {
    if (!text.startsWith(u"U+"))
        return 0;
    bool ok = false;
    const uint value = text.mid(2).toUInt(&ok, 16);
    return ok && value <= 0x10FFFF ? static_cast<char32_t>(value) : 0;
}

QString codePointText(char32_t cp) {
    return QStringLiteral("U+%1").arg(static_cast<uint>(cp), 4, 16, QLatin1Char('0')).toUpper();
}

QString characterText(char32_t cp) {
    return QString::fromUcs4(&cp, 1);
}

std::optional<QByteArray> readMaybeCompressed(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QByteArray raw = file.readAll();
    if (!path.endsWith(QLatin1String(".bz2")))
        return raw;

    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) {
        *error = QStringLiteral("cannot decompress %1").arg(path);
        return std::nullopt;
    }
    QByteArray out;
    out.resize(std::max<qsizetype>(raw.size() * 8, 1 << 16));
    stream.next_in = raw.data();
    stream.avail_in = static_cast<unsigned>(raw.size());
    qsizetype produced = 0;
    int rc = BZ_OK;
    while (rc == BZ_OK) {
        if (produced == out.size())
            out.resize(out.size() * 2);
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<unsigned>(
            std::min<qsizetype>(out.size() - produced, std::numeric_limits<unsigned>::max()));
        const unsigned room = stream.avail_out;
        rc = BZ2_bzDecompress(&stream);
        produced += room - stream.avail_out;
        // bzlib stops with room left for output only when it wants more input:
        // all of the file was given, so the file ends too early. Asking again
        // would never get further.
        if (rc == BZ_OK && stream.avail_in == 0 && stream.avail_out > 0)
            rc = BZ_UNEXPECTED_EOF;
    }
    BZ2_bzDecompressEnd(&stream);
    if (rc == BZ_UNEXPECTED_EOF) {
        *error = QStringLiteral("%1 is cut short: the file ends before its compressed data "
                                "does (an incomplete download or copy?)")
                     .arg(path);
        return std::nullopt;
    }
    if (rc != BZ_STREAM_END) {
        *error = QStringLiteral("%1 is damaged: its compressed data cannot be read").arg(path);
        return std::nullopt;
    }
    out.truncate(produced);
    return out;
}

namespace {

// Finds name in dir, compressed or not.
QString locate(const QDir& dir, const QString& name) {
    for (const QString& candidate : {name + QStringLiteral(".bz2"), name}) {
        if (dir.exists(candidate))
            return dir.filePath(candidate);
    }
    return dir.filePath(name + QStringLiteral(".bz2"));
}

void applyField(UnihanCharacter& c, QByteArrayView field, const QString& value) {
    if (field == "kVietnamese") {
        c.vietnamese = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    } else if (field == "kDefinition") {
        c.definition = value;
    } else if (field == "kTotalStrokes") {
        // One count, or the simplified then the traditional count.
        const QStringList counts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        c.totalStrokes = counts.isEmpty() ? QString() : counts.last();
    } else if (field == "kRSUnicode") {
        // "85.5", "120'.3" (a simplified form of radical 120): radical number and the rest.
        const QString first = value.section(QLatin1Char(' '), 0, 0);
        const QString number = first.section(QLatin1Char('.'), 0, 0).remove(QLatin1Char('\''));
        c.radical = number.toInt();
        c.extraStrokes = first.section(QLatin1Char('.'), 1, 1);
    } else if (field == "kFrequency") {
        c.frequency = value.toInt();
    } else if (field == "kTraditionalVariant") {
        for (const QString& item : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (const char32_t cp = parseCodePoint(item.section(QLatin1Char('<'), 0, 0)))
                c.traditional.append(characterText(cp));
        }
    }
}

bool readUnihanFile(const QString& path, UnihanData& data, QString* error) {
    const auto content = readMaybeCompressed(path, error);
    if (!content)
        return false;
    static const QByteArrayView wanted[] = {"kVietnamese", "kDefinition",         "kTotalStrokes",
                                            "kRSUnicode",  "kTraditionalVariant", "kFrequency"};
    const QByteArrayView all(*content);
    for (qsizetype start = 0, end = 0; start < all.size(); start = end + 1) {
        end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        const QByteArrayView line = all.sliced(start, end - start);
        if (line.isEmpty() || line.front() == '#')
            continue;
        const qsizetype tab1 = line.indexOf('\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf('\t', tab1 + 1);
        if (tab2 < 0)
            continue;
        const QByteArrayView field = line.sliced(tab1 + 1, tab2 - tab1 - 1);
        if (std::find(std::begin(wanted), std::end(wanted), field) == std::end(wanted))
            continue;
        const char32_t cp = parseCodePoint(QString::fromLatin1(line.first(tab1)));
        if (!cp)
            continue;
        QString value = QString::fromUtf8(line.sliced(tab2 + 1));
        if (value.endsWith(QLatin1Char('\r')))
            value.chop(1);
        applyField(data.characters[cp], field, value);
    }
    return true;
}

} // namespace

std::optional<UnihanData> UnihanData::load(const QString& dirPath, QString* error) {
    const QDir dir(dirPath);
    UnihanData data;
    for (const char* name :
         {"Unihan_Readings.txt", "Unihan_IRGSources.txt", "Unihan_Variants.txt"}) {
        if (!readUnihanFile(locate(dir, QString::fromLatin1(name)), data, error))
            return std::nullopt;
    }
    // Frequencies only order the candidates: a Unihan without them still builds.
    const QString frequencies = locate(dir, QStringLiteral("Unihan_DictionaryLikeData.txt"));
    if (QFile::exists(frequencies) && !readUnihanFile(frequencies, data, error))
        return std::nullopt;
    const auto radicals =
        readMaybeCompressed(dir.filePath(QStringLiteral("CJKRadicals.txt")), error);
    if (!radicals)
        return std::nullopt;
    // "1; 2F00; 4E00": radical number (primed for simplified forms); radical; ideograph.
    for (const QString& line : QString::fromUtf8(*radicals).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char(';'));
        if (parts.size() < 3 || parts[0].contains(QLatin1Char('\'')))
            continue;
        bool okNumber = false, okIdeograph = false;
        const int number = parts[0].trimmed().toInt(&okNumber);
        const uint ideograph = parts[2].trimmed().toUInt(&okIdeograph, 16);
        if (okNumber && okIdeograph)
            data.radicals.insert(number, static_cast<char32_t>(ideograph));
    }
    if (data.radicals.size() != 214) {
        *error = QStringLiteral("CJKRadicals.txt lists %1 radicals, expected 214")
                     .arg(data.radicals.size());
        return std::nullopt;
    }
    return data;
}

} // namespace tools
