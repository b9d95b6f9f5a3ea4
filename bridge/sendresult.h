// SendResult: what became of one request to the word processor, for the
// caller to act on (tell the user, try again, or go on).
#pragma once

#include <QMetaType>
#include <QString>

enum class SendOutcome {
    // Done as asked.
    Done,
    // No word processor answered: nothing reached a document.
    Unreachable,
    // The word processor answered but the request could not be carried out
    // (no Writer document, nothing selected, an error on its side).
    Failed,
    // No answer within the deadline. The request may still be carried out
    // later: a call already sent to the office cannot be taken back.
    TimedOut,
};

// Why the word processor refused to work on its selection (with Failed).
enum class SelectionIssue {
    None,
    // Nothing selected, or only empty paragraphs.
    Empty,
    // A frame, an image or a drawing: nothing to read as text.
    NotText,
    // The selection no longer holds the text that was read from it.
    Changed,
};

struct SendResult {
    SendOutcome outcome = SendOutcome::Failed;
    // Why, in a sentence for a log or a message box; empty when Done.
    QString detail;
    // What a reading of the document brought back (WordBridge::readSelection).
    QString text;
    SelectionIssue issue = SelectionIssue::None;

    bool ok() const { return outcome == SendOutcome::Done; }

    static SendResult done() { return {SendOutcome::Done, {}, {}, SelectionIssue::None}; }
    static SendResult read(const QString& text) {
        return {SendOutcome::Done, {}, text, SelectionIssue::None};
    }
    static SendResult unreachable(const QString& why) {
        return {SendOutcome::Unreachable, why, {}, SelectionIssue::None};
    }
    static SendResult failed(const QString& why) {
        return {SendOutcome::Failed, why, {}, SelectionIssue::None};
    }
    static SendResult refused(SelectionIssue issue, const QString& why) {
        return {SendOutcome::Failed, why, {}, issue};
    }
    static SendResult timedOut(const QString& why) {
        return {SendOutcome::TimedOut, why, {}, SelectionIssue::None};
    }
};

// "Done", "Unreachable", "Failed" or "TimedOut", for logs and test output.
inline const char* outcomeName(SendOutcome outcome) {
    switch (outcome) {
    case SendOutcome::Done:
        return "Done";
    case SendOutcome::Unreachable:
        return "Unreachable";
    case SendOutcome::Failed:
        return "Failed";
    case SendOutcome::TimedOut:
        return "TimedOut";
    }
    return "?";
}

Q_DECLARE_METATYPE(SendOutcome)
Q_DECLARE_METATYPE(SelectionIssue)
Q_DECLARE_METATYPE(SendResult)
