#include "windows/toolbar.h"

#include "shell/documentcommands.h"
#include "shell/helplauncher.h"
#include "shell/session.h"
#include "shell/windowregistry.h"
#include "windows/drawnpicture.h"
#include "windows/helpwindow.h"
#include "windows/twips.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QValidator>

namespace {

constexpr int iconLeft = 80;
constexpr int iconSize = 285;
constexpr std::array<int, Toolbar::IconCount> iconTops{870, 1410, 2040, 2670, 3240, 3840, 4440};
// The bands in which the pointer raises an icon: from 100 twips above it to
// 15 below it, between 50 and 365 twips from the left; all bounds exclusive.
constexpr int bandLeft = 50;
constexpr int bandRight = 365;
constexpr int bandAbove = 100;
constexpr int bandBelow = 15;

// --- The pictures, 17 x 17, drawn at twice the size so they stay sharp. -----

template <typename Draw> QPixmap picture(Draw draw) {
    return drawnPicture(QSize(17, 17), draw);
}

void page(QPainter& p, QRectF r, int lines) {
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(0, 0, 170), 1));
    for (int i = 0; i < lines; ++i) {
        const qreal y = r.top() + 3 + 2.5 * i;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap));
    QLineF back = QLineF(to, from);
    back.setLength(3.5);
    p.drawLine(from, back.p2());
    // The head: a triangle whose tip is at to.
    QLineF side1 = QLineF(to, from);
    side1.setLength(5);
    side1.setAngle(side1.angle() + 35);
    QLineF side2 = QLineF(to, from);
    side2.setLength(5);
    side2.setAngle(side2.angle() - 35);
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(side1.p2());
    head.lineTo(side2.p2());
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

void roundSign(QPainter& p, const QString& sign) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 90, 200));
    p.drawEllipse(QRectF(0.5, 0.5, 16, 16));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0.5, 0.5, 16, 16), Qt::AlignCenter, sign);
}

QPixmap importPicture() {
    // The document's text comes into the window: an arrow out of a page.
    return picture([](QPainter& p) {
        page(p, QRectF(0.5, 0.5, 9, 12), 4);
        arrow(p, QPointF(7, 9), QPointF(16, 16), QColor(0, 150, 0));
    });
}

QPixmap copyPicture() {
    return picture([](QPainter& p) {
        page(p, QRectF(0.5, 0.5, 9, 11), 3);
        page(p, QRectF(6.5, 5.5, 9.5, 11), 3);
    });
}

QPixmap pastePicture() {
    // The meanings go into the document: an arrow into a page.
    return picture([](QPainter& p) {
        page(p, QRectF(6.5, 0.5, 10, 15.5), 5);
        arrow(p, QPointF(0.5, 12), QPointF(10, 8), QColor(220, 110, 0));
    });
}

QPixmap editorPicture() {
    // A pencil, written diagonally.
    return picture([](QPainter& p) {
        p.translate(8.5, 8.5);
        p.rotate(-45);
        p.setPen(QPen(QColor(70, 70, 70), 0.8));
        p.setBrush(QColor(250, 200, 40));
        p.drawRect(QRectF(-5, -2.2, 9, 4.4));
        p.setBrush(QColor(235, 120, 140));
        p.drawRect(QRectF(4, -2.2, 3, 4.4));
        QPainterPath tip;
        tip.moveTo(-5, -2.2);
        tip.lineTo(-9, 0);
        tip.lineTo(-5, 2.2);
        tip.closeSubpath();
        p.setBrush(QColor(240, 220, 180));
        p.drawPath(tip);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 40));
        p.drawEllipse(QPointF(-8.2, 0), 0.9, 0.9);
    });
}

QPixmap convertPicture() {
    // Letters become a character: a line of text, an arrow, a square glyph.
    return picture([](QPainter& p) {
        page(p, QRectF(0.5, 0.5, 9, 9), 3);
        arrow(p, QPointF(4, 10), QPointF(9, 15), QColor(200, 30, 30));
        p.setPen(QPen(QColor(20, 20, 20), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(10.5, 7.5, 6, 9));
        p.drawLine(QPointF(10.5, 12), QPointF(16.5, 12));
        p.drawLine(QPointF(13.5, 7.5), QPointF(13.5, 16.5));
    });
}

QPixmap readingsPicture() {
    // Small readings (blue) over two characters.
    return picture([](QPainter& p) {
        p.setPen(QPen(QColor(0, 80, 200), 1.5));
        p.drawLine(QPointF(1, 2), QPointF(7, 2));
        p.drawLine(QPointF(10, 2), QPointF(16, 2));
        p.setPen(QPen(QColor(20, 20, 20), 1.2));
        p.setBrush(Qt::NoBrush);
        for (qreal left : {0.5, 9.5}) {
            p.drawRect(QRectF(left, 6.5, 7, 9.5));
            p.drawLine(QPointF(left, 11), QPointF(left + 7, 11));
            p.drawLine(QPointF(left + 3.5, 6.5), QPointF(left + 3.5, 16));
        }
    });
}

QPixmap helpPicture() {
    return picture([](QPainter& p) { roundSign(p, QStringLiteral("?")); });
}

QPixmap aboutPicture() {
    return picture([](QPainter& p) { roundSign(p, QStringLiteral("i")); });
}

// The selected text of the meanings box, with line breaks as '\n'.
QString selectedTextOf(QWidget* box) {
    if (auto* text = qobject_cast<QTextEdit*>(box))
        return text->textCursor().selection().toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->textCursor().selection().toPlainText();
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->selectedText();
    return QString();
}

// Pastes the clipboard at the box's caret, as much of it as the box takes:
// its length limit applies as it does to typing, and a character beyond the
// Basic Multilingual Plane is never cut in half.
void pasteWithinLimit(QLineEdit* box) {
    const QString clip = QGuiApplication::clipboard()->text();
    const QString before = box->text();
    box->insert(clip);
    if (box->text() != before || clip.isEmpty())
        return;
    // Refused whole (a validator that counts characters): the longest
    // accepted beginning, found by halving.
    const QList<uint> characters = clip.toUcs4();
    auto prefix = [&](qsizetype n) {
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), n);
    };
    auto accepted = [&](qsizetype n) {
        if (!box->validator())
            return true;
        QString candidate = before;
        candidate.insert(box->cursorPosition(), prefix(n));
        int position = 0;
        return box->validator()->validate(candidate, position) != QValidator::Invalid;
    };
    qsizetype low = 0;
    qsizetype high = characters.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (accepted(middle))
            low = middle;
        else
            high = middle - 1;
    }
    if (low > 0)
        box->insert(prefix(low));
}

} // namespace

int toolbarHoverIcon(QPoint twips) {
    if (twips.x() <= bandLeft || twips.x() >= bandRight)
        return -1;
    for (int i = 0; i < Toolbar::IconCount; ++i) {
        const int top = iconTops[static_cast<size_t>(i)];
        if (twips.y() > top - bandAbove && twips.y() < top + iconSize + bandBelow)
            return i;
    }
    return -1;
}

// --- ToolIcon ---------------------------------------------------------------

ToolIcon::ToolIcon(const QPixmap& picture, QWidget* parent) : QFrame(parent), picture_(picture) {
    setFrameStyle(QFrame::NoFrame);
    setLineWidth(1);
    setMouseTracking(true);
    // Reached with Tab; a click leaves the focus where it is, so the
    // meanings keep their selection for "Copy" and "Paste to Word".
    setFocusPolicy(Qt::TabFocus);
}

void ToolIcon::setBorder(int state) {
    state = state ? 1 : 0;
    if (state == border_)
        return;
    border_ = state;
    setFrameStyle(state ? (QFrame::Panel | QFrame::Raised) : QFrame::NoFrame);
    update();
}

void ToolIcon::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The picture stays in place whether or not the border is drawn around it.
    painter.drawPixmap(QPoint(1, 1), picture_);
}

void ToolIcon::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ToolIcon::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

void ToolIcon::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit hovered();
}

void ToolIcon::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    emit focusEntered();
}

void ToolIcon::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    emit focusLeft();
}

// --- Toolbar ----------------------------------------------------------------

QString Toolbar::objectName(Icon which) {
    static const std::array<const char*, IconCount> names{
        "Picture5", "Picture7", "Picture8", "Picture9", "Picture10", "Picture11", "Picture12"};
    return QString::fromLatin1(names[which]);
}

QString Toolbar::toolTip(Icon which, Host host) {
    if (which == Selection)
        return host == Host::VietHan
                   ? tr("Convert the selection in Writer (Ctrl+Shift+C)")
                   : tr("Readings above the selection in Writer (Ctrl+Shift+R); right-click "
                        "to remove them");
    static const std::array<const char*, IconCount - 1> tips{
        QT_TR_NOOP("Import Text"), QT_TR_NOOP("Copy"), QT_TR_NOOP("Paste to Word"),
        QT_TR_NOOP("Editor"),      QT_TR_NOOP("Help"), QT_TR_NOOP("About")};
    return tr(tips[which]);
}

Toolbar::Toolbar(Session& session, Host host, QWidget* design, QLineEdit* readingBox,
                 QWidget* meaningsBox)
    : QObject(design), session_(session), host_(host), design_(design), readingBox_(readingBox),
      meaningsBox_(meaningsBox) {
    setObjectName(QStringLiteral("toolbar"));
    const std::array<QPixmap, IconCount> pictures{importPicture(),
                                                  copyPicture(),
                                                  pastePicture(),
                                                  editorPicture(),
                                                  helpPicture(),
                                                  aboutPicture(),
                                                  host == Host::VietHan ? convertPicture()
                                                                        : readingsPicture()};
    const std::array<void (Toolbar::*)(), IconCount> actions{
        &Toolbar::importText, &Toolbar::copy,      &Toolbar::pasteToWord,  &Toolbar::showEditor,
        &Toolbar::showHelp,   &Toolbar::showAbout, &Toolbar::selectionWork};
    for (int i = 0; i < IconCount; ++i) {
        const auto which = static_cast<Icon>(i);
        const auto index = static_cast<size_t>(i);
        auto* icon = new ToolIcon(pictures[index], design);
        icon->setObjectName(objectName(which));
        icon->setGeometry(twipsRect(iconLeft, iconTops[index], iconSize, iconSize));
        connect(icon, &ToolIcon::clicked, this, actions[index]);
        connect(icon, &ToolIcon::hovered, icon, [icon] { icon->setBorder(1); });
        connect(icon, &ToolIcon::focusEntered, this, [this, which] { iconFocused(which, true); });
        connect(icon, &ToolIcon::focusLeft, this, [this, which] { iconFocused(which, false); });
        icons_[index] = icon;
    }
    if (host == Host::HanViet) {
        // Its menu: set the readings, or take them off.
        ToolIcon* icon = icons_[Selection];
        readingsAction_ = new QAction(icon);
        readingsAction_->setObjectName(QStringLiteral("readingsAbove"));
        connect(readingsAction_, &QAction::triggered, this, &Toolbar::selectionWork);
        removeReadingsAction_ = new QAction(icon);
        removeReadingsAction_->setObjectName(QStringLiteral("removeReadings"));
        connect(removeReadingsAction_, &QAction::triggered, this,
                [this] { DocumentCommands::of(session_).removeReadings(); });
        icon->addAction(readingsAction_);
        icon->addAction(removeReadingsAction_);
        icon->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    retranslateUi();
}

void Toolbar::retranslateUi() {
    for (int i = 0; i < IconCount; ++i)
        icons_[static_cast<size_t>(i)]->setToolTip(toolTip(static_cast<Icon>(i), host_));
    if (readingsAction_)
        readingsAction_->setText(tr("Readings above the selection"));
    if (removeReadingsAction_)
        removeReadingsAction_->setText(tr("Remove the readings from the selection"));
    if (noticeText_)
        emit notice(noticeText_());
}

void Toolbar::pointerMoved(QPoint at) {
    const int raised = toolbarHoverIcon(at * 15);
    for (int i = 0; i < IconCount; ++i)
        icons_[static_cast<size_t>(i)]->setBorder(i == raised ? 1 : 0);
}

void Toolbar::iconFocused(Icon which, bool in) {
    // The Han-to-Viet window never raises "Copy" and "Help" for the focus,
    // and does not flatten "Copy" when the focus leaves it.
    if (host_ == Host::HanViet) {
        if (in && (which == Copy || which == Help))
            return;
        if (!in && which == Copy)
            return;
    }
    icons_[which]->setBorder(in ? 1 : 0);
}

void Toolbar::importText() {
    // Without a word processor the copy fails and the clipboard as it was is pasted.
    session_.sender().copySelection(this, [this] {
        if (!readingBox_)
            return;
        // Each change runs the window's look-up: first on the empty text,
        // then on what was pasted.
        readingBox_->clear();
        pasteWithinLimit(readingBox_);
    });
}

void Toolbar::copy() {
    const QString selected = selectedTextOf(meaningsBox_);
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(selected);
    session_.handOver().remember(QString());
}

void Toolbar::pasteToWord() {
    session_.sender().send(selectedTextOf(meaningsBox_), DocumentSender::Leave::Selected);
}

void Toolbar::showEditor() {
    session_.windows().show(WindowKind::Editor, WindowRegistry::Mode::Modal);
}

void Toolbar::showHelp() {
    // Nothing to show: the window stays and says why, in the language of the
    // texts (also after the language is changed).
    HelpLauncher& launcher = HelpLauncher::of(session_);
    if (!launcher.helpProblem().isEmpty()) {
        noticeText_ = [&launcher] { return launcher.helpProblem(); };
        emit notice(noticeText_());
        return;
    }
    if (noticeText_) {
        noticeText_ = nullptr;
        emit notice(QString());
    }
    // Without a browser, or when the desktop refuses, the pages are shown in
    // the program's own help window, beside this one.
    if (!launcher.hasOpener()) {
        showOwnHelp();
        return;
    }
    // The window goes first, so the help is not hidden behind a window on top.
    QWidget* window = design_ ? design_->window() : nullptr;
    if (window)
        window->hide();
    if (!launcher.openHelp()) {
        if (window)
            window->show();
        showOwnHelp();
    }
}

void Toolbar::showOwnHelp() {
    WindowRegistry& windows = session_.windows();
    const bool shown =
        windows.existing(WindowKind::Help) && windows.existing(WindowKind::Help)->isVisible();
    if (auto* help = qobject_cast<HelpWindow*>(windows.instance(WindowKind::Help));
        help && !shown) {
        if (design_)
            help->placeBeside(design_->window()->frameGeometry());
        help->showContents();
    }
    windows.show(WindowKind::Help, WindowRegistry::Mode::Modeless);
}

QString Toolbar::noticeText() const {
    return noticeText_ ? noticeText_() : QString();
}

void Toolbar::selectionWork() {
    if (host_ == Host::VietHan)
        DocumentCommands::of(session_).convertSelection();
    else
        DocumentCommands::of(session_).readingsAbove();
}

void Toolbar::showAbout() {
    session_.windows().show(WindowKind::About, WindowRegistry::Mode::Modal);
}
