// Telex keys of the word tables decoded into syllables, and every key of the
// installed Han and Nôm tables.
#include "spelling/telexdecoder.h"
#include "tools/mimtable.h"

#include <QFile>
#include <QSet>
#include <QtTest>

using spelling::TelexDecoder;

class TestTelexDecoder : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void installedTable_data();
    void installedTable();
};

void TestTelexDecoder::decode_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // ươ written every way the tables write it.
    QTest::newRow("nguowif") << u"nguowif"_qs << u"người"_qs;
    QTest::newRow("ngwowif") << u"ngwowif"_qs << u"người"_qs;
    QTest::newRow("nguwowif") << u"nguwowif"_qs << u"người"_qs;
    QTest::newRow("uwowcs") << u"uwowcs"_qs << u"ước"_qs;
    QTest::newRow("wowcs") << u"wowcs"_qs << u"ước"_qs;
    // Open uơ keeps the plain u.
    QTest::newRow("thuowr") << u"thuowr"_qs << u"thuở"_qs;
    // w alone is ư, also after gi.
    QTest::newRow("chwx") << u"chwx"_qs << u"chữ"_qs;
    QTest::newRow("chuwx") << u"chuwx"_qs << u"chữ"_qs;
    QTest::newRow("giwax") << u"giwax"_qs << u"giữa"_qs;
    // The dictionary's tone placement.
    QTest::newRow("hoaf") << u"hoaf"_qs << u"hoà"_qs;
    QTest::newRow("thuyr") << u"thuyr"_qs << u"thuỷ"_qs;
    QTest::newRow("hoanf") << u"hoanf"_qs << u"hoàn"_qs;
    QTest::newRow("khuyur") << u"khuyur"_qs << u"khuỷu"_qs;
    QTest::newRow("quys") << u"quys"_qs << u"quý"_qs;
    QTest::newRow("giaf") << u"giaf"_qs << u"già"_qs;
    QTest::newRow("gif") << u"gif"_qs << u"gì"_qs;
    QTest::newRow("ddaauf") << u"ddaauf"_qs << u"đầu"_qs;
    QTest::newRow("khuaang") << u"khuaang"_qs << u"khuâng"_qs;
    QTest::newRow("bawngs") << u"bawngs"_qs << u"bắng"_qs;
    // No tone.
    QTest::newRow("anh") << u"anh"_qs << u"anh"_qs;
    QTest::newRow("gieeng") << u"gieeng"_qs << u"giêng"_qs;
    // A key typed three times is the letter doubled.
    QTest::newRow("cooong") << u"cooong"_qs << u"coong"_qs;
    // The key's case stays.
    QTest::newRow("Lucj") << u"Lucj"_qs << u"Lục"_qs;
    // Combining marks typed in the key come out NFC.
    QTest::newRow("e+U+0302") << u"e\u0302"_qs << u"\u00EA"_qs;
    QTest::newRow("hoa+U+0300") << u"hoa\u0300"_qs << u"ho\u00E0"_qs;

    // Malformed: no syllable, two syllables, stray characters, rhymes and
    // tones Vietnamese does not have, a doubled mark key.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("h") << u"h"_qs << QString();
    QTest::newRow("z") << u"z"_qs << QString();
    QTest::newRow("hihi") << u"hihi"_qs << QString();
    QTest::newRow("songhir") << u"songhir"_qs << QString();
    QTest::newRow("sao!") << u"sao!"_qs << QString();
    QTest::newRow("coi?x") << u"coi?x"_qs << QString();
    QTest::newRow("kien") << u"kien"_qs << QString();
    QTest::newRow("ddawt") << u"ddawt"_qs << QString();
    QTest::newRow("bwowwi") << u"bwowwi"_qs << QString();
    QTest::newRow("ass") << u"ass"_qs << QString();
    QTest::newRow("hoaff") << u"hoaff"_qs << QString();
}

void TestTelexDecoder::decode() {
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(TelexDecoder::decode(key), expected);
}

void TestTelexDecoder::installedTable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("minKeys");
    QTest::addColumn<int>("maxFailures");
    QTest::addColumn<QString>("sampleKey");
    QTest::addColumn<QString>("sampleText");

    // Bounds measured on m17n-db 1.8: 2057 keys with 3 failures (hihi,
    // khueech, z) and 7054 keys with 27 failures (typing slips such as kien,
    // niepj, bwowwi, songhir, and z, h, n).
    QTest::newRow("vi-han") << u"/usr/share/m17n/vi-han.mim"_qs << 2000 << 5 << u"vwowng"_qs
                            << u"vương"_qs;
    QTest::newRow("vi-nom") << u"/usr/share/m17n/vi-nom.mim"_qs << 7000 << 30 << u"chwx"_qs
                            << u"chữ"_qs;
}

void TestTelexDecoder::installedTable() {
    QFETCH(QString, path);
    QFETCH(int, minKeys);
    QFETCH(int, maxFailures);
    QFETCH(QString, sampleKey);
    QFETCH(QString, sampleText);
    if (!QFile::exists(path))
        QSKIP("The m17n word table is not installed");

    tools::MimTable table;
    QVERIFY2(table.load(path), qPrintable(table.errorString()));
    QVERIFY(table.malformedLines().isEmpty());

    QSet<QString> keys;
    for (const tools::MimEntry& entry : table.entries())
        keys.insert(entry.key);
    QVERIFY(keys.contains(sampleKey));
    QStringList failed;
    for (const QString& key : std::as_const(keys)) {
        if (TelexDecoder::decode(key).isEmpty())
            failed << key;
    }
    failed.sort();
    qInfo("%s: %lld keys, %lld not decoded: %s", qPrintable(path), qlonglong(keys.size()),
          qlonglong(failed.size()), qPrintable(failed.join(u' ')));
    QVERIFY(keys.size() >= minKeys);
    QVERIFY2(failed.size() <= maxFailures, qPrintable(failed.join(u' ')));
    QCOMPARE(TelexDecoder::decode(sampleKey), sampleText);
}

QTEST_GUILESS_MAIN(TestTelexDecoder)
#include "test_telexdecoder.moc"
