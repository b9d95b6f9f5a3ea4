#include "windows/dictionarywindow.h"

#include "lookup/lineconverter.h"
#include "shell/fontsetup.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "windows/firstpaint.h"
#include "windows/inputbox.h"
#include "windows/slotview.h"
#include "windows/twips.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValidator>

namespace {

constexpr int clientWidth = 4935;
constexpr int clientHeight = 6120;
// The notice line's row under the banner (twips): everything below it moves
// down by the row's height while the line is shown.
constexpr int noticeTop = 585;
constexpr int noticeHeight = 330;
constexpr int noticeRow = noticeHeight + 30;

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

QRect columnSlot(int i) {
    return twipsRect(4020, 795 + 540 * i, 795, 495);
}
QRect columnDigit(int i) {
    return twipsRect(i == 0 ? 3585 : 3540, i == 5 ? 3585 : 930 + 540 * i, 345, 195);
}

} // namespace

DictionaryWindow::DictionaryWindow(Session& session, const QString& objectName,
                                   const QString& title, Design design)
    : LookupWindow(session, Frame::Dialog, QSize(clientWidth, clientHeight), QPoint(4500, 345),
                   title, WindowPlaces::FirstPlace::RightEdge),
      design_(std::move(design)) {
    setObjectName(objectName);
    // Shown modal, it waits for the user but leaves the board's menu usable
    // (fonts, typing and ordering are changed while looking things up).
    WindowRegistry::leaveOthersFree(this);
}

DictionaryWindow::~DictionaryWindow() = default;

void DictionaryWindow::setController(std::unique_ptr<DictionaryController> controller) {
    controller_ = std::move(controller);
}

void DictionaryWindow::pointerMoved(QPoint at) {
    // The toolbar's hover places are those of the design, without the notice row.
    if (toolbar_)
        toolbar_->pointerMoved(noticeRowShown_ ? at - QPoint(0, twipsToPixels(noticeRow)) : at);
}

void DictionaryWindow::buildControls(QWidget* design) {
    // Fresh controls stand at their designed places, the window at its size.
    if (noticeRowShown_) {
        noticeRowShown_ = false;
        setFixedSize(twipsToPixels(clientWidth), twipsToPixels(clientHeight));
        design->resize(size());
    }
    auto* banner = new Banner(design_.colour, design_.bannerMotto, design);
    banner->setObjectName(QStringLiteral("Picture4"));
    banner->setGeometry(twipsRect(0, -30, clientWidth, 615));

    switchButton_ = new QPushButton(design);
    switchButton_->setObjectName(QStringLiteral("Command2"));
    switchButton_->setGeometry(twipsRect(3030, 120, 795, 405));
    switchButton_->setFont(namedFont(QStringLiteral("Arial"), 8.25));
    connect(switchButton_, &QPushButton::clicked, this, [this] { controller_->switchWindow(); });
    auto* hideButton = new QPushButton(design);
    hideButton_ = hideButton;
    hideButton->setObjectName(QStringLiteral("Command1"));
    hideButton->setGeometry(twipsRect(4020, 120, 795, 405));
    hideButton->setFont(namedFont(QStringLiteral("Arial"), 8.25));
    connect(hideButton, &QPushButton::clicked, this, &QWidget::hide);

    readingBox_ = new InputBox(design, InputBox::ClickRule::AnySelectsAllReleaseEmpties);
    readingBox_->setObjectName(QStringLiteral("TextBox1"));
    readingBox_->setGeometry(twipsRect(450, 750, design_.readingWidth, 465));
    readingBox_->setFont(hanFont(QStringLiteral("Times New Roman"), 15.75));
    if (design_.takesSyllable)
        readingBox_->setComposer(&session().options().composer());
    if (const int limit = controller_->readingLimit(); limit > 0)
        readingBox_->setValidator(new CharacterLimit(limit, readingBox_));
    else // a whole line; a longer paste keeps its beginning
        readingBox_->setMaxLength(lookup::LineConverter::maxCharacters);
    // A right click selects all and its release empties the box: no menu.
    readingBox_->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(readingBox_, &QLineEdit::textChanged, this,
            [this](const QString& text) { controller_->readingChanged(text); });
    connect(readingBox_, &QLineEdit::cursorPositionChanged, this,
            [this] { controller_->readingCursorMoved(); });

    detailBox_ = new QLineEdit(design);
    detailBox_->setObjectName(QStringLiteral("TextBox6"));
    detailBox_->setGeometry(twipsRect(design_.detailRect.x(), design_.detailRect.y(),
                                      design_.detailRect.width(), design_.detailRect.height()));
    detailBox_->setFont(hanFont(QStringLiteral("Arial Unicode MS"), design_.detailPoints));
    detailBox_->setReadOnly(true);
    detailBox_->setAlignment(Qt::AlignCenter);
    detailBox_->setFocusPolicy(Qt::ClickFocus);
    detailBox_->setTextMargins(0, 0, 0, 0);
    setTextColour(detailBox_, QPalette::Text, QColor(255, 0, 0));

    meaningsBox_ = new QPlainTextEdit(design);
    meaningsBox_->setObjectName(QStringLiteral("TextBox2"));
    meaningsBox_->setGeometry(twipsRect(435, 1320, 2985, 4590));
    meaningsBox_->setFont(hanFont(QStringLiteral("Arial Unicode MS"), 14.25));
    meaningsBox_->setReadOnly(true);
    // The scroll bar comes when the meanings need it: drawn always, it costs
    // more than the rest of the window together at every repaint.
    meaningsBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    meaningsBox_->setFocusPolicy(Qt::ClickFocus);
    // The right button hands the selection on when released: no menu.
    meaningsBox_->setContextMenuPolicy(Qt::PreventContextMenu);
    meaningsBox_->viewport()->installEventFilter(this);

    // Picture5 to Picture11 at the left edge; the Han-to-Viet window (the one
    // that switches to Viet-to-Han) shows the focus on fewer icons.
    toolbar_ =
        new Toolbar(session(),
                    controller_->otherWindow() == WindowKind::VietHan ? Toolbar::Host::HanViet
                                                                      : Toolbar::Host::VietHan,
                    design, readingBox_, meaningsBox_);

    SlotView::Widgets w = buildSlots(
        design, {.slot = columnSlot,
                 .digit = columnDigit,
                 // Whether a reading is Sino-Vietnamese or Nôm, in the slot's corner.
                 .secondary =
                     [](int i) {
                         const QRect slot = columnSlot(i);
                         return QRect(slot.right() - 22, slot.bottom() - 11, 21, 10);
                     },
                 .secondaryFramed = false,
                 .slotFont = hanFont(QStringLiteral("Arial Unicode MS"), design_.slotPoints),
                 .digitFont = namedFont(QStringLiteral("Arial"), 9.75),
                 .previous = twipsRect(4020, 5700, 300, 255),
                 .next = twipsRect(4470, 5700, 330, 240)});
    for (QLabel* digit : w.digits)
        dragWith(digit);
    previousButton_ = w.previous;
    nextButton_ = w.next;
    // Which page of how many is on screen, left of the paging buttons.
    auto* page = new QLabel(design);
    page->setObjectName(QStringLiteral("pageOfPages"));
    page->setGeometry(twipsRect(3435, 5715, 570, 240));
    page->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    page->setFont(namedFont(QStringLiteral("Arial"), 7.5));
    connect(&candidates(), &CandidateList::changed, page,
            [page, this] { page->setText(candidates().pageOfPages()); });
    page->setText(candidates().pageOfPages());
    // Fresh controls start empty; the rows and the page are kept.
    candidates().resetView();
    slots_ = new SlotView(candidates(), w, design);
    connect(slots_, &SlotView::chosen, this, [this](int slot) { controller_->slotClicked(slot); });
    if (auto* vietHan = dynamic_cast<VietHanController*>(controller_.get())) {
        // A character that came first only because it was chosen once by mistake.
        for (int i = 0; i < CandidateList::slotCount; ++i) {
            QPushButton* button = slots_->slot(i);
            button->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(button, &QWidget::customContextMenuRequested, this,
                    [this, vietHan, button, i](QPoint at) {
                        if (candidates().caption(i).isEmpty())
                            return;
                        QMenu menu(this);
                        menu.addAction(tr("Don't put this first"), this,
                                       [vietHan, i] { vietHan->dontPutFirst(i); });
                        // In a line: pairs written together before, at the focus.
                        if (vietHan->inLine() && !vietHan->learnedPairsInFocus().empty())
                            menu.addAction(tr("Don't use this pair"), this,
                                           [vietHan] { vietHan->dontUsePairsInFocus(); });
                        menu.exec(button->mapToGlobal(at));
                    });
        }
    }
    readingBox_->setPager(slots_);

    // Line2, Line3, Line5: a frame on the left, right and bottom below the banner.
    const QColor colour = design_.colour;
    const int below = twipsToPixels(570);
    const int bottom = twipsToPixels(clientHeight);
    line(design, QStringLiteral("Line2"), QRect(0, below, 1, bottom - below), colour);
    line(design, QStringLiteral("Line3"), QRect(twipsToPixels(4920), below, 1, bottom - below),
         colour);
    // Drawn to 4950 twips, so it ends at the client area's edge.
    line(design, QStringLiteral("Line5"), QRect(0, twipsToPixels(6100), design->width(), 1),
         colour);

    // Text5 lies below the client area: never seen, reached only by the program.
    secondReadingBox_ = new QLineEdit(design);
    secondReadingBox_->setObjectName(QStringLiteral("Text5"));
    secondReadingBox_->setGeometry(twipsRect(150, 6450, 1125, 480));
    secondReadingBox_->setFont(namedFont(QStringLiteral("VNI-Times"), -1));
    secondReadingBox_->setFocusPolicy(Qt::ClickFocus);
    connect(secondReadingBox_, &QLineEdit::textChanged, this,
            [this] { controller_->secondReadingChanged(); });

    // Under the banner, in a row of its own while shown: no box pops up when
    // a send did not arrive, the window says so here.
    sendProblem_ = new QLabel(design);
    sendProblem_->setObjectName(QStringLiteral("sendProblem"));
    // Two short lines.
    sendProblem_->setGeometry(twipsRect(30, noticeTop, clientWidth - 60, noticeHeight));
    sendProblem_->hide();
    QFont small = namedFont(QStringLiteral("Arial"), 7);
    sendProblem_->setFont(small);
    sendProblem_->setWordWrap(true);
    sendProblem_->setAutoFillBackground(true);
    setTextColour(sendProblem_, QPalette::WindowText, QColor(160, 0, 0));
    connect(toolbar_, &Toolbar::notice, sendProblem_,
            [this](const QString& text) { showNotice(text); });
    connect(&session().sender(), &DocumentSender::problemChanged, sendProblem_,
            [this](const QString& problem) {
                toolbar_->forgetNotice();
                showNotice(problem);
            });

    buildExtras(design);
    // Once every control stands, so that the notice row moves them all.
    showNotice(session().sender().problem());

    setTabOrder(readingBox_, slots_->slot(0));
    for (int i = 1; i < CandidateList::slotCount; ++i)
        setTabOrder(slots_->slot(i - 1), slots_->slot(i));
    setTabOrder(slots_->slot(CandidateList::slotCount - 1), w.previous);
    setTabOrder(w.previous, w.next);
    setTabOrder(w.next, switchButton_);
    setTabOrder(switchButton_, hideButton);
    retranslateUi();
}

void DictionaryWindow::retranslateUi() {
    if (!switchButton_)
        return;
    switchButton_->setText(tr("Switch"));
    switchButton_->setToolTip(tr("Change the dictionary"));
    hideButton_->setText(tr("Hide"));
    hideButton_->setToolTip(tr("Hide this dictionary"));
    previousButton_->setToolTip(tr("prev"));
    nextButton_->setToolTip(tr("next"));
    toolbar_->retranslateUi();
}

void DictionaryWindow::languageChanged() {
    controller_->languageChanged();
}

void DictionaryWindow::activated() {
    controller_->activated();
    if (controller_->waitsForPaint())
        FirstPaint::then(readingBox_, [controller = controller_.get()] { controller->painted(); });
}

void DictionaryWindow::showNotice(const QString& text) {
    if (!sendProblem_)
        return;
    sendProblem_->setText(text);
    sendProblem_->setToolTip(text);
    setNoticeRowShown(!text.isEmpty());
    sendProblem_->setVisible(!text.isEmpty());
}

void DictionaryWindow::setNoticeRowShown(bool shown) {
    if (shown == noticeRowShown_ || !design())
        return;
    noticeRowShown_ = shown;
    const int row = twipsToPixels(noticeRow);
    const int by = shown ? row : -row;
    // Everything under the banner, the frame lines included, moves by the row.
    const int top = twipsToPixels(noticeTop) - 1;
    for (QWidget* child : design()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != sendProblem_ && child->y() >= top)
            child->move(child->x(), child->y() + by);
    }
    setFixedSize(width(), height() + by);
    design()->resize(size());
}

void DictionaryWindow::lookUpText(const QString& text) {
    setReadingText(controller_->withinLimit(text));
}

QString DictionaryWindow::readingText() const {
    return readingBox_ ? readingBox_->text() : QString();
}

int DictionaryWindow::readingCursor() const {
    return readingBox_ ? readingBox_->cursorPosition() : 0;
}

void DictionaryWindow::setReadingText(const QString& text) {
    if (readingBox_)
        readingBox_->setText(text);
}

void DictionaryWindow::focusReading() {
    if (readingBox_)
        readingBox_->setFocus(Qt::OtherFocusReason);
}

void DictionaryWindow::selectReading() {
    if (readingBox_)
        readingBox_->selectWhole();
}

bool DictionaryWindow::readingSelected() const {
    return readingBox_ && !readingBox_->text().isEmpty() &&
           readingBox_->selectedText() == readingBox_->text();
}

void DictionaryWindow::focusSecondBox() {
    if (secondReadingBox_)
        secondReadingBox_->setFocus(Qt::OtherFocusReason);
}

void DictionaryWindow::selectSecondBox() {
    focusSecondBox();
    if (secondReadingBox_)
        secondReadingBox_->selectAll();
}

void DictionaryWindow::focusFirstSlot() {
    if (slots_)
        slots_->focusFirstSlot();
}

void DictionaryWindow::focusSlot(int slot) {
    if (slots_)
        slots_->slot(slot)->setFocus(Qt::OtherFocusReason);
}

void DictionaryWindow::showDetail(const QString& text, const QString& meanings) {
    meaningsBox_->setExtraSelections({});
    meaningsBox_->setPlainText(meanings);
    // The meanings from their start.
    meaningsBox_->moveCursor(QTextCursor::Start);
    meaningsBox_->ensureCursorVisible();
    detailBox_->setText(text);
    detailBox_->setCursorPosition(0);
}

void DictionaryWindow::showLine(const LineShown& line) {
    // The line converted, the syllable in focus marked, then the meanings of
    // its character; the character itself large above.
    meaningsBox_->setPlainText(line.converted + QStringLiteral("\n\n") + line.meanings);
    QTextEdit::ExtraSelection focus;
    focus.cursor = QTextCursor(meaningsBox_->document());
    focus.cursor.setPosition(line.focusStart);
    focus.cursor.setPosition(line.focusStart + line.focusLength, QTextCursor::KeepAnchor);
    focus.format.setBackground(QColor(255, 230, 140));
    focus.format.setForeground(QColor(160, 0, 0));
    meaningsBox_->setExtraSelections({focus});
    QTextCursor at(meaningsBox_->document());
    at.setPosition(line.focusStart);
    meaningsBox_->setTextCursor(at);
    meaningsBox_->ensureCursorVisible();
    detailBox_->setText(line.character);
    detailBox_->setCursorPosition(0);
}

void DictionaryWindow::showNothingFound(const QString& line) {
    clearDetail();
    meaningsBox_->setPlainText(line);
}

void DictionaryWindow::clearDetail() {
    meaningsBox_->setExtraSelections({});
    meaningsBox_->clear();
    detailBox_->clear();
}

void DictionaryWindow::setSlotFamily(const QString& family) {
    for (int i = 0; i < CandidateList::slotCount; ++i) {
        QPushButton* slot = slots_->slot(i);
        slot->setText(QString());
        // An empty option names no font: the slot keeps the one it has.
        if (!family.isEmpty())
            slot->setFont(hanFont(family, design_.slotPoints));
    }
}

bool DictionaryWindow::switchHidden() const {
    return switchButton_->isHidden();
}

void DictionaryWindow::setSwitchHidden(bool hidden) {
    switchButton_->setHidden(hidden);
}

void DictionaryWindow::copyToClipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

void DictionaryWindow::hideWindow() {
    hide();
}

DictionaryController::Control DictionaryWindow::controlOf(const QObject* watched) const {
    using Control = DictionaryController::Control;
    if (watched == readingBox_)
        return Control::ReadingBox;
    if (watched == meaningsBox_)
        return Control::MeaningsBox;
    if (watched == secondReadingBox_)
        return Control::SecondBox;
    if (slots_ && slots_->slotOf(watched) >= 0)
        return Control::Slot;
    return Control::Other;
}

bool DictionaryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (LookupWindow::eventFilter(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const DictionaryController::Key k{key->key(), key->modifiers(), key->isAutoRepeat(),
                                          key->text()};
        return event->type() == QEvent::KeyPress ? controller_->keyPressed(controlOf(watched), k)
                                                 : controller_->keyReleased(controlOf(watched), k);
    }
    case QEvent::MouseButtonRelease: {
        if (!meaningsBox_ || watched != meaningsBox_->viewport())
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        QString selection = meaningsBox_->textCursor().selectedText();
        selection.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        if (!selection.isEmpty())
            controller_->meaningsPicked(selection);
        return true;
    }
    default:
        return false;
    }
}
