// The rows of a window's last query, shown nine at a time on numbered slots.
// No widgets: the slot buttons, digit labels and paging buttons are a view
// that follows captions() and the enabled states.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <vector>

struct Candidate {
    QString primary;      // the slot's caption
    QString secondary;    // the small text under the slot
    QString tertiary;     // kept with the row: a meaning, or a radical
    QString reading = {}; // the reading the row was found under, when ranked
};

class CandidateList : public QObject {
    Q_OBJECT

public:
    static constexpr int slotCount = 9;
    // Paging from the ">" button and from the PgDn key end differently: the
    // button disables itself only on a page with an empty slot, the key as
    // soon as no row follows the page shown.
    enum class Source { Button, Key };

    explicit CandidateList(QObject* parent = nullptr);

    // Empties the slots and every row, disables both paging buttons, page 0.
    void clear();
    // Empties everything as clear() does, without telling the view: a load
    // follows, and finishLoad tells it once.
    void beginLoad();
    // Fills rows from a query; finishLoad shows the first page when the
    // query succeeded with rows, and nothing otherwise.
    void append(Candidate row);
    void finishLoad(bool succeeded);

    void nextPage(Source source);
    void previousPage();

    // Shows page 0 again from the rows held (after a font change).
    void showFirstPage();
    // The controls were built afresh: empty slots and disabled paging buttons,
    // while the rows and the page are kept.
    void resetView();

    int page() const { return page_; }
    bool nextEnabled() const { return nextEnabled_; }
    bool previousEnabled() const { return previousEnabled_; }
    const QString& caption(int slot) const { return captions_.at(slot); }
    const QString& secondaryText(int slot) const { return secondary_.at(slot); }
    // What a slot's tooltip tells of the character on it: its code points
    // (U+…), so that look-alikes (𥪞 and 𥪝) can be told apart, and its
    // meaning; empty when the slot holds no Han character.
    QString toolTip(int slot) const;

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int pageCount() const { return (rowCount() + slotCount - 1) / slotCount; }
    // "2 / 5": the page shown of how many; empty while the rows fit one page.
    QString pageOfPages() const {
        return pageCount() > 1 ? QStringLiteral("%1 / %2").arg(page_ + 1).arg(pageCount())
                               : QString();
    }
    // The row shown on slot of the current page; an empty row beyond the last.
    Candidate rowAtSlot(int slot) const { return row(page_ * slotCount + slot); }
    Candidate row(int index) const;

signals:
    // Captions, secondary texts or enabled states changed.
    void changed();

private:
    void showPage();
    bool emptyAt(int index) const { return row(index).primary.isEmpty(); }

    std::vector<Candidate> rows_;
    int page_ = 0;
    bool nextEnabled_ = false;
    bool previousEnabled_ = false;
    std::array<QString, slotCount> captions_;
    std::array<QString, slotCount> secondary_;
};
