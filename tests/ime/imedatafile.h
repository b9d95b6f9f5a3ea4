// The input method's data file written by hand for the tests, in the format
// ime/imedata.h describes: the input method's tests make their own data
// without the tools that build the installed file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <map>

class ImeDataFile {
public:
    // Adds a reading's characters, in the order offered, after any it has.
    void add(const QString& reading, const QStringList& characters) {
        QStringList& row = table_[reading.toUtf8()];
        for (const QString& c : characters) {
            if (!row.contains(c))
                row.append(c);
        }
    }

    // The file's bytes: the header, the readings sorted by their UTF-8
    // bytes, their characters, then the text.
    QByteArray contents() const {
        QByteArray text;
        QByteArray readings;
        QByteArray candidates;
        quint32 candidateCount = 0;
        for (const auto& [reading, characters] : table_) {
            appendWord(readings, quint32(text.size()));
            appendWord(readings, quint32(reading.size()));
            text.append(reading);
            appendWord(readings, candidateCount);
            appendWord(readings, quint32(characters.size()));
            for (const QString& c : characters) {
                const QByteArray bytes = c.toUtf8();
                appendWord(candidates, quint32(text.size()));
                appendWord(candidates, quint32(bytes.size()));
                text.append(bytes);
                ++candidateCount;
            }
        }
        QByteArray file("PLNIME01", 8);
        appendWord(file, quint32(table_.size()));
        appendWord(file, candidateCount);
        appendWord(file, quint32(text.size()));
        return file + readings + candidates + text;
    }

    // False, with the reason in error, when the file cannot be written.
    bool write(const QString& path, QString* error) const {
        QFile file(path);
        const QByteArray bytes = contents();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size() || !file.flush()) {
            *error = path + QStringLiteral(": ") + file.errorString();
            return false;
        }
        return true;
    }

private:
    static void appendWord(QByteArray& out, quint32 value) {
        const quint32 little = qToLittleEndian(value);
        out.append(reinterpret_cast<const char*>(&little), sizeof little);
    }

    // Keyed by UTF-8 bytes: the order the reader's binary search expects.
    std::map<QByteArray, QStringList> table_;
};
