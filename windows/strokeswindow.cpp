#include "windows/strokeswindow.h"

#include "shell/session.h"
#include "store/dictionarystore.h"
#include "windows/inputbox.h"
#include "windows/twips.h"

#include <QLabel>
#include <QPushButton>

StrokesWindow::StrokesWindow(Session& session)
    : StripWindow(session, 1695, QStringLiteral("Fnet")),
      cycle_(list_, [this](const QString& text, CandidateList& list) {
          return this->session().store().queryByTotalStrokes(
              text, [&](const store::StrokeEntry& row) {
                  list.append({row.han, row.uni, row.bo});
              });
      }) {
    rebuild();
}

void StrokesWindow::buildControls(QWidget* design) {
    buildStrip(design, {1245, 1170, 1350, QColor(255, 0, 0)});

    auto* box = new InputBox(design);
    box->setObjectName(QStringLiteral("TextBox1"));
    box->setGeometry(twipsRect(135, 270, 1035, 645));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(21.75);
    box->setFont(font);
    box->setMaxLength(2);
    textBox1_ = box;
    wireInputBox(box);
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
        hiddenCopy_ = text;
        cycle_.run(text);
        textBox1_->setFocus(Qt::OtherFocusReason);
    });

    auto* caption = new QLabel(QStringLiteral("Strokes"), design);
    caption->setObjectName(QStringLiteral("Label9"));
    caption->setGeometry(twipsRect(120, 1230, 1035, 405));
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPointSizeF(14.25);
    caption->setFont(captionFont);
    QPalette p = caption->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    caption->setPalette(p);
    setTabOrder(box, slotView()->slot(0));
}

void StrokesWindow::choose(int slot) {
    session().pendingHan = list_.caption(slot);
    handOver();
}

void StrokesWindow::switchToHanViet() {
    handOver();
}
