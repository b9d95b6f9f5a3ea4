// The input method's files, whatever is found in their place: each case is
// read without a crash, a hang or a large allocation, and says why it was
// refused in one line; a file in use may be replaced or cut short without
// harm, since what was read is held in memory of the process's own. A hang
// fails by the test's time limit.
#include "ime/learnedchoices.h"
#include "lookup/compiledindex.h"
#include "tests/ime/imedatafile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray validData() {
    ImeDataFile file;
    file.add(QStringLiteral("nam"), {QStringLiteral("南"), QStringLiteral("男")});
    file.add(QStringLiteral("người"), {QStringLiteral("𠊛")});
    return file.contents();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Puts in place what a row names; false when the machine cannot make it.
bool makeCase(const QString& kind, const QString& path, const QByteArray& valid) {
    if (kind == "truncated")
        return writeFile(path, valid.left(valid.size() / 2));
    if (kind == "empty")
        return writeFile(path, {});
    if (kind == "foreign")
        return writeFile(path,
                         QByteArray("#!/bin/sh\necho this is no data of ours\n").repeated(20));
    if (kind == "huge") {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) &&
               file.resize(qint64(lookup::CompiledIndex::maxFileSize) + 1);
    }
    if (kind == "fifo")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == "device")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == "folder")
        return QDir().mkpath(path);
    if (kind == "unreadable")
        return writeFile(path, valid) && QFile::setPermissions(path, {});
    return false;
}

} // namespace

class ImeFilesTest : public QObject {
    Q_OBJECT

private slots:
    void damagedDataIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("truncated") << "truncated"
                                   << "";
        QTest::newRow("empty") << "empty"
                               << "signature";
        QTest::newRow("foreign") << "foreign"
                                 << "";
        QTest::newRow("huge") << "huge"
                              << "larger than";
        QTest::newRow("a FIFO") << "fifo"
                                << "not a regular file";
        QTest::newRow("a link to /dev/zero") << "device"
                                             << "not a regular file";
        QTest::newRow("a folder") << "folder"
                                  << "not a regular file";
        QTest::newRow("unreadable") << "unreadable"
                                    << "Permission denied";
    }
    void damagedDataIsRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        if (kind == "unreadable" && ::geteuid() == 0)
            QSKIP("root reads a file of mode 000");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pelinart-ime.dat"));
        QVERIFY(makeCase(kind, path, validData()));
        std::string error;
        QVERIFY(!lookup::CompiledIndex::readFile(path.toStdString(), &error));
        QVERIFY(!error.empty());
        QVERIFY2(error.find('\n') == std::string::npos, error.c_str()); // one line in the log
        QVERIFY2(said.isEmpty() || QString::fromStdString(error).contains(said), error.c_str());
    }

    // Read once into memory: the file replaced in place or cut short while in
    // use (an install, a copy over it) changes nothing for the loaded data.
    void dataInUseSurvivesItsFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pelinart-ime.dat"));
        QVERIFY(writeFile(path, validData()));
        std::string error;
        const auto data = lookup::CompiledIndex::readFile(path.toStdString(), &error);
        QVERIFY2(data, error.c_str());
        QVERIFY(::truncate(QFile::encodeName(path).constData(), 0) == 0);
        const auto lists = data->reading("nam");
        QVERIFY(lists);
        QCOMPARE(lists->ranked.size(), std::size_t(2));
        QCOMPARE(data->entry(lists->ranked[1]).han, std::string_view("男"));
        QVERIFY(writeFile(path, QByteArray(4096, 'x')));
        QCOMPARE(data->entry(lists->ranked[0]).han, std::string_view("南"));
    }

    // The learned choices: a missing file is no choice yet; a file that
    // cannot be read as it is fails (the engine then never writes over it).
    void choicesThatCannotBeReadAreSaidSo_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("loads");
        QTest::newRow("missing") << "missing" << true;
        QTest::newRow("a FIFO") << "fifo" << false;
        QTest::newRow("a link to /dev/zero") << "device" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("unreadable") << "unreadable" << false;
    }
    void choicesThatCannotBeReadAreSaidSo() {
        QFETCH(QString, kind);
        QFETCH(bool, loads);
        if (kind == "unreadable" && ::geteuid() == 0)
            QSKIP("root reads a file of mode 000");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ime-choices.txt"));
        if (kind != "missing")
            QVERIFY(makeCase(kind, path, QByteArray("nam\t男\n")));
        ime::LearnedChoices choices;
        std::string error;
        QCOMPARE(choices.load(path.toStdString(), &error), loads);
        QCOMPARE(error.empty(), kind == "missing");
        QCOMPARE(choices.size(), std::size_t(0));
    }

    void hugeChoicesAreRefusedUnread() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ime-choices.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) &&
                file.resize(qint64(ime::LearnedChoices::maxFileSize) + 1));
        file.close();
        ime::LearnedChoices choices;
        std::string error;
        QVERIFY(!choices.load(path.toStdString(), &error));
        QVERIFY2(QString::fromStdString(error).contains("larger than"), error.c_str());
    }
};

QTEST_GUILESS_MAIN(ImeFilesTest)
#include "test_imefiles.moc"
