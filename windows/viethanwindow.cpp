#include "windows/viethanwindow.h"

#include "shell/documentcommands.h"
#include "shell/session.h"

#include <QAction>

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
    // On the window, not its controls, which are made again after a close.
    auto* convert = new QAction(this);
    convert->setObjectName(QStringLiteral("convertSelection"));
    convert->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    convert->setShortcutContext(Qt::WindowShortcut);
    addAction(convert);
    DocumentCommands& commands = DocumentCommands::of(session);
    connect(convert, &QAction::triggered, &commands, &DocumentCommands::convertSelection);
    connect(&commands, &DocumentCommands::conversionTaken, this, [this, &commands] {
        const QString taken = commands.takePendingConversion();
        if (!taken.isEmpty())
            static_cast<VietHanController&>(controller()).convertTaken(taken);
    });
}

QString VietHanWindow::caption() {
    return tr("Pelinart – Viet → Han");
}

void VietHanWindow::retranslateUi() {
    setWindowTitle(caption());
    DictionaryWindow::retranslateUi();
}
