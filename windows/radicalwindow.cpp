#include "windows/radicalwindow.h"

#include "shell/fontsetup.h"
#include "shell/session.h"
#include "store/dictionarystore.h"
#include "windows/inputbox.h"
#include "windows/twips.h"

#include <QLabel>
#include <QPushButton>

namespace {

InputBox* strokeBox(QWidget* design, const QString& name, QRect geometry) {
    auto* box = new InputBox(design);
    box->setObjectName(name);
    box->setGeometry(geometry);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(14.25);
    box->setFont(font);
    box->setMaxLength(2);
    return box;
}

} // namespace

RadicalWindow::RadicalWindow(Session& session)
    : StripWindow(session, 1755, QStringLiteral("Fbo")),
      radicals_(list_,
                [this](const QString& text, CandidateList& list) {
                    return this->session().store().queryRadicalsByStrokes(
                        text, [&](const store::LabelledEntry& row) {
                            list.append({row.text, row.uni, QString()});
                        });
                }),
      characters_(list_, [this](const QString& extra, CandidateList& list) {
          return this->session().store().queryByRadicalAndExtraStrokes(
              label2_ ? label2_->text() : QString(), extra, [&](const store::LabelledEntry& row) {
                  list.append({row.text, row.uni, QString()});
              });
      }) {
    rebuild();
}

void RadicalWindow::buildControls(QWidget* design) {
    buildStrip(design, {1335, 1260, 1440, QColor(0, 128, 0)});

    textBox1_ = strokeBox(design, QStringLiteral("TextBox1"), twipsRect(135, 135, 495, 435));
    textBox2_ = strokeBox(design, QStringLiteral("TextBox2"), twipsRect(630, 135, 495, 435));
    wireInputBox(textBox1_);
    wireInputBox(textBox2_);
    connect(textBox1_, &QLineEdit::textChanged, this, &RadicalWindow::radicalStrokesChanged);
    connect(textBox2_, &QLineEdit::textChanged, this, &RadicalWindow::remainingStrokesChanged);

    label2_ = new QLabel(design);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(twipsRect(180, 630, 915, 690));
    label2_->setFont(hanFont(QStringLiteral("Arial Unicode MS"), 27.75));
    label2_->setAlignment(Qt::AlignCenter);
    QPalette p = label2_->palette();
    p.setColor(QPalette::WindowText, QColor(0, 128, 0));
    label2_->setPalette(p);

    auto* caption = new QLabel(QStringLiteral("Radical"), design);
    caption->setObjectName(QStringLiteral("Label8"));
    caption->setGeometry(twipsRect(120, 1290, 975, 375));
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPointSizeF(14.25);
    caption->setFont(captionFont);

    setTabOrder(textBox1_, textBox2_);
    setTabOrder(textBox2_, slotView()->slot(0));
}

void RadicalWindow::radicalStrokesChanged(const QString& text) {
    // A new radical stroke count starts again at the first step.
    textBox2_->clear();
    label2_->clear();
    hiddenCopy_ = text;
    radicals_.run(text);
    textBox1_->setFocus(Qt::OtherFocusReason);
}

void RadicalWindow::remainingStrokesChanged(const QString& text) {
    hiddenCopy_ = text;
    if (label2_->text().isEmpty()) {
        // No radical chosen: nothing to look up.
        list_.clear();
    } else {
        characters_.run(text);
    }
    textBox2_->setFocus(Qt::OtherFocusReason);
}

void RadicalWindow::choose(int slot) {
    const QString caption = list_.caption(slot);
    if (textBox2_->text().isEmpty()) {
        label2_->clear();
        label2_->setText(caption);
        textBox2_->setFocus(Qt::OtherFocusReason);
        return;
    }
    session().pendingHan = caption;
    handOver();
}

void RadicalWindow::switchToHanViet() {
    session().pendingHan.clear();
    handOver();
}
