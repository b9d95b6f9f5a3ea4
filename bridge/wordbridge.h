// WordBridge: what the program asks of the running word processor, one call
// per intent. Each call returns a SendResult and never throws.
// Implementations: OfficeBridge (LibreOffice Writer over UNO) and
// RecordingBridge (a fake for tests). A bridge is used from one thread at a
// time; BridgeQueue runs its calls on a worker thread of their own, so that
// no window waits for the word processor.
#pragma once

#include "bridge/sendresult.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

// Between two paragraphs (or table cells) of a selection's text.
inline constexpr QChar selectionParagraphBreak{QChar::ParagraphSeparator};

// Where insert() leaves the caret.
enum class InsertMode {
    // After the inserted text, ready for the next character.
    CaretAfter,
    // The inserted text stays selected.
    Selected,
};
Q_DECLARE_METATYPE(InsertMode)

class WordBridge {
public:
    virtual ~WordBridge() = default;

    // Inserts text right after the selection (or at the caret) in the given
    // font, as one step the user takes back with a single Undo. An empty font
    // name leaves the text in the font it gets there. The selection itself
    // keeps its text and its font. An empty text fails.
    virtual SendResult insert(const QString& text, const QString& font,
                              InsertMode mode = InsertMode::CaretAfter) = 0;
    // Puts the selection on the system clipboard, as the word processor's
    // own Copy. An empty selection copies nothing and fails.
    virtual SendResult copySelection() = 0;

    // The text of the selection, in result.text: its paragraphs (in a
    // selection of table cells, each cell's paragraphs, cell by cell, row by
    // row) joined by selectionParagraphBreak; a line break inside a paragraph
    // reads as '\n'. Fails with SelectionIssue::Empty when nothing is
    // selected and with NotText for a frame, an image or a drawing.
    virtual SendResult readSelection() = 0;
    // Replaces the selection's text, paragraph by paragraph, with those of
    // replacement (joined the same way, as many as there are), in the given
    // font, as one step the user takes back with a single Undo; paragraph
    // breaks and table cells stay. Only while the selection still reads as
    // taken: otherwise fails with SelectionIssue::Changed and changes nothing.
    virtual SendResult replaceSelection(const QString& taken, const QString& replacement,
                                        const QString& font) = 0;
    // Sets readings above the selection's characters (ruby), as one Undo:
    // readings holds one entry per character (code point) of taken, the
    // paragraph breaks included (their entries are not used); an empty entry
    // leaves its character bare; readings set before are replaced. Only while
    // the selection still reads as taken (else SelectionIssue::Changed).
    virtual SendResult setReadings(const QString& taken, const QStringList& readings) = 0;

    // Closes the connection to the word processor, so that a call blocked on
    // it in another thread returns soon (failing). Safe to call from any
    // thread at any time; the next call connects anew.
    virtual void dropConnection() = 0;
};
