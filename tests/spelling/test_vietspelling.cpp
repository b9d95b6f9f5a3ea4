// Tone placement, spelling variants and syllable checks of VietSpelling.
#include "spelling/vietspelling.h"

#include <QtTest>

using spelling::VietSpelling;

namespace {

// Splits tones and vowel marks into combining characters, so the rows can check that decomposed
// input is handled like composed input.
QString nfd(const QString& text) {
    return text.normalized(QString::NormalizationForm_D);
}

} // namespace

class TestVietSpelling : public QObject {
    Q_OBJECT

private slots:
    void normalize_data();
    void normalize();
    void toneVariants_data();
    void toneVariants();
    void toneVariantsGrowWithTheText_data();
    void toneVariantsGrowWithTheText();
    void foldCase_data();
    void foldCase();
    void removeTones_data();
    void removeTones();
    void isSyllable_data();
    void isSyllable();
};

void TestVietSpelling::normalize_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Open oa, oe, uy: the tone on the second vowel.
    QTest::newRow("hòa") << u"hòa"_qs << u"hoà"_qs;
    QTest::newRow("hoà kept") << u"hoà"_qs << u"hoà"_qs;
    QTest::newRow("khóa") << u"khóa"_qs << u"khoá"_qs;
    QTest::newRow("thủy") << u"thủy"_qs << u"thuỷ"_qs;
    QTest::newRow("húy") << u"húy"_qs << u"huý"_qs;
    QTest::newRow("lòe") << u"lòe"_qs << u"loè"_qs;
    // With an ending consonant the last vowel, wherever it was typed.
    QTest::newRow("hòan") << u"hòan"_qs << u"hoàn"_qs;
    QTest::newRow("thụân") << u"thụân"_qs << u"thuận"_qs;
    QTest::newRow("khóăng") << u"khóăng"_qs << u"khoắng"_qs;
    QTest::newRow("ngừơi") << u"ngừơi"_qs << u"người"_qs;
    // qu and gi are initials; gì has no other vowel.
    QTest::newRow("quý") << u"quý"_qs << u"quý"_qs;
    QTest::newRow("qúy") << u"qúy"_qs << u"quý"_qs;
    QTest::newRow("giá") << u"giá"_qs << u"giá"_qs;
    QTest::newRow("gía") << u"gía"_qs << u"giá"_qs;
    QTest::newRow("gì") << u"gì"_qs << u"gì"_qs;
    QTest::newRow("gìn") << u"gìn"_qs << u"gìn"_qs;
    // gi counts as the initial here, so the tone typed on the i moves onto ư, the first vowel of
    // the rhyme ưa.
    QTest::newRow("gìưa") << u"gìưa"_qs << u"giừa"_qs;
    // Marked vowels and three-vowel rhymes.
    QTest::newRow("múa") << u"múa"_qs << u"múa"_qs;
    QTest::newRow("thuở") << u"thủơ"_qs << u"thuở"_qs;
    QTest::newRow("khuỷu") << u"khủyu"_qs << u"khuỷu"_qs;
    QTest::newRow("hoài") << u"hòai"_qs << u"hoài"_qs;
    // NFD input comes out NFC.
    QTest::newRow("nfd hòa") << nfd(u"hòa"_qs) << u"hoà"_qs;
    QTest::newRow("nfd người") << nfd(u"người"_qs) << u"người"_qs;
    // Case is kept, letter by letter.
    QTest::newRow("HÒA") << u"HÒA"_qs << u"HOÀ"_qs;
    QTest::newRow("Thủy") << u"Thủy"_qs << u"Thuỷ"_qs;
    QTest::newRow("Thơ") << u"Thơ"_qs << u"Thơ"_qs;
    QTest::newRow("Sợi") << u"Sợi"_qs << u"Sợi"_qs;
    QTest::newRow("ĐẦU") << u"ĐẦU"_qs << u"ĐẦU"_qs;
    // Each word of a phrase; what is not Vietnamese stays as it is.
    QTest::newRow("phrase") << u"hòa bình, thủy"_qs << u"hoà bình, thuỷ"_qs;
    QTest::newRow("han") << u"漢字"_qs << u"漢字"_qs;
    // Two tones in one word is no syllable: the placement is left as typed, yet the output is
    // still composed (NFC).
    QTest::newRow("two tones") << nfd(u"hòá"_qs) << u"hòá"_qs;
    // An empty string comes back empty.
    QTest::newRow("empty") << QString() << QString();
}

void TestVietSpelling::normalize() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(VietSpelling::normalize(input), expected);
}

// Variants are counted against the normalized spelling, not against the input. hòa normalizes to
// hoà, so its one variant is hòa, the input itself.
void TestVietSpelling::toneVariants_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("hoà") << u"hoà"_qs << QStringList{u"hòa"_qs};
    QTest::newRow("hòa") << u"hòa"_qs << QStringList{u"hòa"_qs};
    QTest::newRow("khoá") << u"khoá"_qs << QStringList{u"khóa"_qs};
    QTest::newRow("thuỷ") << u"thuỷ"_qs << QStringList{u"thủy"_qs};
    QTest::newRow("huý") << u"huý"_qs << QStringList{u"húy"_qs};
    QTest::newRow("nfd thủy") << nfd(u"thủy"_qs) << QStringList{u"thủy"_qs};
    QTest::newRow("Hoà") << u"Hoà"_qs << QStringList{u"Hòa"_qs};
    // Where both placements agree there is nothing else to try.
    QTest::newRow("quý") << u"quý"_qs << QStringList();
    QTest::newRow("giá") << u"giá"_qs << QStringList();
    QTest::newRow("hoàn") << u"hoàn"_qs << QStringList();
    QTest::newRow("người") << u"người"_qs << QStringList();
    QTest::newRow("hoa") << u"hoa"_qs << QStringList();
    // A phrase yields each word's variant alone, plus all the words changed together.
    QTest::newRow("phrase") << u"hoà thuỷ"_qs
                            << QStringList{u"hoà thủy"_qs, u"hòa thuỷ"_qs, u"hòa thủy"_qs};
    // One word at a time, then all at once: not every combination.
    QTest::newRow("three words") << u"hoà hoà hoà"_qs
                                 << QStringList{u"hòa hoà hoà"_qs, u"hoà hòa hoà"_qs,
                                                u"hoà hoà hòa"_qs, u"hòa hòa hòa"_qs};
    QTest::newRow("one word differs") << u"người hoà"_qs << QStringList{u"người hòa"_qs};
}

// However long the text, the variants are few and each is as long as the
// text: the work per character stays the same.
void TestVietSpelling::toneVariantsGrowWithTheText_data() {
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("variants");
    // Up to the cap, n words give n single-word variants plus one with all of them changed: 2
    // words give 3 and 5 give 6. 100 words and 20,000 words both give 32, so the list is capped at
    // 32.
    QTest::newRow("2 words") << 2 << 3;
    QTest::newRow("5 words") << 5 << 6;
    QTest::newRow("100 words") << 100 << 32;
    QTest::newRow("20,000 words") << 20000 << 32;
}

void TestVietSpelling::toneVariantsGrowWithTheText() {
    QFETCH(int, words);
    QFETCH(int, variants);
    // Builds the text from n copies of "hoà", joined by single spaces.
    const QString text = QStringList(words, u"hoà"_qs).join(u' ');
    const QStringList found = VietSpelling::toneVariants(text);
    QCOMPARE(found.size(), variants);
    qsizetype characters = 0;
    for (const QString& v : found)
        characters += v.size();
    // Each variant only moves tones inside words, so each one is exactly as long as the text; the
    // total is the text's length times the count.
    QCOMPARE(characters, text.size() * variants);
}

// Both lists are sorted before comparing because the order of the variants is not part of the
// result.
void TestVietSpelling::toneVariants() {
    QFETCH(QString, input);
    QFETCH(QStringList, expected);
    QStringList variants = VietSpelling::toneVariants(input);
    variants.sort();
    expected.sort();
    QCOMPARE(variants, expected);
}

// Folding lowercases and also normalizes: HÒA comes out hoà with the tone moved, and NFD input
// comes out composed.
void TestVietSpelling::foldCase_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Thơ") << u"Thơ"_qs << u"thơ"_qs;
    QTest::newRow("HÒA") << u"HÒA"_qs << u"hoà"_qs;
    QTest::newRow("ĐƯỜNG nfd") << nfd(u"ĐƯỜNG"_qs) << u"đường"_qs;
}

void TestVietSpelling::foldCase() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(VietSpelling::foldCase(input), expected);
}

// Only tones are removed; vowel marks such as ơ, â and ă stay.
void TestVietSpelling::removeTones_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("người") << u"người"_qs << u"ngươi"_qs;
    QTest::newRow("Đầu") << u"Đầu"_qs << u"Đâu"_qs;
    QTest::newRow("nfd hòa") << nfd(u"hòa"_qs) << u"hoa"_qs;
    QTest::newRow("no tone") << u"chăn"_qs << u"chăn"_qs;
}

void TestVietSpelling::removeTones() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(VietSpelling::removeTones(input), expected);
}

// Accepted words cover qu and gi initials, three-vowel rhymes, a capital letter and đ. Rejected
// ones include the empty string, digits, punctuation and a Han character. The rejected rows are
// named with "not " so that the empty word still gets a row name.
void TestVietSpelling::isSyllable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    for (const char16_t* word : {u"người", u"hoà", u"hòa", u"quý", u"gì", u"giêng", u"khuỷu",
                                 u"ngoáo", u"coong", u"Thơ", u"thuở", u"ước", u"yểng", u"đầu"})
        QTest::newRow(qPrintable(QString::fromUtf16(word))) << QString::fromUtf16(word) << true;
    for (const char16_t* word :
         {u"", u"hihi", u"kien", u"ng", u"bàt", u"đăt", u"clas", u"ươ", u"sao!", u"nam2", u"漢"})
        QTest::newRow(qPrintable(u"not "_qs + QString::fromUtf16(word)))
            << QString::fromUtf16(word) << false;
}

void TestVietSpelling::isSyllable() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(VietSpelling::isSyllable(text), expected);
}

QTEST_GUILESS_MAIN(TestVietSpelling)
#include "test_vietspelling.moc"
