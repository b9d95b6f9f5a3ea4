#include "tests/common/testdictionary.h"

#include "secrets/builtinpassword.h"
#include "store/dictionarydb.h"
#include "store/dictionarywriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TestDictionary::TestDictionary(const TestDictionaryContent& content) {
    store::DictionaryWriter writer(path(), password());
    for (const auto& entry : content.entries)
        writer.addEntry(entry);
    for (const auto& row : content.strokes)
        writer.addStrokeRow(row.tnet, {row.han, row.uni, row.bo});
    for (const auto& row : content.radicals)
        writer.addRadical(row.net, {row.bo, row.uni});
    for (const auto& row : content.radicalCharacters)
        writer.addRadicalCharacter(row.bo, row.them, {row.han, row.uni});
    for (const auto& row : content.weights)
        writer.addWeight(row.viet, row.han, row.weight);
    for (const auto& row : content.marks)
        writer.addMark(row.viet, row.han, row.kind);
    for (const auto& row : content.glosses)
        writer.addGloss(row.viet, row.han, row.gloss);
    ok_ = writer.finish();
}

QString TestDictionary::path() const {
    return QDir(dir_.path()).filePath(QStringLiteral("zor.dat"));
}

bool TestDictionary::opensWith(const QString& path, const QByteArray& password) {
    store::DictionaryDb db(path, password);
    return db.openDictionary().ok;
}

bool TestDictionary::changePassword(const QString& path, const QByteArray& from,
                                    const QByteArray& to) {
    store::DictionaryDb db(path, from);
    return db.openDictionary().ok && db.changePassword(to).ok;
}

QByteArray TestDictionary::password() {
    return secrets::BuiltinPassword::value();
}

std::vector<store::DictEntry> TestDictionary::numberedEntries(const QString& reading, int count) {
    std::vector<store::DictEntry> entries;
    for (int i = 0; i < count; ++i) {
        const char32_t cp = 0x4E00 + static_cast<char32_t>(i);
        entries.push_back(
            {reading, QString::fromUcs4(&cp, 1), QStringLiteral("meaning %1").arg(i)});
    }
    return entries;
}

QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

qint64 pageCount(const QString& path) {
    return QFileInfo(path).size() / dictionaryPageSize;
}

bool damagePage(const QString& path, qint64 page) {
    const qint64 pages = pageCount(path);
    const qint64 number = page > 0 ? page : pages + page;
    if (number < 1 || number > pages)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 at = (number - 1) * dictionaryPageSize + dictionaryPageSize / 2;
    file.seek(at);
    QByteArray bytes = file.read(16);
    for (char& b : bytes)
        b = static_cast<char>(~b);
    file.seek(at);
    return file.write(bytes) == 16;
}
