// OfficeBridge against a real LibreOffice Writer, called directly and through
// a BridgeQueue. The office runs visibly on a private X server, so Copy is
// checked on a real X clipboard.
#include "bridge/bridgequeue.h"
#include "bridge/officebridge.h"
#include "tests/bridge/sendoutcomeoutput.h"
#include "tests/support/officefixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QString western = QStringLiteral("CharFontName");
const QString asian = QStringLiteral("CharFontNameAsian");
// Generous: a result due at a deadline comes within this.
constexpr int waitMs = 60000;

int codePoints(const QString& text) {
    return static_cast<int>(text.toUcs4().size());
}

QString leftPart(const QString& text, int codePointCount) {
    const QList<uint> all = text.toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(all.constData()), codePointCount);
}

QString rightPart(const QString& text, int fromCodePoint) {
    const QList<uint> all = text.toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(all.constData()) + fromCodePoint,
                             all.size() - fromCodePoint);
}

// The office process that serves connection: soffice.bin, started with the
// connection's pipe name among its arguments. 0 when there is none.
pid_t officeProcess(const QString& connection) {
    const QByteArray pipe = connection.section(QStringLiteral("name="), 1).toUtf8();
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& process : processes) {
        bool isNumber = false;
        const pid_t pid = process.toInt(&isNumber);
        if (!isNumber)
            continue;
        QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "soffice.bin")
            continue;
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(pipe))
            return pid;
    }
    return 0;
}

// The fonts of each character of the document.
QList<QStringList> fontsOf(OfficeFixture& office, int length) {
    QList<QStringList> fonts;
    for (int i = 0; i < length; ++i)
        fonts << QStringList{office.characterProperty(i, western),
                             office.characterProperty(i, asian)};
    return fonts;
}

} // namespace

class OfficeBridgeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void insertsTextInFont_data();
    void insertsTextInFont();
    void insertionsFollowEachOther_data();
    void insertionsFollowEachOther();
    void emptyTextChangesNothing();
    void copySelection_data();
    void copySelection();
    void failsWithoutOffice_data();
    void failsWithoutOffice();
    void queueKeepsOrder();
    void queueWithoutOffice();
    // These stop the office, freezing or killing it.
    void queueTimesOutOnFrozenOffice_data();
    void queueTimesOutOnFrozenOffice();
    void reconnectsAfterOfficeRestart_data();
    void reconnectsAfterOfficeRestart();

private:
    OfficeFixture m_office{OfficeFixture::Screen::VirtualDisplay};
    std::unique_ptr<OfficeBridge> m_bridge;
};

void OfficeBridgeTest::initTestCase() {
    QVERIFY2(m_office.start(), qPrintable(m_office.lastError()));
}

void OfficeBridgeTest::init() {
    // Every test starts from "ABC|DE" and a bridge that has not connected yet.
    QVERIFY2(m_office.openDocument(QStringLiteral("ABCDE"), 3), qPrintable(m_office.lastError()));
    m_bridge = std::make_unique<OfficeBridge>(m_office.connection());
}

void OfficeBridgeTest::cleanupTestCase() {
    m_bridge.reset();
    m_office.stop();
    QVERIFY(!m_office.isRunning());
}

void OfficeBridgeTest::insertsTextInFont_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font"); // empty: the text takes the font before it
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<InsertMode>("mode");

    const auto after = InsertMode::CaretAfter;
    const auto selected = InsertMode::Selected;
    QTest::newRow("Han") << QStringLiteral("南") << QStringLiteral("HanaMinA") << 3 << 3 << after;
    QTest::newRow("Nôm beyond the BMP")
        << QStringLiteral("𠊛") << QStringLiteral("HanaMinB") << 3 << 3 << after;
    QTest::newRow("both planes") << QStringLiteral("南𠊛𠀋") << QStringLiteral("BabelStone Han")
                                 << 3 << 3 << after;
    QTest::newRow("variation selector")
        << QStringLiteral("𠊛\U000E0100") << QStringLiteral("HanaMinB") << 3 << 3 << after;
    QTest::newRow("combining marks") << QStringLiteral("Nam Vie\u0323\u0302t")
                                     << QStringLiteral("DejaVu Serif") << 3 << 3 << after;
    QTest::newRow("no font") << QStringLiteral("𠊛") << QString() << 3 << 3 << after;
    QTest::newRow("after a selection")
        << QStringLiteral("𠊛") << QStringLiteral("HanaMinB") << 1 << 3 << after;
    QTest::newRow("selected, Han")
        << QStringLiteral("南") << QStringLiteral("HanaMinA") << 3 << 3 << selected;
    QTest::newRow("selected, beyond the BMP")
        << QStringLiteral("𠊛𠀋") << QStringLiteral("HanaMinB") << 3 << 3 << selected;
    QTest::newRow("selected, after a selection")
        << QStringLiteral("𠊛") << QStringLiteral("HanaMinB") << 1 << 3 << selected;
}

// One call: the text in its font after the selection, the caret after it or
// the text selected, and one Undo in Writer takes all of it back.
void OfficeBridgeTest::insertsTextInFont() {
    QFETCH(QString, text);
    QFETCH(QString, font);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(InsertMode, mode);

    const QString before = QStringLiteral("ABCDE");
    QVERIFY(m_office.select(selectionStart, selectionEnd));
    const QList<QStringList> fontsBefore = fontsOf(m_office, codePoints(before));
    QVERIFY(!fontsBefore.at(2).at(1).isEmpty());

    const SendResult result = m_bridge->insert(text, font, mode);
    QCOMPARE(result.outcome, SendOutcome::Done);
    QVERIFY(result.detail.isEmpty());

    const QString head = leftPart(before, selectionEnd);
    const QString tail = rightPart(before, selectionEnd);
    QCOMPARE(m_office.documentText(), head + text + tail);
    if (mode == InsertMode::CaretAfter) {
        QCOMPARE(m_office.selectedText(), QString());
        QCOMPARE(m_office.textBeforeSelection(), head + text);
    } else {
        // Exactly the new text: not half a character more or less.
        QCOMPARE(m_office.selectedText(), text);
        QCOMPARE(m_office.textBeforeSelection(), head);
    }
    const int length = codePoints(text);
    const QStringList expected =
        font.isEmpty() ? fontsBefore.at(selectionEnd - 1) : QStringList{font, font};
    for (int i = selectionEnd; i < selectionEnd + length; ++i)
        QCOMPARE(fontsOf(m_office, i + 1).at(i), expected);
    // Nothing else changes its font: not the selection, not the word around.
    QList<QStringList> fontsNow = fontsOf(m_office, codePoints(before) + length);
    fontsNow.remove(selectionEnd, length);
    QCOMPARE(fontsNow, fontsBefore);

    QVERIFY(m_office.undo());
    QCOMPARE(m_office.documentText(), before);
    QCOMPARE(fontsOf(m_office, codePoints(before)), fontsBefore);
}

void OfficeBridgeTest::insertionsFollowEachOther_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<InsertMode>("mode");

    for (const InsertMode mode : {InsertMode::CaretAfter, InsertMode::Selected}) {
        const char* name = mode == InsertMode::Selected ? "selected" : "caret after";
        QTest::addRow("BMP then beyond, %s", name)
            << QStringLiteral("南") << QStringLiteral("𠊛") << mode;
        QTest::addRow("beyond then BMP, %s", name)
            << QStringLiteral("𠊛") << QStringLiteral("南") << mode;
        QTest::addRow("beyond twice, %s", name)
            << QStringLiteral("𠊛𠀋") << QStringLiteral("𠊛") << mode;
    }
}

// The second text goes after the first, whether the first was left selected
// or not.
void OfficeBridgeTest::insertionsFollowEachOther() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(InsertMode, mode);

    QVERIFY(m_bridge->insert(first, QStringLiteral("HanaMinB"), mode).ok());
    QVERIFY(m_bridge->insert(second, QStringLiteral("HanaMinA"), mode).ok());
    QCOMPARE(m_office.documentText(),
             QStringLiteral("ABC") + first + second + QStringLiteral("DE"));
    const bool selected = mode == InsertMode::Selected;
    QCOMPARE(m_office.selectedText(), selected ? second : QString());
    QCOMPARE(m_office.textBeforeSelection(),
             QStringLiteral("ABC") + first + (selected ? QString() : second));
    QCOMPARE(m_office.characterProperty(3, asian), QStringLiteral("HanaMinB"));
    QCOMPARE(m_office.characterProperty(3 + codePoints(first), asian), QStringLiteral("HanaMinA"));
}

void OfficeBridgeTest::emptyTextChangesNothing() {
    QVERIFY(m_office.select(1, 3));
    const SendResult result = m_bridge->insert(QString(), QStringLiteral("HanaMinA"));
    QCOMPARE(result.outcome, SendOutcome::Failed);
    QVERIFY(!result.detail.isEmpty());
    QCOMPARE(m_office.documentText(), QStringLiteral("ABCDE"));
    QCOMPARE(m_office.selectedText(), QStringLiteral("BC"));
    QVERIFY(m_office.characterProperty(1, asian) != QStringLiteral("HanaMinA"));
}

void OfficeBridgeTest::copySelection_data() {
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("copied"); // empty: nothing to copy, the call fails

    QTest::newRow("typed text") << 1 << 3 << QString() << QStringLiteral("BC");
    QTest::newRow("inserted beyond the BMP")
        << 3 << 3 << QStringLiteral("南𠊛") << QStringLiteral("南𠊛");
    QTest::newRow("caret") << 3 << 3 << QString() << QString();
}

void OfficeBridgeTest::copySelection() {
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, inserted);
    QFETCH(QString, copied);

    QVERIFY(m_office.select(selectionStart, selectionEnd));
    if (!inserted.isEmpty())
        QVERIFY(m_bridge->insert(inserted, QString(), InsertMode::Selected).ok());
    const QString before = m_office.displayClipboardText();
    // Otherwise a Copy that did nothing would pass.
    QVERIFY(before != copied);

    const SendResult result = m_bridge->copySelection();
    QCOMPARE(result.outcome, copied.isEmpty() ? SendOutcome::Failed : SendOutcome::Done);
    const QString expected = copied.isEmpty() ? before : copied;
    QCOMPARE(m_office.displayClipboardText(), expected);
    QCOMPARE(m_office.officeClipboardText(), expected);
}

void OfficeBridgeTest::failsWithoutOffice_data() {
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("operation");

    const QStringList connections{
        QStringLiteral("pipe,name=pelinart-nobody-%1").arg(getpid()),
        // Port 1 on this machine: nothing listens there, so it is refused.
        QStringLiteral("socket,host=127.0.0.1,port=1"),
        QStringLiteral("no such connection type"),
    };
    const QStringList operations{QStringLiteral("insert"), QStringLiteral("copySelection"),
                                 QStringLiteral("hasWriterDocument")};
    for (const QString& connection : connections)
        for (const QString& operation : operations)
            QTest::addRow("%s %s", qPrintable(connection.section(QLatin1Char(','), 0, 0)),
                          qPrintable(operation))
                << connection << operation;
}

// Unreachable (no exception escapes), and so is the attempt after it.
void OfficeBridgeTest::failsWithoutOffice() {
    QFETCH(QString, connection);
    QFETCH(QString, operation);

    OfficeBridge bridge(connection);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (operation == QLatin1String("hasWriterDocument")) {
            QVERIFY(!bridge.hasWriterDocument());
        } else {
            const SendResult result =
                operation == QLatin1String("insert")
                    ? bridge.insert(QStringLiteral("𠊛"), QStringLiteral("HanaMinB"))
                    : bridge.copySelection();
            QCOMPARE(result.outcome, SendOutcome::Unreachable);
            QVERIFY(!result.detail.isEmpty());
        }
        QVERIFY(!bridge.isConnected());
    }
}

// Characters sent one right after another through the queue reach the
// document in that order, each with its font.
void OfficeBridgeTest::queueKeepsOrder() {
    BridgeQueue queue(std::move(m_bridge));
    QSignalSpy finished(&queue, &BridgeQueue::finished);
    const QStringList characters{QStringLiteral("南"), QStringLiteral("𠊛"), QStringLiteral("喃"),
                                 QStringLiteral("𡨸")};
    const QStringList fonts{QStringLiteral("HanaMinA"), QStringLiteral("HanaMinB")};
    constexpr int count = 24;
    QString expected;
    for (int i = 0; i < count; ++i) {
        const QString text = characters.at(i % characters.size());
        expected += text;
        // The last one leaves the caret after it.
        const InsertMode mode =
            i % 3 == 1 && i != count - 1 ? InsertMode::Selected : InsertMode::CaretAfter;
        queue.insert(text, fonts.at(i % fonts.size()), mode);
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), count, waitMs);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(finished.at(i).at(0).value<quint64>(), quint64(i + 1));
        QCOMPARE(finished.at(i).at(1).value<SendResult>().outcome, SendOutcome::Done);
    }
    QCOMPARE(m_office.documentText(), QStringLiteral("ABC") + expected + QStringLiteral("DE"));
    QCOMPARE(m_office.textBeforeSelection(), QStringLiteral("ABC") + expected);
    for (int i = 0; i < count; ++i)
        QCOMPARE(m_office.characterProperty(3 + i, asian), fonts.at(i % fonts.size()));
}

void OfficeBridgeTest::queueWithoutOffice() {
    BridgeQueue queue(std::make_unique<OfficeBridge>(
        QStringLiteral("pipe,name=pelinart-nobody-%1").arg(getpid())));
    QSignalSpy finished(&queue, &BridgeQueue::finished);
    queue.insert(QStringLiteral("𠊛"), QStringLiteral("HanaMinB"));
    queue.copySelection();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, waitMs);
    // Failed at once, not at the deadline.
    for (const QList<QVariant>& arguments : finished)
        QCOMPARE(arguments.at(1).value<SendResult>().outcome, SendOutcome::Unreachable);
}

void OfficeBridgeTest::queueTimesOutOnFrozenOffice_data() {
    QTest::addColumn<int>("callsWhileFrozen");

    QTest::newRow("one call") << 1;
    // The second connects anew to the frozen office and is cut off there.
    QTest::newRow("two calls") << 2;
}

// A frozen office: each call is reported TimedOut at its deadline, and once
// the office runs again the next call connects anew and goes through.
void OfficeBridgeTest::queueTimesOutOnFrozenOffice() {
    QFETCH(int, callsWhileFrozen);

    const pid_t office = officeProcess(m_office.connection());
    QVERIFY2(office > 0, "no soffice.bin process for this office");
    BridgeQueue queue(std::move(m_bridge));
    QSignalSpy finished(&queue, &BridgeQueue::finished);
    queue.insert(QStringLiteral("南"), QStringLiteral("HanaMinA"));
    QVERIFY(finished.wait(waitMs));
    QCOMPARE(finished.at(0).at(1).value<SendResult>().outcome, SendOutcome::Done);

    QCOMPARE(kill(office, SIGSTOP), 0);
    auto resume = qScopeGuard([office] { kill(office, SIGCONT); });
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < callsWhileFrozen; ++i)
        queue.insert(QStringLiteral("𠊛"), QStringLiteral("HanaMinB"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1 + callsWhileFrozen, waitMs);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= callsWhileFrozen * queue.deadline().count(),
             qPrintable(QString::number(elapsed)));
    for (int i = 1; i <= callsWhileFrozen; ++i) {
        const SendResult result = finished.at(i).at(1).value<SendResult>();
        QCOMPARE(result.outcome, SendOutcome::TimedOut);
        QVERIFY2(result.detail.contains(QStringLiteral("may still arrive")),
                 qPrintable(result.detail));
    }

    // The fixture shared the connection that was closed. A new bridge to the
    // office works only once every proxy of the closed one is released.
    m_office.releaseConnection();
    QCOMPARE(kill(office, SIGCONT), 0);
    resume.dismiss();
    queue.insert(QStringLiteral("喃"), QStringLiteral("HanaMinA"));
    QVERIFY(finished.wait(waitMs));
    const SendResult result = finished.last().at(1).value<SendResult>();
    QCOMPARE(result.outcome, SendOutcome::Done);

    const QString text = m_office.documentText();
    QVERIFY2(text.startsWith(QStringLiteral("ABC南")) && text.endsWith(QStringLiteral("喃DE")),
             qPrintable(text));
    QCOMPARE(m_office.textBeforeSelection(), text.chopped(2));
    QCOMPARE(m_office.characterProperty(codePoints(text) - 3, asian), QStringLiteral("HanaMinA"));
    // Undo works as before, a step at a time.
    QVERIFY2(m_office.undo(), qPrintable(m_office.lastError()));
    QCOMPARE(m_office.documentText(), text.chopped(3) + QStringLiteral("DE"));
}

void OfficeBridgeTest::reconnectsAfterOfficeRestart_data() {
    QTest::addColumn<bool>("callWhileDown");

    QTest::newRow("first call after the restart") << false;
    QTest::newRow("a call while the office is down") << true;
}

// The office quits or crashes mid-session: the same bridge works with the
// office started again.
void OfficeBridgeTest::reconnectsAfterOfficeRestart() {
    QFETCH(bool, callWhileDown);

    QVERIFY(m_bridge->insert(QStringLiteral("南"), QString()).ok());
    QVERIFY(m_bridge->isConnected());

    m_office.stop();
    if (callWhileDown) {
        QCOMPARE(m_bridge->insert(QStringLiteral("南"), QString()).outcome,
                 SendOutcome::Unreachable);
        QVERIFY(!m_bridge->isConnected());
    }
    QVERIFY2(m_office.start(), qPrintable(m_office.lastError()));
    QVERIFY2(m_office.openDocument(QStringLiteral("ABCDE"), 3), qPrintable(m_office.lastError()));
    // Else the bridge would simply share the fixture's new connection.
    m_office.releaseConnection();

    QCOMPARE(m_bridge->insert(QStringLiteral("𠊛"), QStringLiteral("HanaMinB")).outcome,
             SendOutcome::Done);
    QVERIFY(m_bridge->isConnected());
    QCOMPARE(m_office.documentText(), QStringLiteral("ABC𠊛DE"));
    QCOMPARE(m_office.textBeforeSelection(), QStringLiteral("ABC𠊛"));
    QCOMPARE(m_office.characterProperty(3, asian), QStringLiteral("HanaMinB"));
}

QTEST_GUILESS_MAIN(OfficeBridgeTest)
#include "test_officebridge.moc"
