#include "windows/aboutwindow.h"

#include "shell/fontsetup.h"
#include "shell/helplauncher.h"
#include "windows/twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <functional>

namespace {

QLabel* label(QWidget* parent, const QString& name, const QString& text, QRect place,
              const QFont& font, const QColor& colour = QColor()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    l->setFont(font);
    if (colour.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
    return l;
}

// Image2: a transparent area over the web address that opens it on a click.
class LinkArea : public QWidget {
public:
    LinkArea(QWidget* parent, std::function<void()> open)
        : QWidget(parent), open_(std::move(open)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            open_();
    }

private:
    std::function<void()> open_;
};

} // namespace

AboutWindow::AboutWindow(Session& session) : QWidget(nullptr), session_(session) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(caption());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    developers_ = label(this, QStringLiteral("Label1"), QString(), twipsRect(90, 180, 4155, 405),
                        namedFont(QStringLiteral("Arial"), 11.25));
    purpose_ = label(this, QStringLiteral("Label2"), QString(), twipsRect(90, 570, 4155, 405),
                     namedFont(QStringLiteral("Arial"), 9.75));
    // The address of the project's home, when it has one: an invented one
    // would send the user nowhere.
    const QUrl url = HelpLauncher::websiteUrl();
    if (!url.isEmpty()) {
        website_ = label(this, QStringLiteral("Label3"), QString(), twipsRect(120, 1020, 3045, 285),
                         namedFont(QStringLiteral("Arial"), 9.75), QColor(0, 0, 192));

        const QString shown = url.host(); // the address as people write it
        QFont addressFont = namedFont(QStringLiteral("Arial"), 9.75);
        // The design's label is 2175 twips wide; a longer address widens it and
        // the click area alike, so nothing is cut off.
        const int textWidth = QFontMetrics(addressFont).horizontalAdvance(shown);
        const int width = std::max(twipsToPixels(2175), textWidth + 4);
        QLabel* address = label(
            this, QStringLiteral("Label4"), shown,
            QRect(twipsRect(120, 1290, 2175, 255).topLeft(), QSize(width, twipsToPixels(255))),
            addressFont, QColor(0, 0, 255));
        address->setToolTip(url.toString());

        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Line1"));
        // It underlines the address itself, as a link is underlined.
        line->setGeometry(twipsToPixels(120), twipsToPixels(1500), textWidth, 1);
        line->setAutoFillBackground(true);
        QPalette linePalette = line->palette();
        linePalette.setColor(QPalette::Window, QColor(0, 0, 255));
        line->setPalette(linePalette);

        auto* link = new LinkArea(this, [this] { HelpLauncher::of(session_).openWebsite(); });
        link->setObjectName(QStringLiteral("Image2"));
        link->setGeometry(QRect(twipsRect(90, 1260, 2235, 345).topLeft(),
                                QSize(width + twipsToPixels(60), twipsToPixels(345))));
        link->setToolTip(url.toString());
    }

    // The design's 4305 x 1665 twips, with room below for where the data comes
    // from (taller than first drawn: the credits name four sources); without
    // an address the credits take its place.
    const int creditsTop = url.isEmpty() ? 1020 : 1740;
    // A row under the credits for the button that closes the window.
    const int buttonTop = creditsTop + 1140;
    setFixedSize(twipsRect(0, 0, 4305, buttonTop + 480).size());
    credits_ =
        label(this, QStringLiteral("Label5"), QString(), twipsRect(120, creditsTop, 4095, 1095),
              namedFont(QStringLiteral("Arial"), 8.25));
    credits_->setWordWrap(true);
    credits_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("closeButton"));
    close_->setGeometry(twipsRect(4305 - 120 - 1200, buttonTop, 1200, 375));
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    retranslateUi();
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes it, as it closes a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutWindow::retranslateUi() {
    developers_->setText(tr("The Pelinart developers"));
    purpose_->setText(tr("Writing Vietnamese with Han and Nôm"));
    if (website_)
        website_->setText(tr("Website: "));
    close_->setText(tr("Close"));
    credits_->setText(tr("The dictionary is built from the Unihan database of the Unicode "
                         "Consortium, the Han and Nôm tables of m17n-db by HueCIT "
                         "(LGPL-2.1 or later), Nôm usage counts from "
                         "Liu2k5/Quoc-ngu-sang-Han-Nom (Apache-2.0) and rime-essay "
                         "(LGPL-3)."));
}

void AboutWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void AboutWindow::showEvent(QShowEvent* event) {
    // The design gives no place: the first showing centres it on the screen.
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = rect();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}
