// Sends text to the document at the word processor's cursor: a chosen
// character in the first character font with the caret after it, or the
// input as it is, selected. One call of the word processor per text, run in
// order off the window's thread; what happened comes back as sent(). A text
// that did not arrive goes on the clipboard instead, and problem() words
// that for the window to show. It also works on the document's selection:
// takes its text, replaces it with the characters, sets readings above it.
#pragma once

#include "bridge/sendresult.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class BridgeQueue;
class Options;

class DocumentSender : public QObject {
    Q_OBJECT

public:
    // How a text sent to the document is left there.
    enum class Leave {
        CaretAfter, // in the first character font, the caret after it
        Selected,   // as it is, selected, so the next text replaces it
        AsTyped,    // as it is, in the document's font, the caret after it
    };

    DocumentSender(BridgeQueue& bridge, const Options& options, QObject* parent = nullptr);

    // then, when given, hears what became of the text, right after sent().
    void send(const QString& text, Leave leave, std::function<void(const SendResult&)> then = {});
    // Ends the paragraph at the caret: the next text starts a new one.
    void newParagraph();
    // Copies the document's selection to the clipboard, then calls done on
    // context's thread (unless context is gone). When the word processor does
    // not answer, the clipboard stays as it was and done is still called.
    void copySelection(QObject* context, std::function<void()> done);
    // Reads the document's selection (its paragraphs joined by
    // selectionParagraphBreak, in result.text); then runs with the result
    // while context lives. When there is nothing to take, problem() says why.
    void takeSelection(QObject* context, std::function<void(const SendResult&)> then);
    // Replaces the selection taken before with replacement (paragraphs joined
    // the same way) in the first character font, one Undo in the document,
    // only while the selection still holds taken. What does not arrive goes
    // on the clipboard.
    void replaceSelection(const QString& taken, const QString& replacement,
                          std::function<void(const SendResult&)> then = {});
    // Takes the selection and sets readingsOf(its text) above its characters
    // (one entry per character; empty: none), one Undo in the document.
    void setReadings(std::function<QStringList(const QString& taken)> readingsOf,
                     std::function<void(const SendResult&)> then = {});
    // Takes the readings off the selection's characters, one Undo.
    void removeReadings(std::function<void(const SendResult&)> then = {});

    // What newParagraph() sends: the word processor splits the paragraph there.
    static QString paragraphBreak() { return QStringLiteral("\r"); }

    // What the user is told about a text sent: empty when it arrived (or
    // was empty), otherwise what went wrong and that the text is on the
    // clipboard.
    static QString problemText(const QString& text, const SendResult& result);
    // What the user is told about work on the selection.
    enum class Work { Take, Replace, Readings };
    static QString selectionProblem(Work work, const QString& text, const SendResult& result);
    // The words of the last send that did not arrive; empty after a success.
    const QString& problem() const { return problem_; }
    // Words the problem again in the current language (the language changed).
    void retranslate();

signals:
    // A text sent has arrived, or not: result says which and why.
    void sent(const QString& text, const SendResult& result);
    // The last send's problem changed (empty: the last send arrived).
    void problemChanged(const QString& problem);

private:
    // Keeps what the problem is about, and words it.
    void setLast(std::optional<Work> work, const QString& text, const SendResult& result);

    BridgeQueue& bridge_;
    const Options& options_;
    QString problem_;
    // The last text sent that was not empty, and what became of it.
    QString lastText_;
    SendResult lastResult_ = SendResult::done();
    // Set when the last thing done was work on the selection.
    std::optional<Work> lastWork_;
};
