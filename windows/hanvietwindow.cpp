#include "windows/hanvietwindow.h"

#include "shell/session.h"
#include "store/dictionarystore.h"
#include "windows/inputbox.h"
#include "windows/twips.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

namespace {

QPushButton* redButton(QWidget* design, const QString& name, const QString& caption,
                       const QString& tip, int left) {
    auto* button = new QPushButton(caption, design);
    button->setObjectName(name);
    button->setGeometry(twipsRect(left, 780, 465, 435));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    button->setFont(font);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    button->setPalette(p);
    return button;
}

} // namespace

HanVietWindow::HanVietWindow(Session& session)
    : DictionaryWindow(session, QStringLiteral("revevov"),
                       {.readingWidth = 690,
                        .readingLimit = 2,
                        .detailRect = QRect(2220, 690, 1320, 585),
                        .detailPoints = 18,
                        .slotPoints = 9.75,
                        .lineColour = QColor(0, 0, 128),
                        .bannerColour = QColor(0, 0, 128),
                        .bannerMotto = QStringLiteral("漢 → Việt"),
                        .otherWindow = WindowKind::VietHan,
                        .takesSyllable = false}) {
    rebuild();
}

store::QueryStatus HanVietWindow::query(const QString& text, CandidateList& list) {
    return session().store().queryReadingsOfHan(text, [&](const store::DictEntry& row) {
        list.append({row.viet, QString(), row.nghia});
    });
}

void HanVietWindow::lookedUp(const QString& text) {
    session().pendingHan = text;
    // The first reading and its meanings show without a click, also for the
    // many readings the dictionary has no meaning for.
    if (candidates().rowCount() > 0) {
        const Candidate first = candidates().row(0);
        showDetailText(first.primary, first.tertiary);
    }
}

void HanVietWindow::detailsShown(int) {
    session().pendingHan = readingBox()->text();
}

void HanVietWindow::meaningsPicked(const QString& selection) {
    // Looked up here: the character goes on the clipboard and into the box.
    QGuiApplication::clipboard()->setText(selection);
    readingBox()->clear();
    readingBox()->insert(withinLimit(selection));
}

bool HanVietWindow::readingBoxAltKey(int key) {
    switch (key) {
    case Qt::Key_V:
        switchTo(WindowKind::VietHan, WindowRegistry::Mode::Modal);
        return true;
    case Qt::Key_Q:
        hide();
        return true;
    case Qt::Key_H: // the other window's key does nothing here
        return true;
    default:
        return false;
    }
}

void HanVietWindow::buildExtras(QWidget* design) {
    auto* radicals = redButton(design, QStringLiteral("CommandButton2"), QStringLiteral("Rad"),
                               QStringLiteral("Radical"), 1200);
    connect(radicals, &QPushButton::clicked, this,
            [this] { switchTo(WindowKind::Radicals, WindowRegistry::Mode::Modeless); });
    auto* strokes = redButton(design, QStringLiteral("CommandButton3"), QStringLiteral("Strk"),
                              QStringLiteral("Strokes"), 1710);
    connect(strokes, &QPushButton::clicked, this,
            [this] { switchTo(WindowKind::Strokes, WindowRegistry::Mode::Modal); });
}

void HanVietWindow::activated() {
    DictionaryWindow::activated();
    lookUpPending();
}

void HanVietWindow::lookUpPending() {
    if (session().pendingHan.isEmpty())
        return;
    const QString character = session().pendingHan;
    // Emptied first, so the same character is looked up again.
    lookUpText(QString());
    lookUpText(character);
}
