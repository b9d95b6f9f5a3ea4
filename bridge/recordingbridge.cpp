// RecordingBridge: records calls and mimics the word processor's selection.
#include "bridge/recordingbridge.h"

#include <QClipboard>
#include <QGuiApplication>

bool RecordingBridge::record(const QString& call, bool succeeded) {
    m_calls.append(succeeded ? call : QStringLiteral("failed:") + call);
    return succeeded;
}

bool RecordingBridge::insertText(const QString& text) {
    const bool ok = m_available && !text.isEmpty();
    if (ok)
        m_selection += text;
    return record(QStringLiteral("insertText:") + text, ok);
}

bool RecordingBridge::setFont(const QString& fontName) {
    const bool ok = m_available && !fontName.trimmed().isEmpty();
    if (ok)
        m_font = fontName.trimmed();
    return record(QStringLiteral("setFont:") + fontName, ok);
}

bool RecordingBridge::moveRight() {
    const bool ok = m_available;
    if (ok)
        m_selection.clear();
    return record(QStringLiteral("moveRight"), ok);
}

bool RecordingBridge::copySelection() {
    const bool ok = m_available && !m_selection.isEmpty();
    // qGuiApp is null in a test without a QGuiApplication, which has no clipboard.
    if (ok && qGuiApp)
        QGuiApplication::clipboard()->setText(m_selection);
    return record(QStringLiteral("copySelection"), ok);
}
