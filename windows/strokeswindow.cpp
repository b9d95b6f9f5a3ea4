#include "windows/strokeswindow.h"

#include "shell/fontsetup.h"
#include "shell/session.h"
#include "windows/twips.h"

#include <QLabel>
#include <QPushButton>

StrokesWindow::StrokesWindow(Session& session)
    : StripWindow(session, 1695, QStringLiteral("Fnet"), caption()) {
    setController(std::make_unique<StrokesController>(session.services(), *this));
    rebuild();
}

void StrokesWindow::buildControls(QWidget* design) {
    buildStrip(design, {1245, 1170, 1350, QColor(255, 0, 0)});
    InputBox* box = countBox(design, 0, QStringLiteral("TextBox1"), twipsRect(135, 270, 1035, 645),
                             namedFont(QStringLiteral("Arial"), 21.75));

    auto* caption = new QLabel(design);
    caption_ = caption;
    caption->setObjectName(QStringLiteral("Label9"));
    caption->setGeometry(twipsRect(120, 1230, 1035, 405));
    caption->setFont(namedFont(QStringLiteral("Arial"), 14.25));
    QPalette p = caption->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    caption->setPalette(p);
    setTabOrder(box, slotView()->slot(0));

    // Which page of how many is on screen.
    auto* page = new QLabel(design);
    page->setObjectName(QStringLiteral("pageOfPages"));
    page->setGeometry(twipsRect(135, 930, 1035, 270));
    page->setAlignment(Qt::AlignCenter);
    page->setFont(namedFont(QStringLiteral("Arial"), 8.25));
    auto showPage = [page, this] { page->setText(candidates().pageOfPages()); };
    connect(&candidates(), &CandidateList::changed, page, showPage);
    showPage();
    retranslateUi();
}

QString StrokesWindow::caption() {
    return tr("Pelinart – Strokes");
}

void StrokesWindow::retranslateUi() {
    setWindowTitle(caption());
    StripWindow::retranslateUi();
    if (caption_)
        caption_->setText(tr("Strokes"));
}
