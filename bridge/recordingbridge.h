// RecordingBridge: a WordBridge that only records what it was asked, for the
// tests of the windows. It keeps a selection like Writer does, so that a
// test can follow insert, move and copy without an office.
#pragma once

#include "bridge/wordbridge.h"

#include <QStringList>

class RecordingBridge final : public WordBridge {
public:
    // Every call, in order: "setFont:<name>", "insertText:<text>", "moveRight",
    // "copySelection". A call that returned false is recorded with the prefix
    // "failed:" ("failed:insertText:南"), so a test sees both what a window
    // tried and that it noticed the failure.
    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    // false: behaves as if no word processor answered; every call fails.
    void setAvailable(bool available) { m_available = available; }
    bool isAvailable() const { return m_available; }

    // The word processor's selection. insertText() appends to it, moveRight()
    // empties it, copySelection() puts it on the QGuiApplication clipboard
    // (when there is a QGuiApplication) as the word processor's Copy would.
    void setSelection(const QString& text) { m_selection = text; }
    QString selection() const { return m_selection; }
    // The font last set, and so the font of text inserted next.
    QString font() const { return m_font; }

    // Like the real bridge: an empty text or font name fails, and so does
    // copying an empty selection.
    bool insertText(const QString& text) override;
    bool setFont(const QString& fontName) override;
    bool moveRight() override;
    bool copySelection() override;

private:
    bool record(const QString& call, bool succeeded);

    QStringList m_calls;
    QString m_selection;
    QString m_font;
    bool m_available = true;
};
