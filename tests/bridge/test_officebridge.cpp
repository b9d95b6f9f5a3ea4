// OfficeBridge against a real LibreOffice Writer. The office runs visibly on
// a private X server, so Copy is checked on a real X clipboard.
#include "bridge/officebridge.h"
#include "tests/support/officefixture.h"

#include <QtTest>
#include <memory>
#include <unistd.h>

namespace {

const QString western = QStringLiteral("CharFontName");
const QString asian = QStringLiteral("CharFontNameAsian");

int codePoints(const QString& text) {
    return static_cast<int>(text.toUcs4().size());
}

} // namespace

class OfficeBridgeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void sendsTextInFont_data();
    void sendsTextInFont();
    void insertionsAppendInOrder_data();
    void insertionsAppendInOrder();
    void setFont_data();
    void setFont();
    void copySelection_data();
    void copySelection();
    void failsWithoutOffice_data();
    void failsWithoutOffice();
    // Last: it stops and starts the office.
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

void OfficeBridgeTest::sendsTextInFont_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");

    QTest::newRow("Han") << QStringLiteral("南") << QStringLiteral("HanaMinA");
    QTest::newRow("Nôm beyond the BMP") << QStringLiteral("𠊛") << QStringLiteral("HanaMinB");
    QTest::newRow("both planes") << QStringLiteral("南𠊛𠀋") << QStringLiteral("BabelStone Han");
    QTest::newRow("variation selector")
        << QStringLiteral("𠊛\U000E0100") << QStringLiteral("HanaMinB");
    QTest::newRow("combining marks")
        << QStringLiteral("Nam Vie\u0323\u0302t") << QStringLiteral("DejaVu Serif");
}

// The three calls that send one character: font, text, then move on.
void OfficeBridgeTest::sendsTextInFont() {
    QFETCH(QString, text);
    QFETCH(QString, font);
    const QString fontOfC = m_office.characterProperty(2, asian);
    const QString fontOfD = m_office.characterProperty(3, asian);
    QVERIFY(!fontOfC.isEmpty());

    QVERIFY(m_bridge->setFont(font));
    QVERIFY(m_bridge->insertText(text));
    QCOMPARE(m_office.selectedText(), text);
    QCOMPARE(m_office.textBeforeSelection(), QStringLiteral("ABC"));

    QVERIFY(m_bridge->moveRight());
    QCOMPARE(m_office.documentText(), QStringLiteral("ABC") + text + QStringLiteral("DE"));
    QCOMPARE(m_office.selectedText(), QString());
    QCOMPARE(m_office.textBeforeSelection(), QStringLiteral("ABC") + text);

    const int length = codePoints(text);
    for (int i = 3; i < 3 + length; ++i) {
        QCOMPARE(m_office.characterProperty(i, western), font);
        QCOMPARE(m_office.characterProperty(i, asian), font);
    }
    // Writer would restyle the whole word around a caret; the neighbours keep theirs.
    QCOMPARE(m_office.characterProperty(2, asian), fontOfC);
    QCOMPARE(m_office.characterProperty(3 + length, asian), fontOfD);

    // The caret is right after the insertion: the next text lands there.
    QVERIFY(m_bridge->insertText(QStringLiteral("x")));
    QCOMPARE(m_office.documentText(), QStringLiteral("ABC") + text + QStringLiteral("xDE"));

    // One Undo in Writer takes back one insertion, its font included.
    QVERIFY(m_office.undo());
    QCOMPARE(m_office.documentText(), QStringLiteral("ABC") + text + QStringLiteral("DE"));
    QVERIFY(m_office.undo());
    QCOMPARE(m_office.documentText(), QStringLiteral("ABCDE"));
}

void OfficeBridgeTest::insertionsAppendInOrder_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("BMP then beyond") << QStringLiteral("南") << QStringLiteral("𠊛");
    QTest::newRow("beyond then BMP") << QStringLiteral("𠊛") << QStringLiteral("南");
    QTest::newRow("beyond twice") << QStringLiteral("𠊛𠀋") << QStringLiteral("𠊛");
}

void OfficeBridgeTest::insertionsAppendInOrder() {
    QFETCH(QString, first);
    QFETCH(QString, second);

    QVERIFY(m_bridge->insertText(first));
    QVERIFY(m_bridge->insertText(second));
    QCOMPARE(m_office.documentText(),
             QStringLiteral("ABC") + first + second + QStringLiteral("DE"));
    QCOMPARE(m_office.selectedText(), first + second);
    QCOMPARE(m_office.textBeforeSelection(), QStringLiteral("ABC"));

    QVERIFY(m_bridge->moveRight());
    QCOMPARE(m_office.textBeforeSelection(), QStringLiteral("ABC") + first + second);
}

void OfficeBridgeTest::setFont_data() {
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("font");
    QTest::addColumn<bool>("result");

    QTest::newRow("selection") << 1 << 3 << QStringLiteral("HanaMinA") << true;
    QTest::newRow("selection, empty name") << 1 << 3 << QString() << false;
    QTest::newRow("selection, blank name") << 1 << 3 << QStringLiteral("  ") << false;
    QTest::newRow("caret") << 3 << 3 << QStringLiteral("HanaMinA") << true;
    QTest::newRow("caret, empty name") << 3 << 3 << QString() << false;
}

// On a selection the font applies to it; at a caret, to the text inserted
// next. An empty name changes nothing.
void OfficeBridgeTest::setFont() {
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, font);
    QFETCH(bool, result);

    QVERIFY(m_office.select(selectionStart, selectionEnd));
    const QString westernBefore = m_office.characterProperty(selectionStart, western);
    const QString asianBefore = m_office.characterProperty(selectionStart, asian);
    const QString fontOfA = m_office.characterProperty(0, asian);
    const QString fontOfE = m_office.characterProperty(4, asian);

    QCOMPARE(m_bridge->setFont(font), result);
    // At a caret, the font shows on the next insertion.
    const bool atCaret = selectionStart == selectionEnd;
    if (atCaret)
        QVERIFY(m_bridge->insertText(QStringLiteral("南")));
    const int insertedLength = atCaret ? 1 : 0;
    for (int i = selectionStart; i < selectionEnd + insertedLength; ++i) {
        QCOMPARE(m_office.characterProperty(i, western), result ? font : westernBefore);
        QCOMPARE(m_office.characterProperty(i, asian), result ? font : asianBefore);
    }
    QCOMPARE(m_office.characterProperty(0, asian), fontOfA);
    QCOMPARE(m_office.characterProperty(4 + insertedLength, asian), fontOfE);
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
        QVERIFY(m_bridge->insertText(inserted));
    const QString before = m_office.displayClipboardText();
    // Otherwise a Copy that did nothing would pass.
    QVERIFY(before != copied);

    QCOMPARE(m_bridge->copySelection(), !copied.isEmpty());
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
    const QStringList operations{QStringLiteral("setFont"), QStringLiteral("insertText"),
                                 QStringLiteral("moveRight"), QStringLiteral("copySelection"),
                                 QStringLiteral("hasWriterDocument")};
    for (const QString& connection : connections)
        for (const QString& operation : operations)
            QTest::addRow("%s %s", qPrintable(connection.section(QLatin1Char(','), 0, 0)),
                          qPrintable(operation))
                << connection << operation;
}

// Returns false (no exception escapes), and so does the attempt after it.
void OfficeBridgeTest::failsWithoutOffice() {
    QFETCH(QString, connection);
    QFETCH(QString, operation);

    OfficeBridge bridge(connection);
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool result = true;
        if (operation == QLatin1String("setFont"))
            result = bridge.setFont(QStringLiteral("HanaMinB"));
        else if (operation == QLatin1String("insertText"))
            result = bridge.insertText(QStringLiteral("𠊛"));
        else if (operation == QLatin1String("moveRight"))
            result = bridge.moveRight();
        else if (operation == QLatin1String("copySelection"))
            result = bridge.copySelection();
        else
            result = bridge.hasWriterDocument();
        QVERIFY(!result);
        QVERIFY(!bridge.isConnected());
    }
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

    QVERIFY(m_bridge->insertText(QStringLiteral("南")));
    QVERIFY(m_bridge->isConnected());

    m_office.stop();
    if (callWhileDown) {
        QVERIFY(!m_bridge->insertText(QStringLiteral("南")));
        QVERIFY(!m_bridge->isConnected());
    }
    QVERIFY2(m_office.start(), qPrintable(m_office.lastError()));
    QVERIFY2(m_office.openDocument(QStringLiteral("ABCDE"), 3), qPrintable(m_office.lastError()));
    // Else the bridge would simply share the fixture's new connection.
    m_office.releaseConnection();

    QVERIFY(m_bridge->setFont(QStringLiteral("HanaMinB")));
    QVERIFY(m_bridge->insertText(QStringLiteral("𠊛")));
    QVERIFY(m_bridge->moveRight());
    QVERIFY(m_bridge->isConnected());
    QCOMPARE(m_office.documentText(), QStringLiteral("ABC𠊛DE"));
    QCOMPARE(m_office.textBeforeSelection(), QStringLiteral("ABC𠊛"));
    QCOMPARE(m_office.characterProperty(3, asian), QStringLiteral("HanaMinB"));
}

QTEST_GUILESS_MAIN(OfficeBridgeTest)
#include "test_officebridge.moc"
