/*
 * Radical strip window: on top of StripWindow's strip it adds two count boxes, a radical label and
 * a caption, and answers the RadicalController's Steps calls through them. The constructor makes
 * the controller with the window itself, keeps a typed pointer to it, hands ownership to
 * StripWindow, and only then builds the controls. The Steps calls check their QPointer, so before
 * a build they do nothing and remainingText returns an empty string.
 */
#include "windows/radicalwindow.h"

#include "shell/fontsetup.h"
#include "shell/session.h"
#include "windows/twips.h"

#include <QLabel>
#include <QPushButton>

RadicalWindow::RadicalWindow(Session& session)
    : StripWindow(session, 1755, QStringLiteral("Fbo"), caption()) {
    auto controller = std::make_unique<RadicalController>(session.services(), *this, *this);
    radicals_ = controller.get();
    setController(std::move(controller));
    // The build needs the controller: buildControls calls controlsRebuilt, and the count boxes and
    // slots forward to controller_.
    rebuild();
}

void RadicalWindow::buildControls(QWidget* design) {
    // The strip comes first, so the current SlotView exists for countBox to hand to each box and
    // for the tab order to reach slot 0.
    buildStrip(design, {1335, 1260, 1440, QColor(0, 128, 0)});

    const QFont boxFont = namedFont(QStringLiteral("Times New Roman"), 14.25);
    InputBox* first =
        countBox(design, 0, QStringLiteral("TextBox1"), twipsRect(135, 135, 495, 435), boxFont);
    // Box 1 is kept here for the Steps calls; box 0 is only recorded by countBox.
    remainingBox_ =
        countBox(design, 1, QStringLiteral("TextBox2"), twipsRect(630, 135, 495, 435), boxFont);

    radicalLabel_ = new QLabel(design);
    radicalLabel_->setObjectName(QStringLiteral("Label2"));
    radicalLabel_->setGeometry(twipsRect(180, 630, 915, 690));
    radicalLabel_->setFont(hanFont(QStringLiteral("Arial Unicode MS"), 27.75));
    radicalLabel_->setAlignment(Qt::AlignCenter);
    QPalette p = radicalLabel_->palette();
    p.setColor(QPalette::WindowText, QColor(0, 128, 0));
    radicalLabel_->setPalette(p);
    // Fresh controls show no radical: the first step again.
    radicals_->controlsRebuilt();

    auto* caption = new QLabel(design);
    caption_ = caption;
    caption->setObjectName(QStringLiteral("Label8"));
    caption->setGeometry(twipsRect(120, 1290, 975, 375));
    caption->setFont(namedFont(QStringLiteral("Arial"), 14.25));

    setTabOrder(first, remainingBox_);
    setTabOrder(remainingBox_, slotView()->slot(0));
    retranslateUi();
}

QString RadicalWindow::caption() {
    return tr("Pelinart – Radicals");
}

void RadicalWindow::retranslateUi() {
    setWindowTitle(caption());
    StripWindow::retranslateUi();
    // caption_ is null until the first build has made the label.
    if (caption_)
        caption_->setText(tr("Radical"));
}

void RadicalWindow::clearRemaining() {
    if (remainingBox_)
        remainingBox_->clear();
}

// An empty string, as before a build, reads as the first step.
QString RadicalWindow::remainingText() const {
    return remainingBox_ ? remainingBox_->text() : QString();
}

void RadicalWindow::showRadical(const QString& radical) {
    if (radicalLabel_)
        radicalLabel_->setText(radical);
}
