// The input method's data for the tests: readings and their characters in
// the order offered, compiled into the index the input method reads, without
// the tools that build the installed file.
#pragma once

#include "lookup/compiledindex.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

class ImeDataFile {
public:
    // Adds a reading's characters, in the order offered, after any it has.
    void add(const QString& reading, const QStringList& characters) {
        for (const QString& c : characters)
            rows_.push_back({reading.toStdString(), c.toStdString(), {}, {}, --weight_, {}});
    }

    // The build token the program writes beside entries made for this data;
    // none by default.
    void setToken(const std::string& token) { token_ = token; }

    QByteArray contents() const {
        return QByteArray::fromStdString(lookup::CompiledIndex::compile(
            rows_, {token_, 0}, lookup::CompiledIndex::Content::Typing));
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
    std::vector<lookup::IndexRow> rows_;
    std::string token_;
    // Falling: each character added comes after those before it.
    std::uint32_t weight_ = 1'000'000;
};
