// The editor's logic on real dictionary files: what Add and Delete store and
// say, a failing statement reported as such, and an added entry that
// survives the program being killed right after "Completed".
#include "shell/editorcontroller.h"
#include "shell/options.h"
#include "shell/ranking.h"
#include "store/dictionarydb.h"
#include "store/dictionaryeditor.h"
#include "tests/common/hanofreading.h"
#include "tests/common/testdictionary.h"
#include "tests/editor/dictionaryfile.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

using store::DictEntry;
using store::DictionaryDb;
using store::DictionaryEditor;
using store::EditOutcome;

namespace {

const DictEntry survivor{QStringLiteral("người"), QStringLiteral("𠊛"),
                         QStringLiteral("added just before the program was killed")};

// The test binary doubles as the program that is killed: "--add-and-wait
// FILE" adds an entry through the editor, prints what the user would be
// shown, and waits to be killed.
int addAndWait(const QString& path) {
    DictionaryDb db(path, TestDictionary::password());
    if (!db.openDictionary().ok)
        return 1;
    DictionaryEditor editor(db);
    const EditOutcome outcome = editor.add(survivor);
    std::printf("%s\n", outcome.message.toUtf8().constData());
    std::fflush(stdout);
    for (;;)
        pause();
}

std::vector<DictEntry> allEntries(DictionaryDb& db) {
    std::vector<DictEntry> rows;
    db.forEachEntry([&](const DictEntry& e) { rows.push_back(e); });
    return rows;
}

QStringList describe(const std::vector<DictEntry>& rows) {
    QStringList out;
    for (const DictEntry& e : rows)
        out << QLatin1Char('[') + e.viet + QStringLiteral("|") + e.han + QStringLiteral("|") +
                   e.nghia + QLatin1Char(']');
    return out;
}

QStringList hanFound(DictionaryDb& db, const QString& typed) {
    return hanOfReading(db, typed);
}

TestDictionaryContent deleteContent() {
    TestDictionaryContent c;
    c.entries = {{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")},
                 {QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("a second meaning")},
                 {QStringLiteral("nam"), QStringLiteral("男"), QStringLiteral("man")},
                 {QStringLiteral("năm"), QStringLiteral("南"), QStringLiteral("another reading")},
                 {QStringLiteral(" nam"), QStringLiteral("南"), QStringLiteral("a blank first")}};
    return c;
}

} // namespace

class DictionaryEditorTest : public QObject {
    Q_OBJECT

private slots:
    void addStoresTheTrimmedEntry_data();
    void addStoresTheTrimmedEntry();
    void emptyReadingOrCharacterIsRefused_data();
    void emptyReadingOrCharacterIsRefused();
    void deleteRemovesEveryMatchingRow_data();
    void deleteRemovesEveryMatchingRow();
    void failingStatementSaysSoAndWhy_data();
    void failingStatementSaysSoAndWhy();
    void addedEntrySurvivesAKill();
    void lookUpsFollowTheEditor();
};

void DictionaryEditorTest::addStoresTheTrimmedEntry_data() {
    QTest::addColumn<QString>("viet");
    QTest::addColumn<QString>("han");
    QTest::addColumn<QString>("nghia");
    QTest::addColumn<QString>("storedViet");
    QTest::addColumn<QString>("storedHan");
    QTest::newRow("plain") << "nam"
                           << "南"
                           << "south"
                           << "nam"
                           << "南";
    QTest::newRow("Nôm beyond the BMP") << "người"
                                        << "𠊛"
                                        << "person; con người"
                                        << "người"
                                        << "𠊛";
    QTest::newRow("quotes") << "o'"
                            << "𡨸"
                            << "it's a 'quoted' \"text\""
                            << "o'"
                            << "𡨸";
    QTest::newRow("blanks around reading and character dropped, meaning as typed") << " chữ  "
                                                                                   << " 字\t"
                                                                                   << "  letter "
                                                                                   << "chữ"
                                                                                   << "字";
    QTest::newRow("blanks inside a reading kept") << " chữ nôm "
                                                  << "喃"
                                                  << ""
                                                  << "chữ nôm"
                                                  << "喃";
}

void DictionaryEditorTest::addStoresTheTrimmedEntry() {
    QFETCH(QString, viet);
    QFETCH(QString, han);
    QFETCH(QString, nghia);
    QFETCH(QString, storedViet);
    QFETCH(QString, storedHan);
    TestDictionary dict;
    QVERIFY(dict.ok());
    DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    DictionaryEditor editor(db);

    const EditOutcome outcome = editor.add({viet, han, nghia});
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.message, QStringLiteral("Completed"));
    QCOMPARE(outcome.changedRows, 1);
    QCOMPARE(describe(allEntries(db)), describe({{storedViet, storedHan, nghia}}));
    // The look-up finds it by the reading as typed.
    QCOMPARE(hanFound(db, viet), QStringList{storedHan});
}

void DictionaryEditorTest::emptyReadingOrCharacterIsRefused_data() {
    QTest::addColumn<QString>("viet");
    QTest::addColumn<QString>("han");
    QTest::addColumn<QString>("detail");
    const QString noReading = DictionaryEditor::noReadingDetail();
    const QString noCharacter = DictionaryEditor::noCharacterDetail();
    QTest::newRow("all empty") << ""
                               << "" << noReading;
    QTest::newRow("no reading") << ""
                                << "南" << noReading;
    QTest::newRow("reading of blanks") << "  \t"
                                       << "南" << noReading;
    QTest::newRow("no character") << "nam"
                                  << "" << noCharacter;
    QTest::newRow("character of blanks") << "nam"
                                         << " \u3000 " << noCharacter;
}

void DictionaryEditorTest::emptyReadingOrCharacterIsRefused() {
    QFETCH(QString, viet);
    QFETCH(QString, han);
    QFETCH(QString, detail);
    TestDictionary dict;
    QVERIFY(dict.ok());
    DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    DictionaryEditor editor(db);

    const EditOutcome outcome = editor.add({viet, han, QStringLiteral("a meaning")});
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, QStringLiteral("The entry was not added."));
    QCOMPARE(outcome.detail, detail);
    QCOMPARE(outcome.changedRows, 0);
    QCOMPARE(describe(allEntries(db)), QStringList());
}

void DictionaryEditorTest::deleteRemovesEveryMatchingRow_data() {
    QTest::addColumn<QString>("viet");
    QTest::addColumn<QString>("han");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("both meanings of nam/南")
        << "nam"
        << "南" << 2
        << QStringList{"[nam|男|man]", "[năm|南|another reading]", "[ nam|南|a blank first]"};
    QTest::newRow("blank matched exactly")
        << " nam"
        << "南" << 1
        << QStringList{"[nam|南|south]", "[nam|南|a second meaning]", "[nam|男|man]",
                       "[năm|南|another reading]"};
    QTest::newRow("no match is completed too")
        << "nam"
        << "北" << 0
        << QStringList{"[nam|南|south]", "[nam|南|a second meaning]", "[nam|男|man]",
                       "[năm|南|another reading]", "[ nam|南|a blank first]"};
}

void DictionaryEditorTest::deleteRemovesEveryMatchingRow() {
    QFETCH(QString, viet);
    QFETCH(QString, han);
    QFETCH(int, removed);
    QFETCH(QStringList, left);
    TestDictionary dict(deleteContent());
    DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    DictionaryEditor editor(db);

    const EditOutcome outcome = editor.remove(viet, han);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.message, QStringLiteral("Completed"));
    QCOMPARE(outcome.detail, QString());
    QCOMPARE(outcome.changedRows, removed);
    QCOMPARE(describe(allEntries(db)), left);
}

void DictionaryEditorTest::failingStatementSaysSoAndWhy_data() {
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("message");
    QTest::newRow("add") << true << "The entry was not added.";
    QTest::newRow("delete") << false << "The entries were not deleted.";
}

void DictionaryEditorTest::failingStatementSaysSoAndWhy() {
    QFETCH(bool, adding);
    QFETCH(QString, message);
    TestDictionary dict(deleteContent());
    QVERIFY(editortest::refuseChanges(dict.path()));
    DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    const QStringList before = describe(allEntries(db));
    DictionaryEditor editor(db);

    const EditOutcome outcome =
        adding ? editor.add({QStringLiteral("nam"), QStringLiteral("楠"), QStringLiteral("a tree")})
               : editor.remove(QStringLiteral("nam"), QStringLiteral("南"));
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, message);
    QCOMPARE(outcome.detail, QStringLiteral("The dictionary refused the entry."));
    QCOMPARE(outcome.changedRows, 0);
    QCOMPARE(describe(allEntries(db)), before);
}

void DictionaryEditorTest::addedEntrySurvivesAKill() {
    TestDictionary dict(deleteContent());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--add-and-wait"), dict.path()});
    QVERIFY(child.waitForStarted());
    QByteArray line;
    while (!line.contains('\n') && child.waitForReadyRead(20000))
        line += child.readAllStandardOutput();
    QCOMPARE(line.trimmed(), QByteArray("Completed"));
    child.kill(); // SIGKILL: nothing of the program runs after "Completed"
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QCOMPARE(editortest::integrity(dict.path()), QStringLiteral("ok"));
    DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    const QStringList rows = describe(allEntries(db));
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows.last(), describe({survivor}).first());
    QCOMPARE(hanFound(db, survivor.viet), QStringList{survivor.han});
}

// An entry the editor adds or deletes is in, or out of, the ranked look-up
// from the next look-up on, without the window telling anyone.
void DictionaryEditorTest::lookUpsFollowTheEditor() {
    TestDictionary dict(
        {{{QStringLiteral("nam"), QStringLiteral("南"), QStringLiteral("south")}}, {}, {}, {}});
    DictionaryDb db(dict.path(), TestDictionary::password());
    QVERIFY(db.openDictionary().ok);
    const Options options;
    Ranking ranking(db, options);
    EditorController editor(db, ranking);
    const auto found = [&](const QString& reading) {
        QStringList characters;
        const lookup::LookupEngine::Answer answer = ranking.index()->findHan(reading);
        for (std::size_t i = 0; i < answer.size(); ++i)
            characters << lookup::qText(answer.at(i).han);
        return characters;
    };
    QCOMPARE(found(QStringLiteral("zzqa")), QStringList());
    QVERIFY(editor.add({QStringLiteral("zzqa"), QStringLiteral("𠀋"), QString()}).ok);
    QCOMPARE(found(QStringLiteral("zzqa")), QStringList{QStringLiteral("𠀋")});
    QVERIFY(editor.remove(QStringLiteral("zzqa"), QStringLiteral("𠀋")).ok);
    QCOMPARE(found(QStringLiteral("zzqa")), QStringList());
}

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--add-and-wait") == 0) {
        QCoreApplication app(argc, argv);
        return addAndWait(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    DictionaryEditorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dictionaryeditor.moc"
