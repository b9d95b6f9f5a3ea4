/*
 * Builds and runs the dictionary editor's controls: three light yellow fields (reading, character,
 * meaning), each with a fill button that pastes the word processor's selection through the
 * session's sender, plus Add, Delete, Font and Hide buttons. buildControls makes every control
 * again on each rebuild and keeps them in QPointer members, so the other methods check that a
 * control still exists before using it, and retranslateUi sets their texts. Add and Delete pass
 * the field texts to the EditorController, and report() shows the outcome, clearing the fields
 * only on success. Font gives all three fields one chosen family and size.
 */
#include "windows/editorwindow.h"

#include "shell/fontsetup.h"
#include "shell/session.h"
#include "windows/drawnpicture.h"
#include "windows/fontchooser.h"
#include "windows/inputbox.h"
#include "windows/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Light yellow, as the fields are designed.
void paintField(QWidget* field) {
    field->setFont(hanFont(QStringLiteral("Arial Unicode MS"), 18));
    QPalette p = field->palette();
    // Base is the background of both QLineEdit and QPlainTextEdit, so one palette works for every
    // field kind.
    p.setColor(QPalette::Base, QColor(255, 255, 192));
    p.setColor(QPalette::Text, Qt::black);
    field->setPalette(p);
}

// The fill buttons' picture: a page with a line of text and an arrow
// pointing down out of it, "take from the document".
QPixmap fillPicture() {
    // The picture is 17 by 17 to match the icon size the fill buttons set. The .5 offsets put
    // 1-pixel lines on pixel centres so they stay crisp.
    return drawnPicture(QSize(17, 17), [](QPainter& painter) {
        painter.setPen(QPen(QColor(60, 60, 60), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(1.5, 0.5, 10, 10));
        painter.setPen(QPen(QColor(0, 0, 160), 1.2));
        painter.drawLine(QPointF(3.5, 3.5), QPointF(9.5, 3.5));
        painter.drawLine(QPointF(3.5, 6.5), QPointF(8, 6.5));
        painter.setPen(QPen(QColor(0, 140, 0), 2, Qt::SolidLine, Qt::RoundCap));
        // The arrow shaft runs from y 6 to 14, and the head spans x 9 to 16 at y 12 with its tip
        // at y 16.5, below the page, which ends at y 10.5.
        painter.drawLine(QPointF(12.5, 6), QPointF(12.5, 14));
        QPainterPath head;
        head.moveTo(9, 12);
        head.lineTo(16, 12);
        head.lineTo(12.5, 16.5);
        head.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 140, 0));
        painter.drawPath(head);
    });
}

} // namespace

EditorWindow::EditorWindow(Session& session)
    : LookupWindow(session, Frame::Dialog, QSize(4770, 4050), QPoint(4590, 1380), caption()),
      editor_(session.store(), session.ranking()) {
    setObjectName(QStringLiteral("edit"));
    // The chooser must be set before rebuild(), because changeFont returns early while chooseFont
    // is empty.
    chooseFont = [](const QFont& current, QWidget* parent) {
        return FontChooser::choose(current, tr("Font"), parent);
    };
    rebuild();
}

void EditorWindow::buildControls(QWidget* design) {
    // Each rebuild makes new buttons, so the list is emptied first; otherwise it would hold
    // pointers to the buttons of every earlier build.
    fillButtons_.clear();
    auto placeField = [](auto* field, const QString& name, QRect place) {
        field->setObjectName(name);
        field->setGeometry(place);
        paintField(field);
        return field;
    };
    auto caption = [design](const QString& name, QRect place) {
        auto* label = new QLabel(design);
        label->setObjectName(name);
        label->setGeometry(place);
        label->setFont(namedFont(QStringLiteral("Arial"), 9));
        return label;
    };
    auto fillButton = [this, design](const QString& name, QRect place, QWidget* field) {
        auto* button = new QPushButton(design);
        button->setObjectName(name);
        button->setGeometry(place);
        button->setIcon(fillPicture());
        button->setIconSize(QSize(17, 17));
        button->setFocusPolicy(Qt::NoFocus);
        fillButtons_.append(button);
        // The field is captured as a plain pointer, but it is made in the same build as the
        // button, so both belong to the same design widget.
        connect(button, &QPushButton::clicked, this, [this, field] { fill(field); });
        return button;
    };
    auto commandButton = [this, design](const QString& name, QRect place,
                                        void (EditorWindow::*action)()) {
        auto* button = new QPushButton(design);
        button->setObjectName(name);
        button->setGeometry(place);
        button->setFont(namedFont(QStringLiteral("Arial"), 9));
        connect(button, &QPushButton::clicked, this, action);
        return button;
    };

    readingLabel_ = caption(QStringLiteral("Label2"), twipsRect(150, -30, 1035, 255));
    // The reading takes Vietnamese typed with plain keys, as the Viet-to-Han box does.
    auto* reading = new InputBox(design, InputBox::ClickRule::Plain);
    reading->setComposer(&session().options().composer());
    readingField_ = placeField(reading, QStringLiteral("TextBox3"), twipsRect(120, 240, 1605, 615));
    fillButton(QStringLiteral("CommandButton5"), twipsRect(1770, 240, 405, 405), readingField_);

    characterLabel_ = caption(QStringLiteral("Label7"), twipsRect(2820, 0, 705, 225));
    characterField_ = placeField(new QLineEdit(design), QStringLiteral("TextBox4"),
                                 twipsRect(2790, 240, 1485, 615));
    fillButton(QStringLiteral("CommandButton3"), twipsRect(4320, 240, 405, 405), characterField_);

    meaningLabel_ = caption(QStringLiteral("Label8"), twipsRect(120, 1110, 795, 255));
    meaningField_ = placeField(new QPlainTextEdit(design), QStringLiteral("TextBox5"),
                               twipsRect(90, 1380, 4215, 1935));
    meaningField_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this, Tab would put a tab character into the meaning text and the tab order below
    // could never leave the field.
    meaningField_->setTabChangesFocus(true);
    fillButton(QStringLiteral("CommandButton6"), twipsRect(4350, 1380, 375, 405), meaningField_);

    // The command buttons and the Hide button are kept in members only after all four exist, and
    // retranslateUi tests just addButton_ before it sets the texts of the others.
    auto* addButton = commandButton(QStringLiteral("CommandButton1"),
                                    twipsRect(120, 3540, 705, 405), &EditorWindow::add);
    auto* deleteButton = commandButton(QStringLiteral("CommandButton2"),
                                       twipsRect(1260, 3540, 705, 405), &EditorWindow::remove);
    auto* fontButton = commandButton(QStringLiteral("CommandButton4"),
                                     twipsRect(2460, 3540, 675, 405), &EditorWindow::changeFont);
    auto* hideButton = new QPushButton(design);
    addButton_ = addButton;
    deleteButton_ = deleteButton;
    fontButton_ = fontButton;
    hideButton_ = hideButton;
    hideButton->setObjectName(QStringLiteral("CommandButton7"));
    hideButton->setGeometry(twipsRect(3630, 3540, 675, 405));
    hideButton->setFont(namedFont(QStringLiteral("Arial"), 9));
    connect(hideButton, &QPushButton::clicked, this, &QWidget::hide);

    // The tab order follows the form: reading, character, meaning, then the buttons from left to
    // right. Fill buttons take no focus, so they are not in it.
    setTabOrder(readingField_, characterField_);
    setTabOrder(characterField_, meaningField_);
    setTabOrder(meaningField_, addButton);
    setTabOrder(addButton, deleteButton);
    setTabOrder(deleteButton, fontButton);
    setTabOrder(fontButton, hideButton);
    retranslateUi();
}

QString EditorWindow::caption() {
    return tr("Pelinart – Dictionary editor");
}

void EditorWindow::retranslateUi() {
    setWindowTitle(caption());
    // Before the first build there are no controls, and only the title is set. Because every
    // control is made in one buildControls call, a missing addButton_ means none of the labels
    // exist either.
    if (!addButton_)
        return;
    //: The reading, in Vietnamese.
    readingLabel_->setText(tr("Viet"));
    //: The Han or Nôm character.
    characterLabel_->setText(tr("Han"));
    //: The meaning.
    meaningLabel_->setText(tr("Nghia"));
    for (QPushButton* button : std::as_const(fillButtons_)) {
        if (button)
            button->setToolTip(tr("Take the selection from the document"));
    }
    addButton_->setText(tr("Add"));
    deleteButton_->setText(tr("Delete"));
    fontButton_->setText(tr("Font"));
    hideButton_->setText(tr("Hide"));
}

bool EditorWindow::checkDictionary() {
    // && stops at the first check that fails, so the "Halt" check runs only after the
    // "Disconnected" one has passed.
    return session().checkDictionary(tr("Disconnected")) && session().checkDictionary(tr("Halt"));
}

void EditorWindow::activated() {
    if (readingField_)
        readingField_->setFocus(Qt::ActiveWindowFocusReason);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // Shift+Enter sends nothing from here: in the meaning field it is a line
    // break like Enter. Every other event is the shared window behaviour.
    if (event->type() == QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    return LookupWindow::eventFilter(watched, event);
}

void EditorWindow::add() {
    if (!readingField_ || !characterField_ || !meaningField_)
        return;
    report(editor_.add(
        {readingField_->text(), characterField_->text(), meaningField_->toPlainText()}));
}

void EditorWindow::remove() {
    if (!readingField_ || !characterField_)
        return;
    // Deleting needs only the reading and the character; whatever is in the meaning field is
    // ignored.
    report(editor_.remove(readingField_->text(), characterField_->text()));
}

void EditorWindow::report(const store::EditOutcome& outcome) {
    // A change that failed keeps the fields, so it can be mended and tried again.
    if (outcome.ok) {
        readingField_->clear();
        characterField_->clear();
        meaningField_->clear();
    }
    session().showMessage(outcome.message, outcome.detail);
    if (outcome.ok && readingField_)
        readingField_->setFocus(Qt::OtherFocusReason);
}

void EditorWindow::fill(QWidget* field) {
    // When the word processor does not answer, the clipboard as it was is
    // pasted. The paste replaces what was selected when the button was
    // clicked, whatever happened to the selection while the copy ran.
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        const QPointer<QLineEdit> target = line;
        // With no selection, start is the caret and length is 0. For "abcdef" with "cd" selected,
        // start is 2 and length is 2, so the later paste replaces characters 2 and 3.
        const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        const int length = static_cast<int>(line->selectedText().size());
        // The callback may run after the window has been closed or rebuilt, so the field is held
        // by QPointer and the callback does nothing once it is gone.
        session().sender().copySelection(this, [target, start, length] {
            if (!target)
                return;
            target->setSelection(start, length);
            // setSelection with length 0 selects nothing. Putting the caret at start makes the
            // paste insert there instead of wherever the caret moved while the copy ran.
            if (length == 0)
                target->setCursorPosition(start);
            target->paste();
        });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(field)) {
        const QPointer<QPlainTextEdit> target = text;
        // A copy of the cursor keeps the selection as it was when the button was clicked. Setting
        // it back before pasting lets the paste replace that selection.
        const QTextCursor cursor = text->textCursor();
        session().sender().copySelection(this, [target, cursor] {
            if (!target)
                return;
            target->setTextCursor(cursor);
            target->paste();
        });
    }
}

void EditorWindow::changeFont() {
    if (!readingField_ || !chooseFont)
        return;
    const std::optional<QFont> chosen = chooseFont(readingField_->font(), this);
    if (!chosen)
        return;
    for (QWidget* field :
         {static_cast<QWidget*>(readingField_), static_cast<QWidget*>(characterField_),
          static_cast<QWidget*>(meaningField_)}) {
        if (!field)
            continue;
        // The chosen name, then the chosen size; Han and Nôm the family lacks
        // still come from the fallbacks.
        QFont font = hanFont(chosen->family(), 0);
        // A chooser that gives no point size (0 or less) leaves each field at its own current size
        // and changes only the family.
        font.setPointSizeF(chosen->pointSizeF() > 0 ? chosen->pointSizeF()
                                                    : field->font().pointSizeF());
        field->setFont(font);
    }
}
