// The four things the program asks of the running word processor.
// Every operation is best effort: it returns false when it could not be done,
// never throws, and the caller goes on with its next step.
// Implementations: OfficeBridge (LibreOffice Writer over UNO) and
// RecordingBridge (a fake for tests).
#pragma once

#include <QString>

class WordBridge {
public:
    virtual ~WordBridge() = default;

    // Places text right after the selection; the selection grows to include it,
    // so several calls append in order.
    virtual bool insertText(const QString& text) = 0;
    // Sets the font of the selection (and of text inserted there next).
    // An empty name changes nothing and reports failure.
    virtual bool setFont(const QString& fontName) = 0;
    // Collapses the selection to a caret after its end.
    virtual bool moveRight() = 0;
    // Puts the selection on the system clipboard.
    virtual bool copySelection() = 0;
};
