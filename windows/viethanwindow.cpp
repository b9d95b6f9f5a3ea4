#include "windows/viethanwindow.h"

#include "shell/session.h"

VietHanWindow::VietHanWindow(Session& session)
    : DictionaryWindow(session, QStringLiteral("viethan"), caption(),
                       {.readingWidth = 1380,
                        .detailRect = QRect(1890, 630, 960, 645),
                        .detailPoints = 24,
                        .slotPoints = 14.25,
                        .colour = QColor(255, 128, 0),
                        .bannerMotto = QStringLiteral("Việt → Hán"),
                        .takesSyllable = true}) {
    setController(std::make_unique<VietHanController>(session.services(), *this));
    rebuild();
}

QString VietHanWindow::caption() {
    return tr("Pelinart – Viet → Han");
}

void VietHanWindow::retranslateUi() {
    setWindowTitle(caption());
    DictionaryWindow::retranslateUi();
}
