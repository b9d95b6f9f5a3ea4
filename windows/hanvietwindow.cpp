#include "windows/hanvietwindow.h"

#include "shell/fontsetup.h"
#include "shell/session.h"
#include "windows/twips.h"

#include <QPushButton>

namespace {

QPushButton* redButton(QWidget* design, const QString& name, const QString& caption,
                       const QString& tip, int left) {
    auto* button = new QPushButton(caption, design);
    button->setObjectName(name);
    button->setGeometry(twipsRect(left, 780, 465, 435));
    button->setFont(namedFont(QStringLiteral("Arial"), 8.25));
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    button->setPalette(p);
    return button;
}

} // namespace

HanVietWindow::HanVietWindow(Session& session)
    : DictionaryWindow(session, QStringLiteral("revevov"), QStringLiteral("Pelinart – Han → Viet"),
                       {.readingWidth = 690,
                        .detailRect = QRect(2220, 690, 1320, 585),
                        .detailPoints = 18,
                        .slotPoints = 9.75,
                        .colour = QColor(0, 0, 128),
                        .bannerMotto = QStringLiteral("漢 → Việt"),
                        .takesSyllable = false}) {
    setController(std::make_unique<HanVietController>(session.services(), *this));
    rebuild();
}

void HanVietWindow::buildExtras(QWidget* design) {
    auto* radicals = redButton(design, QStringLiteral("CommandButton2"), QStringLiteral("Rad"),
                               QStringLiteral("Radical"), 1200);
    connect(radicals, &QPushButton::clicked, this,
            [this] { controller().switchTo(WindowKind::Radicals, Navigator::Mode::Modeless); });
    auto* strokes = redButton(design, QStringLiteral("CommandButton3"), QStringLiteral("Strk"),
                              QStringLiteral("Strokes"), 1710);
    connect(strokes, &QPushButton::clicked, this,
            [this] { controller().switchTo(WindowKind::Strokes, Navigator::Mode::Modal); });
}
