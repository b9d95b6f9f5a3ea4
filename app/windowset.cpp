#include "app/windowset.h"

#include "shell/session.h"
#include "shell/windowregistry.h"
#include "windows/aboutwindow.h"
#include "windows/editorwindow.h"
#include "windows/hanvietwindow.h"
#include "windows/radicalwindow.h"
#include "windows/strokeswindow.h"
#include "windows/viethanwindow.h"

void registerWindows(Session& session) {
    WindowRegistry& windows = session.windows();
    windows.setFactory(WindowKind::Strokes, [&session] { return new StrokesWindow(session); });
    windows.setFactory(WindowKind::Radicals, [&session] { return new RadicalWindow(session); });
    windows.setFactory(WindowKind::Editor, [&session] { return new EditorWindow(session); });
    windows.setFactory(WindowKind::About, [&session] { return new AboutWindow(session); });
    windows.setFactory(WindowKind::VietHan, [&session] { return new VietHanWindow(session); });
    windows.setFactory(WindowKind::HanViet, [&session] { return new HanVietWindow(session); });
}
