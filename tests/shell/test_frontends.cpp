// One look-up, every front end: the same texts looked up in the bundled
// dictionary through the windows' controller, pelinart-lookup (one text, and
// all texts at once on standard input) and the input method's key handling
// over its installed data must give the same characters in the same order,
// nine to a page, in both orders (the input method offers the likely first only).
#include "bridge/bridgequeue.h"
#include "bridge/recordingbridge.h"
#include "secrets/builtinpassword.h"
#include "shell/dictionarycontroller.h"
#include "shell/documentsender.h"
#include "shell/handover.h"
#include "shell/options.h"
#include "shell/ranking.h"
#include "store/dictionarydb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Pages = QList<QStringList>; // the characters of each page, in order

struct Row {
    QString text;
    QString keys; // what types it in the input method (Telex); empty: not typed there
};

const QList<Row> rows = {
    {"nam", "nam"},       {"Nam", "Nam"},     {"người", "nguwowif"},
    {"ngươì", ""},        {"nguoi", "nguoi"}, {"hoà", "hoaf"},
    {"hòa", ""},          {"a", "a"},         {"chữ", "chuwx"},
    {"bây giờ", ""},      {"xyz", "xyz"},     {"đi", "ddi"},
    {"thuong", "thuong"}, {"nhieu", "nhieu"}, {"phương", "phuwowng"},
};

class NullNavigator : public Navigator {
public:
    void show(WindowKind, Mode) override {}
};

class NullView : public DictionaryView {
public:
    QString reading;
    std::function<void(const QString&)> readingSet;
    QString readingText() const override { return reading; }
    int readingCursor() const override { return int(reading.size()); }
    void setReadingText(const QString& text) override {
        reading = text;
        if (readingSet)
            readingSet(text);
    }
    void focusReading() override {}
    void selectReading() override {}
    bool readingSelected() const override { return false; }
    void focusSecondBox() override {}
    void selectSecondBox() override {}
    void focusFirstSlot() override {}
    void focusSlot(int) override {}
    void showDetail(const QString&, const QString&) override {}
    void clearDetail() override {}
    void showLine(const LineShown&) override {}
    void setSlotFamily(const QString&) override {}
    bool switchHidden() const override { return false; }
    void setSwitchHidden(bool) override {}
    void copyToClipboard(const QString&) override {}
    void hideWindow() override {}
};

// Pages as pelinart-lookup prints them: "page N" lines (when there is more
// than one page), then "  S  C<TAB>meaning" lines; answers apart by an empty line.
QList<Pages> parseLookup(const QString& output) {
    QList<Pages> answers{Pages{}};
    bool paged = false;
    for (const QString& line : output.split(u'\n')) {
        if (line.isEmpty()) {
            answers.append(Pages{});
            paged = false;
            continue;
        }
        if (line.startsWith(u"page ")) {
            answers.last().append(QStringList());
            paged = true;
        } else if (line.startsWith(u"  ")) {
            if (!paged && answers.last().isEmpty())
                answers.last().append(QStringList());
            answers.last().last().append(line.mid(5).section(u'\t', 0, 0));
        }
    }
    while (!answers.isEmpty() && answers.last().isEmpty())
        answers.removeLast();
    return answers;
}

QList<Pages> parseImePages(const QString& output) {
    QList<Pages> answers;
    Pages current;
    QStringList lines = output.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the last line break
    for (const QString& line : lines) {
        if (line.isEmpty()) {
            answers.append(current); // each answer ends with an empty line
            current.clear();
        } else {
            current.append(line.section(u':', 1).split(u' ', Qt::SkipEmptyParts));
        }
    }
    return answers;
}

} // namespace

class FrontendsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAnswersEverywhere_data();
    void sameAnswersEverywhere();

private:
    QString run(const QString& program, const QStringList& args, const QByteArray& input);
    Pages controllerPages(lookup::CandidateOrder order, const QString& text);

    QTemporaryDir home_;
    QProcessEnvironment environment_;
};

void FrontendsTest::initTestCase() {
    QVERIFY(home_.isValid());
    // No choices of the user's: the order as the data gives it.
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("HOME", home_.path());
    environment_.insert("XDG_CONFIG_HOME", home_.filePath("config"));
    environment_.insert("XDG_DATA_HOME", home_.filePath("data"));
    environment_.insert("PELINART_DICTIONARY", PELINART_BUNDLED_DICTIONARY);
    // The windows' controller shows English meanings here (no translation
    // installed); so does the tool, whatever the machine's locale.
    environment_.insert("LANGUAGE", "en");
}

QString FrontendsTest::run(const QString& program, const QStringList& args,
                           const QByteArray& input) {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(program, args);
    if (!process.waitForStarted())
        return QStringLiteral("(did not start)");
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

Pages FrontendsTest::controllerPages(lookup::CandidateOrder order, const QString& text) {
    store::DictionaryDb db(PELINART_BUNDLED_DICTIONARY, secrets::BuiltinPassword::value(),
                           store::Sharing::ReadOnly);
    if (!db.openDictionary().ok)
        return {};
    NullNavigator navigator;
    HandOver handOver(navigator);
    Options options;
    options.setCandidateOrder(order);
    BridgeQueue queue(std::make_unique<RecordingBridge>());
    DocumentSender sender(queue, options);
    Ranking ranking(db, options);
    ranking.setIndexFiles({PELINART_BUNDLED_INDEX});
    NullView view;
    VietHanController controller({db, navigator, handOver, options, sender, ranking}, view);
    view.readingSet = [&](const QString& t) { controller.readingChanged(t); };
    view.setReadingText(text);
    CandidateList& list = controller.candidates();
    Pages pages;
    for (int page = 0; page * CandidateList::slotCount < list.rowCount(); ++page) {
        QStringList captions;
        for (int slot = 0; slot < CandidateList::slotCount; ++slot) {
            if (!list.caption(slot).isEmpty())
                captions << list.caption(slot);
        }
        pages << captions;
        list.nextPage(CandidateList::Source::Key);
    }
    if (ranking.indexFile() != PELINART_BUNDLED_INDEX)
        qWarning("the windows compiled their own index");
    return pages;
}

void FrontendsTest::sameAnswersEverywhere_data() {
    QTest::addColumn<bool>("byCode");
    QTest::newRow("most likely first") << false;
    QTest::newRow("by character code") << true;
}

void FrontendsTest::sameAnswersEverywhere() {
    QFETCH(bool, byCode);
    const auto order = byCode ? lookup::CandidateOrder::ByCode : lookup::CandidateOrder::Ranked;
    const QStringList orderArgs = byCode ? QStringList{"--by-code"} : QStringList{};

    QByteArray allTexts;
    for (const Row& row : rows)
        allTexts += row.text.toUtf8() + '\n';
    const QList<Pages> fromInput =
        parseLookup(run(PELINART_LOOKUP, orderArgs + QStringList{"-"}, allTexts));

    QByteArray allKeys;
    QList<int> typed; // the rows typed in the input method, in order
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].keys.isEmpty()) {
            allKeys += rows[i].keys.toUtf8() + '\n';
            typed << i;
        }
    }
    const QList<Pages> fromIme =
        byCode || QStringLiteral(PELINART_IME_PAGES).isEmpty()
            ? QList<Pages>()
            : parseImePages(run(PELINART_IME_PAGES, {PELINART_IME_DATA}, allKeys));
    if (!byCode && !QStringLiteral(PELINART_IME_PAGES).isEmpty())
        QCOMPARE(fromIme.size(), typed.size());

    int found = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const Pages windows = controllerPages(order, row.text);
        const QList<Pages> alone =
            parseLookup(run(PELINART_LOOKUP, orderArgs + QStringList{row.text}, {}));
        const Pages one = alone.isEmpty() ? Pages() : alone.first();
        QVERIFY2(std::all_of(windows.begin(), windows.end(),
                             [](const QStringList& page) { return page.size() <= 9; }),
                 qPrintable(row.text));
        QCOMPARE(one, windows);
        QCOMPARE(fromInput.value(i), windows);
        if (const int at = typed.indexOf(i); at >= 0 && !fromIme.isEmpty())
            QCOMPARE(fromIme.value(at), windows);
        if (!windows.isEmpty())
            ++found;
    }
    // Most rows find something: the table compares characters, not nothings.
    QVERIFY(found >= rows.size() / 2);
}

QTEST_GUILESS_MAIN(FrontendsTest)
#include "test_frontends.moc"
