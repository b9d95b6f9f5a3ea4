// The meanings the dictionary windows show, in real windows (offscreen) over a
// copy of the bundled dictionary: under the Vietnamese interface the gloss
// written for the reading comes first and the English meaning after it;
// under the English interface the English one alone; a change of language
// shows them anew; the user's own meaning is never put behind a gloss.
#include "app/windowset.h"
#include "bridge/recordingbridge.h"
#include "i18n/language.h"
#include "lookup/candidatelist.h"
#include "secrets/builtinpassword.h"
#include "shell/editorcontroller.h"
#include "shell/ranking.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "store/dictionarydb.h"
#include "tests/common/showwindow.h"
#include "windows/hanvietwindow.h"
#include "windows/viethanwindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Fixture {
    Fixture()
        : copied(QFile::copy(PELINART_BUNDLED_DICTIONARY, dir.filePath("zor.dat"))),
          db(dir.filePath("zor.dat"), secrets::BuiltinPassword::value()),
          session(db, std::make_unique<RecordingBridge>()) {
        session.showMessage = [](const QString&, const QString&) {};
        session.exitProgram = [](int) {};
        session.ranking().setIndexFiles({PELINART_BUNDLED_INDEX});
        registerWindows(session);
    }
    template <typename T> T* show(WindowKind kind) {
        T* shown = showActive<T>(session, kind);
        if (!QTest::qWaitFor([this] { return session.ranking().ready(); }))
            qWarning("the look-up index was not read");
        return shown;
    }

    QTemporaryDir dir;
    bool copied;
    store::DictionaryDb db;
    Session session;
};

// Types text into the window's reading box and clicks the slot of page 1
// whose caption is wanted; false when no slot shows it.
bool clickSlotOf(QWidget* window, const QString& text, const QString& wanted) {
    window->findChild<QLineEdit*>(QStringLiteral("TextBox1"))->setText(text);
    for (int i = 0; i < CandidateList::slotCount; ++i) {
        auto* slot = window->findChild<QPushButton*>(QStringLiteral("CommandButton1(%1)").arg(i));
        if (slot->text() == wanted) {
            QTest::mouseClick(slot, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// The interface's texts in language, as the board's menu sets them; the
// windows have been told (the change reaches them as posted events).
void setLanguage(i18n::Language language) {
    i18n::Translations::install(language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

QString meanings(QWidget* window) {
    return window->findChild<QPlainTextEdit*>(QStringLiteral("TextBox2"))->toPlainText();
}

} // namespace

class MeaningsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { setLanguage(i18n::Language::English); }
    void glossFirstUnderTheVietnameseInterface_data();
    void glossFirstUnderTheVietnameseInterface();
    void ownMeaningsStayAsWritten();
};

void MeaningsTest::glossFirstUnderTheVietnameseInterface_data() {
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("gloss");
    QTest::addColumn<QString>("english"); // how the English meaning starts; empty: none
    // Sino-Vietnamese and Nôm uses; characters with several readings, each
    // with the gloss of its own.
    QTest::newRow("南 nam") << "南"
                            << "nam"
                            << "phương nam, phía nam"
                            << "south; southern part";
    QTest::newRow("男 nam") << "男"
                            << "nam"
                            << "con trai, đàn ông; tước nam"
                            << "male, man";
    QTest::newRow("𠊛 người (Nôm)") << "𠊛"
                                    << "người"
                                    << "người, con người"
                                    << "";
    QTest::newRow("𡨸 chữ (Nôm)") << "𡨸"
                                  << "chữ"
                                  << "chữ, chữ viết"
                                  << "";
    QTest::newRow("國 quốc") << "國"
                             << "quốc"
                             << "nước, quốc gia"
                             << "nation, country";
    QTest::newRow("行 hành") << "行"
                             << "hành"
                             << "đi; làm, thi hành; hành tinh"
                             << "go; walk";
    QTest::newRow("行 hàng") << "行"
                             << "hàng"
                             << "hàng, dãy; cửa hàng, nghề buôn; lớp người (họ hàng)"
                             << "go; walk";
    QTest::newRow("樂 lạc") << "樂"
                            << "lạc"
                            << "vui, vui sướng; dùng phiên âm (câu lạc bộ)"
                            << "happy, glad";
    QTest::newRow("樂 nhạc") << "樂"
                             << "nhạc"
                             << "âm nhạc, nhạc khí"
                             << "happy, glad";
    QTest::newRow("重 trọng") << "重"
                              << "trọng"
                              << "nặng; coi trọng"
                              << "heavy, weighty";
    QTest::newRow("重 trùng") << "重"
                              << "trùng"
                              << "lặp lại, chồng lên"
                              << "heavy, weighty";
    QTest::newRow("渃 nước (Nôm)") << "渃"
                                   << "nước"
                                   << "nước; nước nhà, quốc gia"
                                   << "";
    QTest::newRow("別 biết (Nôm)") << "別"
                                   << "biết"
                                   << "biết, hiểu"
                                   << "separate, other";
    QTest::newRow("別 biệt") << "別"
                             << "biệt"
                             << "chia lìa; khác, riêng"
                             << "separate, other";
}

void MeaningsTest::glossFirstUnderTheVietnameseInterface() {
    QFETCH(QString, character);
    QFETCH(QString, reading);
    QFETCH(QString, gloss);
    QFETCH(QString, english);
    Fixture f;
    QVERIFY(f.copied);
    setLanguage(i18n::Language::Vietnamese);

    // Han to Viet: the character's readings, each with its own gloss.
    HanVietWindow* hanViet = f.show<HanVietWindow>(WindowKind::HanViet);
    QVERIFY2(clickSlotOf(hanViet, character, reading), qPrintable(reading));
    const QString shownVi = meanings(hanViet);
    const QStringList lines = shownVi.split('\n');
    QCOMPARE(lines.front(), gloss);
    // The English meaning follows on the next line, as it reads in English.
    const QString englishMeaning = shownVi.section('\n', 1);
    QVERIFY2(english.isEmpty() ? lines.size() == 1 : englishMeaning.startsWith(english),
             qPrintable(shownVi));

    // Changed to English while shown: the same slot shows the English alone.
    setLanguage(i18n::Language::English);
    QVERIFY2(!meanings(hanViet).contains(gloss), qPrintable(meanings(hanViet)));
    QVERIFY(clickSlotOf(hanViet, character, reading));
    QCOMPARE(meanings(hanViet), englishMeaning);
    f.session.windows().instance(WindowKind::HanViet)->hide();

    // Viet to Han: the reading's characters, the same texts.
    setLanguage(i18n::Language::Vietnamese);
    VietHanWindow* vietHan = f.show<VietHanWindow>(WindowKind::VietHan);
    QVERIFY2(clickSlotOf(vietHan, reading, character), qPrintable(character));
    QCOMPARE(meanings(vietHan), shownVi);
    setLanguage(i18n::Language::English);
    QVERIFY(clickSlotOf(vietHan, reading, character));
    QCOMPARE(meanings(vietHan), englishMeaning);
}

// An entry of the user's own: a new pair shows its meaning; a second meaning
// for a glossed pair is shown as written, not behind the gloss.
void MeaningsTest::ownMeaningsStayAsWritten() {
    Fixture f;
    QVERIFY(f.copied);
    QVERIFY(f.db.openDictionary().ok);
    EditorController editor(f.db, f.session.ranking());
    QVERIFY(editor.add({"zzqa", "𠀋", "chữ của tôi"}).ok);
    QVERIFY(editor.add({"nam", "男", "ghi chú riêng"}).ok);
    setLanguage(i18n::Language::Vietnamese);
    VietHanWindow* vietHan = f.show<VietHanWindow>(WindowKind::VietHan);
    QVERIFY(clickSlotOf(vietHan, "zzqa", "𠀋"));
    QCOMPARE(meanings(vietHan), QStringLiteral("chữ của tôi"));
    QVERIFY(clickSlotOf(vietHan, "nam", "男"));
    QVERIFY2(!meanings(vietHan).startsWith("con trai"), qPrintable(meanings(vietHan)));
    QVERIFY2(meanings(vietHan).endsWith("ghi chú riêng"), qPrintable(meanings(vietHan)));
    // The bundled pair keeps its gloss.
    QVERIFY(clickSlotOf(vietHan, "nam", "南"));
    QVERIFY(meanings(vietHan).startsWith("phương nam, phía nam\n"));
}

QTEST_MAIN(MeaningsTest)
#include "test_meanings.moc"
