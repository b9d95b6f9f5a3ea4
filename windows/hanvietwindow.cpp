/*
 * Sets up the Han-to-Viet window on top of DictionaryWindow: its design values, its controller,
 * two red buttons that switch to the radicals and strokes windows, and a window-wide Ctrl+Shift+R
 * action. The controller is set before rebuild(), so the shared controls are built with a
 * controller already in place. The extra buttons are made again on every rebuild, while the action
 * belongs to the window itself.
 */
#include "windows/hanvietwindow.h"

#include "shell/documentcommands.h"
#include "shell/fontsetup.h"
#include "shell/session.h"
#include "windows/twips.h"

#include <QAction>
#include <QPushButton>

namespace {

QPushButton* redButton(QWidget* design, const QString& name, int left) {
    auto* button = new QPushButton(design);
    button->setObjectName(name);
    button->setGeometry(twipsRect(left, 780, 465, 435));
    button->setFont(namedFont(QStringLiteral("Arial"), 8.25));
    // The red text sets these two buttons apart from the shared ones. Both sit at the same height
    // and size, and only their left edge differs (1200 and 1710).
    button->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    button->setPalette(p);
    return button;
}

} // namespace

HanVietWindow::HanVietWindow(Session& session)
    : DictionaryWindow(session, QStringLiteral("revevov"), caption(),
                       {.readingWidth = 690,
                        .detailRect = QRect(2220, 690, 1320, 585),
                        .detailPoints = 18,
                        .slotPoints = 9.75,
                        .colour = QColor(0, 0, 128),
                        .bannerMotto = QStringLiteral("漢 → Việt"),
                        .takesSyllable = false}) {
    // The controller gets this window as its view, and rebuild() follows it because the base class
    // builds its controls against the controller.
    setController(std::make_unique<HanVietController>(session.services(), *this));
    rebuild();
    // On the window, not its controls, which are made again after a close.
    auto* readings = new QAction(this);
    readings->setObjectName(QStringLiteral("readingsAbove"));
    readings->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    // WindowShortcut makes the shortcut fire while any control in this window has focus, not only
    // the window itself.
    readings->setShortcutContext(Qt::WindowShortcut);
    addAction(readings);
    connect(readings, &QAction::triggered, &DocumentCommands::of(session),
            &DocumentCommands::readingsAbove);
}

void HanVietWindow::buildExtras(QWidget* design) {
    auto* radicals = redButton(design, QStringLiteral("CommandButton2"), 1200);
    radicalsButton_ = radicals;
    connect(radicals, &QPushButton::clicked, this,
            [this] { controller().switchTo(WindowKind::Radicals, Navigator::Mode::Modeless); });
    auto* strokes = redButton(design, QStringLiteral("CommandButton3"), 1710);
    strokesButton_ = strokes;
    connect(strokes, &QPushButton::clicked, this,
            [this] { controller().switchTo(WindowKind::Strokes, Navigator::Mode::Modal); });
}

QString HanVietWindow::caption() {
    return tr("Pelinart – Han → Viet");
}

void HanVietWindow::retranslateUi() {
    setWindowTitle(caption());
    DictionaryWindow::retranslateUi();
    // Both extra buttons are made together in buildExtras, so testing one of them is enough.
    // Before the first build only the title and the shared texts are set.
    if (!radicalsButton_)
        return;
    //: Short for "Radical" on a narrow button.
    radicalsButton_->setText(tr("Rad"));
    radicalsButton_->setToolTip(tr("Radical"));
    //: Short for "Strokes" on a narrow button.
    strokesButton_->setText(tr("Strk"));
    strokesButton_->setToolTip(tr("Strokes"));
}
