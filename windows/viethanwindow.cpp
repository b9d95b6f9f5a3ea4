#include "windows/viethanwindow.h"

#include "lookup/readinglookup.h"
#include "shell/session.h"
#include "windows/inputbox.h"

#include <QClipboard>
#include <QGuiApplication>

VietHanWindow::VietHanWindow(Session& session)
    : DictionaryWindow(session, QStringLiteral("viethan"),
                       {.readingWidth = 1380,
                        .readingLimit = 0,
                        .detailRect = QRect(1890, 630, 960, 645),
                        .detailPoints = 24,
                        .slotPoints = 14.25,
                        .lineColour = QColor(255, 128, 0),
                        .bannerColour = QColor(255, 128, 0),
                        .bannerMotto = QStringLiteral("Việt → Hán"),
                        .otherWindow = WindowKind::HanViet,
                        .takesSyllable = true}) {
    rebuild();
}

store::QueryStatus VietHanWindow::query(const QString& text, CandidateList& list) {
    // As typed first, then the dictionary's spelling and tone placement.
    return lookup::findHanOfReading(session().store(), text, [&](const store::DictEntry& row) {
        list.append({row.han, QString(), row.nghia});
    });
}

void VietHanWindow::meaningsPicked(const QString& selection) {
    session().pendingHan.clear();
    QGuiApplication::clipboard()->setText(selection);
    session().pendingHan = selection;
    switchTo(WindowKind::HanViet, WindowRegistry::Mode::Modeless);
    if (auto* hanViet = session().windows().instanceAs<DictionaryWindow>(WindowKind::HanViet);
        hanViet && hanViet->readingBox())
        hanViet->readingBox()->setFocus(Qt::OtherFocusReason);
}

bool VietHanWindow::readingBoxAltKey(int key) {
    switch (key) {
    case Qt::Key_H:
        switchTo(WindowKind::HanViet, WindowRegistry::Mode::Modal);
        return true;
    case Qt::Key_Q:
        hide();
        return true;
    default:
        return false;
    }
}
