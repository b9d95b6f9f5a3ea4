#include "windows/dictionarywindow.h"

#include "bridge/wordbridge.h"
#include "shell/fontsetup.h"
#include "shell/session.h"
#include "windows/inputbox.h"
#include "windows/slotview.h"
#include "windows/twips.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValidator>

namespace {

constexpr int clientWidth = 4935;
constexpr int clientHeight = 6120;

QFont namedFont(const QString& family, qreal points) {
    QFont font(family);
    if (points > 0)
        font.setPointSizeF(points);
    return font;
}

void setTextColour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

// Picture4: the program's name beside a seal, over a wash of the window's colour.
class Banner : public QWidget {
public:
    Banner(const QColor& colour, const QString& motto, QWidget* parent)
        : QWidget(parent), colour_(colour), motto_(motto) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QColor tint = colour_;
        tint.setAlpha(60);
        QColor clear = colour_;
        clear.setAlpha(0);
        QLinearGradient wash(0, 0, width(), 0);
        wash.setColorAt(0, tint);
        wash.setColorAt(0.6, clear);
        p.fillRect(rect(), wash);

        // The seal: a rounded square with the character for "letter".
        const QRectF seal(7, 8, 26, 26);
        QPainterPath path;
        path.addRoundedRect(seal, 4, 4);
        p.fillPath(path, colour_);
        p.setPen(QPen(Qt::white, 1));
        p.drawRoundedRect(seal.adjusted(2.5, 2.5, -2.5, -2.5), 2.5, 2.5);
        QFont sealFont = hanFont(QStringLiteral("HanaMinA"), -1);
        sealFont.setPixelSize(16);
        p.setFont(sealFont);
        p.drawText(seal, Qt::AlignCenter, QStringLiteral("字"));

        QFont name = namedFont(QStringLiteral("Times New Roman"), -1);
        name.setPixelSize(19);
        name.setBold(true);
        name.setItalic(true);
        p.setFont(name);
        p.setPen(colour_.darker(120));
        p.drawText(QRectF(40, 4, 160, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Pelinart"));
        QFont motto = hanFont(QStringLiteral("Arial"), -1);
        motto.setPixelSize(11);
        p.setFont(motto);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(41, 24, 160, 14), Qt::AlignLeft | Qt::AlignVCenter, motto_);
    }

private:
    QColor colour_;
    QString motto_;
};

// A frame line of the design, one pixel wide.
void line(QWidget* parent, const QString& name, const QRect& r, const QColor& colour) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setGeometry(r);
    frame->setAutoFillBackground(true);
    setTextColour(frame, QPalette::Window, colour);
}

// A length limit in characters: a Nôm character beyond the Basic Multilingual
// Plane counts once and is never cut in half. Typing past it is refused.
class CharacterLimit : public QValidator {
public:
    CharacterLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    State validate(QString& input, int&) const override {
        return input.toUcs4().size() <= static_cast<qsizetype>(limit_) ? Acceptable : Invalid;
    }

private:
    int limit_;
};

bool isFunctionKey(int key) {
    return key >= Qt::Key_F1 && key <= Qt::Key_F9;
}
bool isLetter(int key) {
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

} // namespace

DictionaryWindow::DictionaryWindow(Session& session, const QString& objectName, Design design)
    : LookupWindow(session, Frame::Dialog, QSize(clientWidth, clientHeight), QPoint(4500, 345),
                   QStringLiteral("Pelinart")),
      design_(std::move(design)), cycle_(list_, [this](const QString& text, CandidateList& list) {
          const QString reading = text.trimmed();
          if (reading.isEmpty())
              return store::QueryStatus::Skipped;
          return query(reading, list);
      }) {
    setObjectName(objectName);
}

void DictionaryWindow::pointerMoved(QPoint at) {
    if (toolbar_)
        toolbar_->pointerMoved(at);
}

void DictionaryWindow::buildControls(QWidget* design) {
    auto* banner = new Banner(design_.bannerColour, design_.bannerMotto, design);
    banner->setObjectName(QStringLiteral("Picture4"));
    banner->setGeometry(twipsRect(0, -30, clientWidth, 615));

    command2_ = new QPushButton(QStringLiteral("Switch"), design);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(twipsRect(3030, 120, 795, 405));
    command2_->setFont(namedFont(QStringLiteral("Arial"), 8.25));
    command2_->setToolTip(QStringLiteral("Change the dictionary"));
    connect(command2_, &QPushButton::clicked, this,
            [this] { switchTo(design_.otherWindow, WindowRegistry::Mode::Modal); });
    auto* command1 = new QPushButton(QStringLiteral("Hide"), design);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(twipsRect(4020, 120, 795, 405));
    command1->setFont(namedFont(QStringLiteral("Arial"), 8.25));
    command1->setToolTip(QStringLiteral("Hide this dictionary"));
    connect(command1, &QPushButton::clicked, this, &QWidget::hide);

    textBox1_ = new InputBox(design, InputBox::ClickRule::AnySelectsAllReleaseEmpties);
    textBox1_->setObjectName(QStringLiteral("TextBox1"));
    textBox1_->setGeometry(twipsRect(450, 750, design_.readingWidth, 465));
    textBox1_->setFont(hanFont(QStringLiteral("Times New Roman"), 15.75));
    if (design_.takesSyllable)
        textBox1_->setComposer(&session().composer);
    if (design_.readingLimit > 0)
        textBox1_->setValidator(new CharacterLimit(design_.readingLimit, textBox1_));
    // A right click selects all and its release empties the box: no menu.
    textBox1_->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(textBox1_, &QLineEdit::textChanged, this, &DictionaryWindow::readingChanged);

    textBox6_ = new QLineEdit(design);
    textBox6_->setObjectName(QStringLiteral("TextBox6"));
    textBox6_->setGeometry(twipsRect(design_.detailRect.x(), design_.detailRect.y(),
                                     design_.detailRect.width(), design_.detailRect.height()));
    textBox6_->setFont(hanFont(QStringLiteral("Arial Unicode MS"), design_.detailPoints));
    textBox6_->setReadOnly(true);
    textBox6_->setAlignment(Qt::AlignCenter);
    textBox6_->setFocusPolicy(Qt::ClickFocus);
    textBox6_->setTextMargins(0, 0, 0, 0);
    setTextColour(textBox6_, QPalette::Text, QColor(255, 0, 0));

    textBox2_ = new QPlainTextEdit(design);
    textBox2_->setObjectName(QStringLiteral("TextBox2"));
    textBox2_->setGeometry(twipsRect(435, 1320, 2985, 4590));
    textBox2_->setFont(hanFont(QStringLiteral("Arial Unicode MS"), 14.25));
    textBox2_->setReadOnly(true);
    // The scroll bar comes when the meanings need it: drawn always, it costs
    // more than the rest of the window together at every repaint.
    textBox2_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    textBox2_->setFocusPolicy(Qt::ClickFocus);
    // The right button hands the selection on when released: no menu.
    textBox2_->setContextMenuPolicy(Qt::PreventContextMenu);
    textBox2_->viewport()->installEventFilter(this);

    // Picture5 to Picture11 at the left edge; the Han-to-Viet window (the one
    // that switches to Viet-to-Han) shows the focus on fewer icons.
    toolbar_ = new Toolbar(session(),
                           design_.otherWindow == WindowKind::VietHan ? Toolbar::Host::HanViet
                                                                      : Toolbar::Host::VietHan,
                           design, textBox1_, textBox2_);

    SlotView::Widgets w;
    const QFont slotFont = hanFont(QStringLiteral("Arial Unicode MS"), design_.slotPoints);
    for (int i = 0; i < CandidateList::slotCount; ++i) {
        const int top = 795 + 540 * i;
        auto* slot = new QPushButton(design);
        slot->setObjectName(QStringLiteral("CommandButton1(%1)").arg(i));
        slot->setGeometry(twipsRect(4020, top, 795, 495));
        slot->setFont(slotFont);
        auto* digit = new QLabel(QString::number(i + 1), design);
        digit->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        digit->setGeometry(
            twipsRect(i == 0 ? 3585 : 3540, i == 5 ? 3585 : 930 + 540 * i, 345, 195));
        digit->setAlignment(Qt::AlignCenter);
        digit->setFont(namedFont(QStringLiteral("Arial"), 9.75));
        dragWith(digit);
        w.buttons[static_cast<size_t>(i)] = slot;
        w.digits[static_cast<size_t>(i)] = digit;
    }
    w.previous = new QPushButton(QStringLiteral("<"), design);
    w.previous->setObjectName(QStringLiteral("tiep2"));
    w.previous->setGeometry(twipsRect(4020, 5700, 300, 255));
    w.previous->setToolTip(QStringLiteral("prev"));
    w.next = new QPushButton(QStringLiteral(">"), design);
    w.next->setObjectName(QStringLiteral("tiep1"));
    w.next->setGeometry(twipsRect(4470, 5700, 330, 240));
    w.next->setToolTip(QStringLiteral("next"));
    // Fresh controls start empty; the rows and the page are kept.
    list_.resetView();
    slots_ = new SlotView(list_, w, design);
    connect(slots_, &SlotView::chosen, this, &DictionaryWindow::showDetails);
    textBox1_->setPager(slots_);

    // Line2, Line3, Line5: a frame on the left, right and bottom below the banner.
    const QColor colour = design_.lineColour;
    const int below = twipsToPixels(570);
    const int bottom = twipsToPixels(clientHeight);
    line(design, QStringLiteral("Line2"), QRect(0, below, 1, bottom - below), colour);
    line(design, QStringLiteral("Line3"), QRect(twipsToPixels(4920), below, 1, bottom - below),
         colour);
    // Drawn to 4950 twips, so it ends at the client area's edge.
    line(design, QStringLiteral("Line5"), QRect(0, twipsToPixels(6100), design->width(), 1),
         colour);

    // Text5 lies below the client area: never seen, reached only by the program.
    text5_ = new QLineEdit(design);
    text5_->setObjectName(QStringLiteral("Text5"));
    text5_->setGeometry(twipsRect(150, 6450, 1125, 480));
    text5_->setFont(QFont(QStringLiteral("VNI-Times")));
    text5_->setFocusPolicy(Qt::ClickFocus);
    connect(text5_, &QLineEdit::textChanged, this, &DictionaryWindow::secondReadingChanged);

    buildExtras(design);

    setTabOrder(textBox1_, slots_->slot(0));
    for (int i = 1; i < CandidateList::slotCount; ++i)
        setTabOrder(slots_->slot(i - 1), slots_->slot(i));
    setTabOrder(slots_->slot(CandidateList::slotCount - 1), w.previous);
    setTabOrder(w.previous, w.next);
    setTabOrder(w.next, command2_);
    setTabOrder(command2_, command1);
}

void DictionaryWindow::activated() {
    if (textBox1_)
        textBox1_->setFocus(Qt::ActiveWindowFocusReason);
}

void DictionaryWindow::lookUpText(const QString& text) {
    if (textBox1_)
        textBox1_->setText(withinLimit(text));
}

QString DictionaryWindow::withinLimit(const QString& text) const {
    if (design_.readingLimit <= 0)
        return text;
    const QList<uint> characters = text.toUcs4();
    if (characters.size() <= static_cast<qsizetype>(design_.readingLimit))
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                             design_.readingLimit);
}

void DictionaryWindow::readingChanged(const QString& text) {
    textBox2_->clear();
    textBox6_->clear();
    hiddenCopy_ = text;
    cycle_.run(text);
    textBox1_->setFocus(Qt::OtherFocusReason);
    lookedUp(text);
}

void DictionaryWindow::secondReadingChanged() {
    // Looks the reading box up again, not what was typed here.
    cycle_.run(textBox1_->text());
    text5_->setFocus(Qt::OtherFocusReason);
}

void DictionaryWindow::selectReading() {
    if (textBox1_)
        textBox1_->selectWhole();
}

void DictionaryWindow::sendCandidate(int slot) {
    send(slot, textBox1_);
}

void DictionaryWindow::send(int slot, QLineEdit* selectAfter) {
    // Best effort: a step the word processor refuses is skipped, silently.
    WordBridge& bridge = session().bridge();
    if (!session().cjkvFont1.isEmpty())
        bridge.setFont(session().cjkvFont1);
    bridge.insertText(list_.caption(slot));
    bridge.moveRight();
    if (selectAfter == textBox1_) {
        selectReading();
    } else if (selectAfter) {
        selectAfter->setFocus(Qt::OtherFocusReason);
        selectAfter->selectAll();
    }
}

void DictionaryWindow::showDetails(int slot) {
    const Candidate row = list_.row(list_.page() * CandidateList::slotCount + slot);
    showDetailText(row.primary, row.tertiary);
    if (slots_)
        slots_->slot(slot)->setFocus(Qt::OtherFocusReason);
    detailsShown(slot);
}

void DictionaryWindow::showDetailText(const QString& text, const QString& meanings) {
    textBox2_->setPlainText(meanings);
    // The meanings from their start.
    textBox2_->moveCursor(QTextCursor::Start);
    textBox2_->ensureCursorVisible();
    textBox6_->setText(text);
    textBox6_->setCursorPosition(0);
}

void DictionaryWindow::switchTo(WindowKind kind, WindowRegistry::Mode mode) {
    hide();
    session().windows().show(kind, mode);
}

void DictionaryWindow::altCommand(int key, KeySource source) {
    // From a slot the stroke and radical windows come up beside the others;
    // from the second reading box they are modal.
    const WindowRegistry::Mode mode =
        source == KeySource::Slot ? WindowRegistry::Mode::Modeless : WindowRegistry::Mode::Modal;
    switch (key) {
    case Qt::Key_B:
        switchTo(WindowKind::Radicals, mode);
        break;
    case Qt::Key_T:
        switchTo(WindowKind::Strokes, mode);
        break;
    case Qt::Key_F:
        switchSlotFont();
        break;
    case Qt::Key_Q:
        hide();
        break;
    default: // Alt+N and Alt+G have no window to go to.
        break;
    }
}

void DictionaryWindow::switchSlotFont() {
    const bool toSecond = !command2_->isHidden();
    command2_->setHidden(toSecond);
    const QString& family = toSecond ? session().cjkvFont2 : session().cjkvFont1;
    for (int i = 0; i < CandidateList::slotCount; ++i) {
        QPushButton* slot = slots_->slot(i);
        slot->setText(QString());
        // An empty option names no font: the slot keeps the one it has.
        if (!family.isEmpty())
            slot->setFont(hanFont(family, design_.slotPoints));
    }
    // Page 0 again, in the new font.
    cycle_.run(textBox1_->text());
}

bool DictionaryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (LookupWindow::eventFilter(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPressed(watched, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        return keyReleased(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonRelease: {
        if (!textBox2_ || watched != textBox2_->viewport())
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        QString selection = textBox2_->textCursor().selectedText();
        selection.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        if (!selection.isEmpty())
            meaningsPicked(selection);
        return true;
    }
    default:
        return false;
    }
}

bool DictionaryWindow::keyPressed(QObject* watched, const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool alt = mods == Qt::AltModifier;
    if (watched == textBox1_)
        return alt && readingBoxAltKey(key->key());
    if (slots_ && slots_->slotOf(watched) >= 0) {
        if (!isLetter(key->key()))
            return false;
        // Typing goes on in the reading box; the letter itself is not typed.
        selectReading();
        if (alt)
            altCommand(key->key(), KeySource::Slot);
        return true;
    }
    if (watched == text5_) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            slots_->focusFirstSlot();
            return true;
        }
        if (alt && isLetter(key->key())) {
            altCommand(key->key(), KeySource::SecondBox);
            return true;
        }
    }
    return false;
}

bool DictionaryWindow::keyReleased(QObject* watched, const QKeyEvent* key) {
    if (key->isAutoRepeat() || !slots_)
        return false;
    const int code = key->key();
    if (watched == textBox1_ || watched == textBox2_ || watched == text5_) {
        if (isFunctionKey(code)) {
            send(code - Qt::Key_F1, watched == text5_ ? text5_.data() : textBox1_.data());
            return true;
        }
        // The reading box pages by itself.
        return watched != textBox1_ && slots_->pageByKey(key);
    }
    if (slots_->slotOf(watched) >= 0) {
        if (isFunctionKey(code)) {
            sendCandidate(code - Qt::Key_F1);
            return true;
        }
        // The digits of the main keyboard only; the keypad's do nothing.
        if (code >= Qt::Key_1 && code <= Qt::Key_9 && !(key->modifiers() & Qt::KeypadModifier)) {
            sendCandidate(code - Qt::Key_1);
            return true;
        }
    }
    return false;
}
