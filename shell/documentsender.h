// Sends text to the document at the word processor's cursor: a chosen
// character in the first character font with the caret after it, or the
// input as it is, selected.
#pragma once

#include <QObject>
#include <QString>

class Options;
class WordBridge;

class DocumentSender : public QObject {
    Q_OBJECT

public:
    // How a text sent to the document is left there.
    enum class Leave {
        CaretAfter, // in the first character font, the caret after it
        Selected,   // as it is, selected, so the next text replaces it
    };

    DocumentSender(WordBridge& bridge, const Options& options, QObject* parent = nullptr);

    void send(const QString& text, Leave leave);

private:
    WordBridge& bridge_;
    const Options& options_;
};
