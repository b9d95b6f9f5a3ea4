#include "windows/helpwindow.h"

#include "shell/helplauncher.h"
#include "shell/session.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

HelpWindow::HelpWindow(Session& session) : QWidget(nullptr), session_(session) {
    setObjectName(QStringLiteral("Help"));
    // Above the document, as the dictionary windows that open it are.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Links are followed here only while they stay within the help.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 560);
    retranslateUi();
}

void HelpWindow::showContents() {
    const QString index = HelpLauncher::of(session_).helpIndex();
    if (!index.isEmpty())
        browser_->setSource(QUrl::fromLocalFile(index));
}

void HelpWindow::placeBeside(const QRect& asker) {
    asker_ = asker;
}

void HelpWindow::follow(const QUrl& link) {
    const QUrl target = browser_->source().resolved(link);
    if (target.isLocalFile())
        browser_->setSource(target);
}

void HelpWindow::retranslateUi() {
    setWindowTitle(tr("Pelinart help"));
}

void HelpWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The pages of the new language, when it has its own.
        if (!browser_->source().isEmpty())
            showContents();
    }
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::showEvent(QShowEvent* event) {
    // First shown in the wider room left or right of the window that asked
    // (the dictionary windows stand at the right edge: the left one).
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            constexpr int frame = 16;
            // Unknown: the room a dictionary window takes at the right edge.
            constexpr int dictionaryRoom = 380;
            const QRect asker = asker_.isValid() ? asker_
                                                 : QRect(area.right() + 1 - dictionaryRoom,
                                                         area.top(), dictionaryRoom, area.height());
            const int left = asker.left() - area.left() - 2 * frame;
            const int right = area.right() - asker.right() - 2 * frame;
            const int width = std::clamp(std::max(left, right), 240, 640);
            const int x = left >= right ? asker.left() - frame - width : asker.right() + 1 + frame;
            resize(width, std::clamp(area.height() - 80, 240, 640));
            move(std::max(area.left() + frame / 2, x), area.top() + 40);
        }
    }
    QWidget::showEvent(event);
}
