// Keystroke composition in the reading box, Telex and VNI.
#include "spelling/vietcomposer.h"

#include <QtTest>

using spelling::InputConvention;
using spelling::VietComposer;

Q_DECLARE_METATYPE(InputConvention)

class TestVietComposer : public QObject {
    Q_OBJECT

private slots:
    void typing_data();
    void typing();
    void oneKey_data();
    void oneKey();
    void insertedAsTyped_data();
    void insertedAsTyped();
};

void TestVietComposer::typing_data() {
    QTest::addColumn<InputConvention>("convention");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    const auto telex = [](const char* name, const QString& keys, const QString& expected) {
        QTest::newRow(name) << InputConvention::Telex << keys << expected;
    };
    const auto vni = [](const char* name, const QString& keys, const QString& expected) {
        QTest::newRow(name) << InputConvention::Vni << keys << expected;
    };

    // ươ: the horn typed on each vowel, on the pair, or after the rhyme.
    telex("nguwowif", u"nguwowif"_qs, u"người"_qs);
    telex("nguoiwf", u"nguoiwf"_qs, u"người"_qs);
    telex("nguowif", u"nguowif"_qs, u"người"_qs);
    telex("tone before horn", u"nguoifw"_qs, u"người"_qs);
    telex("thuowr", u"thuowr"_qs, u"thuở"_qs);
    // The tone key anywhere after the vowel, landing where the dictionary puts it.
    telex("hoaf", u"hoaf"_qs, u"hoà"_qs);
    telex("hofa", u"hofa"_qs, u"hoà"_qs);
    telex("thuyr", u"thuyr"_qs, u"thuỷ"_qs);
    telex("hoafn", u"hoafn"_qs, u"hoàn"_qs);
    telex("tone change", u"hoafs"_qs, u"hoá"_qs);
    telex("tiengse", u"tiengse"_qs, u"tiếng"_qs);
    telex("quys", u"quys"_qs, u"quý"_qs);
    telex("giaf", u"giaf"_qs, u"già"_qs);
    telex("gif", u"gif"_qs, u"gì"_qs);
    telex("ddaauf", u"ddaauf"_qs, u"đầu"_qs);
    telex("muaw", u"muaw"_qs, u"mưa"_qs);
    telex("aw", u"aws"_qs, u"ắ"_qs);
    telex("chw", u"chwx"_qs, u"chữ"_qs);
    // Typed twice: the mark comes off and the key stays.
    telex("ass", u"ass"_qs, u"as"_qs);
    telex("aaa", u"aaa"_qs, u"aa"_qs);
    telex("aww", u"aww"_qs, u"aw"_qs);
    telex("ddd", u"ddd"_qs, u"dd"_qs);
    telex("cooong", u"cooong"_qs, u"coong"_qs);
    // z takes the tone off; nothing to take off, it is a letter.
    telex("hoafz", u"hoafz"_qs, u"hoa"_qs);
    telex("z alone", u"baz"_qs, u"baz"_qs);
    // Case is kept, the keys' case does not matter.
    telex("HOAF", u"HOAF"_qs, u"HOÀ"_qs);
    telex("Nguowif", u"Nguowif"_qs, u"Người"_qs);
    telex("DDaauf", u"DDaauf"_qs, u"Đầu"_qs);
    telex("ASS", u"ASS"_qs, u"AS"_qs);
    // Only the word at the caret is composed.
    telex("second word", u"xin chaof"_qs, u"xin chào"_qs);
    telex("after Han", u"字hoaf"_qs, u"字hoà"_qs);
    // Words that cannot be Vietnamese are left alone.
    telex("class", u"class"_qs, u"class"_qs);
    telex("hoaa", u"hoaa"_qs, u"hoaa"_qs);

    vni("ngu7o7i2", u"ngu7o7i2"_qs, u"người"_qs);
    vni("nguoi72", u"nguoi72"_qs, u"người"_qs);
    vni("hoa2", u"hoa2"_qs, u"hoà"_qs);
    vni("ho2a", u"ho2a"_qs, u"hoà"_qs);
    vni("thuy3", u"thuy3"_qs, u"thuỷ"_qs);
    vni("quy1", u"quy1"_qs, u"quý"_qs);
    vni("gia2", u"gia2"_qs, u"già"_qs);
    vni("d9a6u2", u"d9a6u2"_qs, u"đầu"_qs);
    vni("a8n", u"a8n"_qs, u"ăn"_qs);
    vni("a11", u"a11"_qs, u"a1"_qs);
    vni("a66", u"a66"_qs, u"a6"_qs);
    vni("hoa20", u"hoa20"_qs, u"hoa"_qs);
    vni("HOA2", u"HOA2"_qs, u"HOÀ"_qs);
    vni("digits alone", u"2024"_qs, u"2024"_qs);
    // In VNI the Telex keys are letters.
    vni("Telex keys", u"hoaf"_qs, u"hoaf"_qs);

    QTest::newRow("off") << InputConvention::Off << u"nguowif dd"_qs << u"nguowif dd"_qs;
}

void TestVietComposer::typing() {
    QFETCH(InputConvention, convention);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QCOMPARE(VietComposer(convention).composeAll(keys), expected);
}

// One key on a given text: what replaces the text before the caret.
void TestVietComposer::oneKey_data() {
    QTest::addColumn<InputConvention>("convention");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("new placement retoned")
        << InputConvention::Telex << u"hòa"_qs << u"n"_qs << u"hoàn"_qs;
    QTest::newRow("nfd text") << InputConvention::Telex
                              << u"hòa"_qs.normalized(QString::NormalizationForm_D) << u"s"_qs
                              << u"hoá"_qs;
    QTest::newRow("horns settle") << InputConvention::Telex << u"nguơ"_qs << u"i"_qs << u"ngươi"_qs;
    QTest::newRow("vni circumflex late")
        << InputConvention::Vni << u"tien"_qs << u"6"_qs << u"tiên"_qs;
}

void TestVietComposer::oneKey() {
    QFETCH(InputConvention, convention);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const auto composed = VietComposer(convention).compose(text, key[0]);
    QVERIFY(composed.has_value());
    QCOMPARE(*composed, expected);
}

// Keys that compose nothing are left to the box to insert.
void TestVietComposer::insertedAsTyped_data() {
    QTest::addColumn<InputConvention>("convention");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");

    QTest::newRow("off") << InputConvention::Off << u"hoa"_qs << u"f"_qs;
    QTest::newRow("plain letter") << InputConvention::Telex << u"ha"_qs << u"n"_qs;
    QTest::newRow("tone without vowel") << InputConvention::Telex << u"ng"_qs << u"s"_qs;
    QTest::newRow("after a space") << InputConvention::Telex << u"hoa "_qs << u"f"_qs;
    QTest::newRow("space") << InputConvention::Telex << u"hoà"_qs << u" "_qs;
    QTest::newRow("no tone to clear") << InputConvention::Vni << u"hoa"_qs << u"0"_qs;
    QTest::newRow("vni no vowel") << InputConvention::Vni << u"ng"_qs << u"2"_qs;
}

void TestVietComposer::insertedAsTyped() {
    QFETCH(InputConvention, convention);
    QFETCH(QString, text);
    QFETCH(QString, key);
    const auto composed = VietComposer(convention).compose(text, key[0]);
    QVERIFY2(!composed.has_value(), qPrintable(composed.value_or(QString())));
}

QTEST_GUILESS_MAIN(TestVietComposer)
#include "test_vietcomposer.moc"
