// Paging a candidate list by the buttons and by the keys, which end differently.
#include "lookup/candidatelist.h"

#include <QtTest>

namespace {

// Rebuilds the list with the given number of rows, where row i has caption "i" and secondary text
// "si", then ends the load as successful; for example, 11 rows give captions "0" to "10", and row
// 10's secondary text is "s10".
void fill(CandidateList& list, int rows) {
    list.clear();
    for (int i = 0; i < rows; ++i)
        list.append({QString::number(i), QStringLiteral("s%1").arg(i), QString()});
    list.finishLoad(true);
}

// The captions shown, "-" for an empty slot.
QString shown(const CandidateList& list) {
    // Collects one caption for each slot, so a fully empty page reads as nine dashes joined by
    // spaces.
    QStringList captions;
    for (int i = 0; i < CandidateList::slotCount; ++i)
        captions << (list.caption(i).isEmpty() ? QStringLiteral("-") : list.caption(i));
    return captions.join(QLatin1Char(' '));
}

// Gives the text that the expected lists in paging_data are written in, such as "page 1 next off
// prev on".
QString state(const CandidateList& list) {
    return QStringLiteral("page %1 next %2 prev %3")
        .arg(list.page())
        .arg(list.nextEnabled() ? "on" : "off", list.previousEnabled() ? "on" : "off");
}

} // namespace

class CandidateListTest : public QObject {
    Q_OBJECT

private slots:
    void paging_data();
    void paging();
    void emptyOrFailedQueryShowsNothing();
    void secondaryTextsFollowThePage();
    void resetViewKeepsRowsAndPage();
    void toolTipTellsLookAlikesApart();
};

void CandidateListTest::paging_data() {
    QTest::addColumn<int>("rows");
    // Any step letter other than n or k is taken as previous in paging.
    QTest::addColumn<QString>("steps"); // n = next by button, k = next by key, p = previous
    QTest::addColumn<QStringList>("expected");

    // Nine rows fill exactly one page, so neither direction is enabled.
    QTest::newRow("9 rows") << 9 << "" << QStringList{"page 0 next off prev off"};
    QTest::newRow("10 rows, button")
        << 10 << "np"
        << QStringList{"page 0 next on prev off", "page 1 next off prev on",
                       "page 0 next on prev off"};
    // With 18 rows, a key press reaches page 1, which holds rows 9 to 17, and stops there because
    // no rows are left.
    QTest::newRow("18 rows, key") << 18 << "k"
                                  << QStringList{"page 0 next on prev off",
                                                 "page 1 next off prev on"};
    // The button only gives up after a page with an empty slot.
    QTest::newRow("18 rows, button")
        << 18 << "nn"
        << QStringList{"page 0 next on prev off", "page 1 next on prev on",
                       "page 2 next off prev on"};
    // With 51 rows, page 5 holds rows 45 to 50, so next turns off after five key presses.
    QTest::newRow("51 rows, key") << 51 << "kkkkk"
                                  << QStringList{
                                         "page 0 next on prev off", "page 1 next on prev on",
                                         "page 2 next on prev on",  "page 3 next on prev on",
                                         "page 4 next on prev on",  "page 5 next off prev on"};
    // More rows than a window used to hold are all listed.
    QTest::newRow("60 rows, key") << 60 << "kkkkkkp"
                                  << QStringList{
                                         "page 0 next on prev off", "page 1 next on prev on",
                                         "page 2 next on prev on",  "page 3 next on prev on",
                                         "page 4 next on prev on",  "page 5 next on prev on",
                                         "page 6 next off prev on", "page 5 next on prev on"};
}

void CandidateListTest::paging() {
    QFETCH(int, rows);
    QFETCH(QString, steps);
    QFETCH(QStringList, expected);

    CandidateList list;
    fill(list, rows);
    // The state before any step comes first, so each expected list has one more entry than there
    // are steps.
    QStringList states{state(list)};
    for (QChar step : steps) {
        if (step == QLatin1Char('n'))
            list.nextPage(CandidateList::Source::Button);
        else if (step == QLatin1Char('k'))
            list.nextPage(CandidateList::Source::Key);
        else
            list.previousPage();
        states << state(list);
        // Whatever the page, slot i shows row page * 9 + i.
        for (int i = 0; i < CandidateList::slotCount; ++i) {
            // For example, on page 1, slot 1 is row 10; a slot past the last row must have an
            // empty caption, which covers the empty page 2 of the 18-row button case.
            const int index = list.page() * CandidateList::slotCount + i;
            QCOMPARE(list.caption(i), index < rows ? QString::number(index) : QString());
        }
    }
    // The whole sequence is compared at once, so a failure prints every page state together.
    QCOMPARE(states, expected);
}

// A load that ends as failed shows nothing, even though a row was appended; clearing and then
// ending a successful load with no rows also shows nothing.
void CandidateListTest::emptyOrFailedQueryShowsNothing() {
    CandidateList list;
    fill(list, 12);
    list.clear();
    list.append({QStringLiteral("a"), {}, {}});
    list.finishLoad(false);
    QCOMPARE(shown(list), QStringLiteral("- - - - - - - - -"));
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(state(list), QStringLiteral("page 0 next off prev off"));

    list.clear();
    list.finishLoad(true);
    QCOMPARE(shown(list), QStringLiteral("- - - - - - - - -"));
}

void CandidateListTest::secondaryTextsFollowThePage() {
    CandidateList list;
    fill(list, 11);
    list.nextPage(CandidateList::Source::Key);
    // Page 1 of 11 rows shows rows 9 and 10; slot 2 has no row, so its secondary text is empty.
    QCOMPARE(shown(list), QStringLiteral("9 10 - - - - - - -"));
    QCOMPARE(list.secondaryText(1), QStringLiteral("s10"));
    QCOMPARE(list.secondaryText(2), QString());
    QCOMPARE(list.rowAtSlot(1).primary, QStringLiteral("10"));
}

void CandidateListTest::resetViewKeepsRowsAndPage() {
    CandidateList list;
    fill(list, 20);
    list.nextPage(CandidateList::Source::Key);
    QSignalSpy changed(&list, &CandidateList::changed);
    // The view is emptied with one changed signal, but the page stays 1 and the rows are kept, as
    // rowAtSlot(0) still returning row 9 shows; showFirstPage then brings back page 0.
    list.resetView();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(shown(list), QStringLiteral("- - - - - - - - -"));
    QCOMPARE(state(list), QStringLiteral("page 1 next off prev off"));
    QCOMPARE(list.rowAtSlot(0).primary, QStringLiteral("9"));
    list.showFirstPage();
    QCOMPARE(shown(list), QStringLiteral("0 1 2 3 4 5 6 7 8"));
}

// Look-alikes (𥪞 and 𥪝, "trong") are told apart by their code points; a
// slot that holds a reading (the Han-to-Viet window) has no such tip.
void CandidateListTest::toolTipTellsLookAlikesApart() {
    CandidateList list;
    // This list is loaded with beginLoad rather than clear, and the test still expects the three
    // appended rows in slots 0 to 2.
    list.beginLoad();
    list.append({QStringLiteral("𥪞"), QString(), QStringLiteral("in, inside")});
    list.append({QStringLiteral("𥪝"), QString(), QString()});
    list.append({QStringLiteral("nam"), QStringLiteral("HV"), QStringLiteral("south")});
    list.finishLoad(true);
    // The tip is the caption and its code point, plus a line for the third field only when that
    // field is not empty.
    QCOMPARE(list.toolTip(0), QStringLiteral("𥪞 U+25A9E\nin, inside"));
    QCOMPARE(list.toolTip(1), QStringLiteral("𥪝 U+25A9D"));
    // Slot 2 holds a reading with secondary text, and slot 3 has no row; both give an empty tip.
    QCOMPARE(list.toolTip(2), QString());
    QCOMPARE(list.toolTip(3), QString());
}

// Runs the tests under a core application, with no GUI needed.
QTEST_GUILESS_MAIN(CandidateListTest)
#include "test_candidatelist.moc"
