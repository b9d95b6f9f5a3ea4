/*
 * Holds every row of the last query and copies one page of them at a time into the nine slots,
 * working out the paging buttons' states as pages turn; each step that changes what the view shows
 * ends with one changed() signal.
 */
#include "lookup/candidatelist.h"

#include <QStringList>

CandidateList::CandidateList(QObject* parent) : QObject(parent) {}

Candidate CandidateList::row(int index) const {
    if (index < 0 || index >= rowCount())
        return {};
    return rows_[static_cast<size_t>(index)];
}

void CandidateList::clear() {
    beginLoad();
    emit changed();
}

void CandidateList::beginLoad() {
    rows_.clear();
    page_ = 0;
    nextEnabled_ = previousEnabled_ = false;
    captions_.fill(QString());
    secondary_.fill(QString());
}

void CandidateList::append(Candidate row) {
    rows_.push_back(std::move(row));
}

void CandidateList::finishLoad(bool succeeded) {
    if (!succeeded || rows_.empty()) {
        // A failed or empty query shows nothing.
        rows_.clear();
        emit changed();
        return;
    }
    showFirstPage();
}

void CandidateList::showFirstPage() {
    page_ = 0;
    previousEnabled_ = false;
    showPage();
    // With 9 rows, index 9 is empty and next stays off; with 10 rows it is on.
    nextEnabled_ = !emptyAt(slotCount);
    emit changed();
}

void CandidateList::showPage() {
    for (int i = 0; i < slotCount; ++i) {
        const Candidate c = rowAtSlot(i);
        captions_[static_cast<size_t>(i)] = c.primary;
        secondary_[static_cast<size_t>(i)] = c.secondary;
    }
}

void CandidateList::nextPage(Source source) {
    ++page_;
    showPage();
    previousEnabled_ = true;
    // With 18 rows, page 1 is full: the button leaves next on, leading to an empty page, while the
    // key sees that row 18 is missing past the last slot and turns next off.
    for (int i = 0; i < slotCount; ++i) {
        const bool ends = source == Source::Button ? captions_[static_cast<size_t>(i)].isEmpty()
                                                   : emptyAt(page_ * slotCount + i + 1);
        if (ends)
            nextEnabled_ = false;
    }
    emit changed();
}

void CandidateList::previousPage() {
    if (page_ > 0)
        --page_;
    showPage();
    nextEnabled_ = true;
    if (page_ == 0)
        previousEnabled_ = false;
    emit changed();
}

void CandidateList::resetView() {
    captions_.fill(QString());
    secondary_.fill(QString());
    nextEnabled_ = previousEnabled_ = false;
    emit changed();
}

QString CandidateList::toolTip(int slot) const {
    const Candidate shown = rowAtSlot(slot);
    const QList<uint> codePoints = shown.primary.toUcs4();
    // A caption that starts with a non-Han code point gets no tip; "一" gives "一 U+4E00", followed
    // by its tertiary text on a new line.
    if (codePoints.isEmpty() || QChar::script(codePoints.front()) != QChar::Script_Han)
        return {};
    QStringList codes;
    for (const uint c : codePoints)
        codes << QStringLiteral("U+%1").arg(c, 4, 16, QLatin1Char('0')).toUpper();
    QString tip = shown.primary + QLatin1Char(' ') + codes.join(QLatin1Char(' '));
    if (!shown.tertiary.isEmpty())
        tip += QLatin1Char('\n') + shown.tertiary;
    return tip;
}
