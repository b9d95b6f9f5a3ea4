#include "windows/windowset.h"

#include "app/session.h"
#include "app/windowregistry.h"
#include "windows/radicalwindow.h"
#include "windows/strokeswindow.h"

void registerWindows(Session& session) {
    WindowRegistry& windows = session.windows();
    windows.setFactory(WindowKind::Strokes, [&session] { return new StrokesWindow(session); });
    windows.setFactory(WindowKind::Radicals, [&session] { return new RadicalWindow(session); });
}
