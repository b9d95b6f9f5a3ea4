// What the two dictionary windows do, without widgets: the reading box's
// look-up at every change, the keys that send a slot to the document (F1 to
// F9 on the boxes, 1 to 9 and F-keys on a slot), paging, the Alt commands
// that switch windows, the slot font switch and the unseen second reading
// box. The window is a view that draws and forwards its controls' events;
// VietHanController and HanVietController add each direction's query and
// hand-over.
#pragma once

#include "lookup/candidatelist.h"
#include "lookup/lineconverter.h"
#include "lookup/lookupcycle.h"
#include "lookup/lookupengine.h"
#include "shell/lookupservices.h"
#include "shell/navigator.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// A whole line typed in the reading box, as its window shows it: the line
// converted, the characters of the syllable in focus within it, and the
// character of that syllable (or of the slot clicked) with its meanings.
struct LineShown {
    QString converted;
    int focusStart = 0;
    int focusLength = 0;
    QString character;
    QString meanings;
};

// What the controller asks of its window.
class DictionaryView {
public:
    virtual ~DictionaryView() = default;

    virtual QString readingText() const = 0;
    // Where the text cursor stands in the reading box (UTF-16 position).
    virtual int readingCursor() const = 0;
    // Replaces the reading box's text, which looks it up.
    virtual void setReadingText(const QString& text) = 0;
    virtual void focusReading() = 0;
    // Focus to the reading box with its whole text selected.
    virtual void selectReading() = 0;
    // Whether the reading box's whole (non-empty) text is selected, as after a send.
    virtual bool readingSelected() const = 0;
    virtual void focusSecondBox() = 0;
    virtual void selectSecondBox() = 0;
    virtual void focusFirstSlot() = 0;
    virtual void focusSlot(int slot) = 0;
    // The large text and the meanings of a slot (meanings from their start).
    virtual void showDetail(const QString& text, const QString& meanings) = 0;
    virtual void clearDetail() = 0;
    // The reading box holds a line: its conversion in place of the meanings.
    virtual void showLine(const LineShown& line) = 0;
    // The slots show their captions in family (an empty name keeps the font).
    virtual void setSlotFamily(const QString& family) = 0;
    // "Switch" is hidden while the slots use the second font.
    virtual bool switchHidden() const = 0;
    virtual void setSwitchHidden(bool hidden) = 0;
    virtual void copyToClipboard(const QString& text) = 0;
    virtual void hideWindow() = 0;
    // One short line in place of the details: the text found nothing.
    virtual void showNothingFound(const QString& line) { Q_UNUSED(line); }
};

class DictionaryController {
public:
    // The window's controls that take keys.
    enum class Control { ReadingBox, MeaningsBox, SecondBox, Slot, Other };
    struct Key {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat = false;
        QString text; // what the key types, if anything
    };

    DictionaryController(const LookupServices& services, DictionaryView& view, int readingLimit,
                         WindowKind otherWindow);
    virtual ~DictionaryController() = default;
    DictionaryController(const DictionaryController&) = delete;
    DictionaryController& operator=(const DictionaryController&) = delete;

    CandidateList& candidates() { return list_; }
    // The reading box text as of its last change (what Shift+Enter sends).
    const QString& inputCopy() const { return inputCopy_; }
    WindowKind otherWindow() const { return otherWindow_; }
    // Characters the reading box takes; 0: no limit.
    int readingLimit() const { return readingLimit_; }

    // The text cut to the reading box's length, whole characters only.
    QString withinLimit(const QString& text) const;

    // Events forwarded by the view; true when the key was taken.
    void readingChanged(const QString& text);
    void secondReadingChanged();
    bool keyPressed(Control control, const Key& key);
    bool keyReleased(Control control, const Key& key);
    // A click on slot i: its text and meanings shown.
    virtual void slotClicked(int slot);
    // The reading box's text cursor moved.
    virtual void readingCursorMoved() {}
    // A right-button release over a selection of the meanings.
    virtual void meaningsPicked(const QString& selection) = 0;
    // The window became active (its dictionary is open).
    virtual void activated();
    // Whether work waits for the window's first picture (see painted()).
    bool waitsForPaint() const;
    // The window has been drawn: the ranked index is read now, so that the
    // first key typed does not wait for it.
    void painted();
    // "Switch": to the other dictionary window, modal.
    void switchWindow();
    // The interface's language changed: the meanings are shown in it.
    void languageChanged();
    // The order of the candidates changed (the user's choices forgotten, or
    // another order chosen): the text shown is looked up again at once.
    void orderChanged() { lookUpAgain(); }
    // The line that says a text found nothing, in the interface's language.
    static QString nothingFound(const QString& text);

    // Sends the caption of slot i of the page shown to the document, then
    // selects the whole reading.
    void sendCandidate(int slot);
    // Alt+F: the slots change between the two candidate fonts.
    void switchSlotFont();
    // Hides the window, then shows another one.
    void switchTo(WindowKind kind, Navigator::Mode mode);

protected:
    enum class KeySource { Slot, SecondBox };

    // The window's query on the reading; fills the list.
    virtual store::QueryStatus query(const QString& text, CandidateList& list) = 0;
    // Runs once the window was first drawn, after the index was read: what
    // else the first keys would wait for.
    virtual void warmUp() {}
    // Runs after each look-up of the reading box.
    virtual void lookedUp(const QString& text) { Q_UNUSED(text); }
    // Runs after a slot was clicked and its details shown.
    virtual void detailsShown() {}
    // Runs after the row of a slot was sent to the document.
    virtual void sent(const Candidate& row) { Q_UNUSED(row); }
    // Alt + key on the reading box; true when the key is one of this window's.
    virtual bool readingBoxAltKey(int key) = 0;
    // Any other key pressed on the reading box; true when it was taken.
    virtual bool readingBoxKey(const Key& key) {
        Q_UNUSED(key);
        return false;
    }

    // The look-up engine, in the options' order; null when the dictionary
    // cannot be read.
    lookup::LookupEngine* engine();
    // Runs the look-up of the reading box again (the order changed).
    void lookUpAgain() {
        cycle_.reload();
        lookedUpAgain();
    }
    // Shows the line that says so when the reading box's text found nothing.
    void sayIfNothingFound();
    // Runs after the look-up ran again on the same text.
    virtual void lookedUpAgain() {}
    // Whether the window shows a whole line (its details say what was found).
    virtual bool showsLine() const { return false; }
    // Slot i chosen by a key (F1 to F9, a digit on a slot): sent to the
    // document, after which selectAfter is selected.
    virtual void choose(int slot, Control selectAfter) { send(slot, selectAfter); }
    // A candidate's meaning as the interface's language shows it: the
    // Vietnamese gloss first under the Vietnamese interface.
    static QString meaningShown(const lookup::CompiledIndex::Entry& entry);

    // Sends slot i to the document and selects the reading box or the second box.
    void send(int slot, Control selectAfter);
    // Expires with the controller: for answers that may come after it is gone.
    std::weak_ptr<int> aliveToken() const { return alive_; }
    // Sends text to the document; arrived runs once it got there, while the
    // controller lives.
    void sendText(const QString& text, std::function<void()> arrived);

    LookupServices services_;
    DictionaryView& view_;

private:
    void altCommand(int key, KeySource source);
    bool pageByKey(int key);

    int readingLimit_;
    WindowKind otherWindow_;
    // Ends with the controller: a send's answer that comes later finds it gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    CandidateList list_;
    LookupCycle cycle_;
    QString inputCopy_;
};

// Viet-to-Han: a syllable lists the characters read that way; a meaning
// selected with the right button goes on to the Han-to-Viet window.
class VietHanController : public DictionaryController {
public:
    VietHanController(const LookupServices& services, DictionaryView& view);
    void meaningsPicked(const QString& selection) override;
    // A slip: the character on slot i no longer comes first for its reading
    // because it was chosen before.
    void dontPutFirst(int slot);

protected:
    store::QueryStatus query(const QString& text, CandidateList& list) override;
    void sent(const Candidate& row) override;
    bool readingBoxAltKey(int key) override;
    // Quick typing, when the options have it on; Enter sends a whole line.
    bool readingBoxKey(const Key& key) override;
    void lookedUp(const QString& text) override;
    void lookedUpAgain() override;
    bool showsLine() const override { return line_.has_value(); }
    // The model of context, so that the first line typed does not wait for it.
    void warmUp() override;
    void choose(int slot, Control selectAfter) override;

public:
    // When the reading holds several syllables (and is not itself one of the
    // dictionary's readings) it is converted as a line: the syllable under
    // the text cursor is in focus and fills the slots, ordered for the line;
    // a slot chosen replaces it there, and Enter sends the whole line.
    bool inLine() const { return line_.has_value(); }
    const lookup::LineConverter::Line* line() const { return line_ ? &*line_ : nullptr; }
    // The syllable in focus, counted from 0 among the line's syllables.
    std::size_t focusedSyllable() const { return focused_; }
    void slotClicked(int slot) override;
    void readingCursorMoved() override;
    // Sends the converted line to the document in one piece; false when
    // there is no line. Once it arrived the syllables fixed in it and the
    // pairs of syllables written together are learned.
    bool sendLine();
    // The pairs learned before that the syllable in focus makes with its
    // neighbours in the line as it stands.
    std::vector<lookup::LineConverter::Pair> learnedPairsInFocus();
    // Forgets them: the line is converted again without them.
    void dontUsePairsInFocus();
    // The document's selection, taken to be converted: its text becomes the
    // reading, and Enter puts the characters in its place in the document.
    void convertTaken(const QString& taken);
    bool converting() const { return !taken_.isEmpty(); }

private:
    // Enter while converting: the selection replaced; false when nothing was found.
    bool replaceTaken();
    // A syllable the user fixed: where it stood, its letters, its character.
    struct Fixed {
        int start;
        QString text;
        std::uint32_t entry;
    };
    void convertLine(std::vector<lookup::LineConverter::Token> tokens,
                     lookup::LookupEngine& engine);
    // Keeps the fixed syllables the edit from the previous text left whole.
    void keepFixed(const QString& previous, const QString& text);
    std::size_t focusAt(int cursor) const;
    const lookup::LineConverter::Token* focusedToken() const;
    void listFocused(CandidateList& list);
    void showLine(const Candidate* clicked = nullptr);

    std::optional<lookup::LineConverter::Line> line_;
    QString lineText_;                   // the text last looked up
    std::vector<std::size_t> syllables_; // the line's syllables among its tokens
    std::size_t focused_ = 0;
    std::vector<Fixed> fixed_;
    QString taken_; // the selection being converted
};

// Han-to-Viet: a character lists its readings and shows the first at once;
// what other windows hand over is looked up at each activation.
class HanVietController : public DictionaryController {
public:
    static constexpr int readingLimit = 2;

    HanVietController(const LookupServices& services, DictionaryView& view);
    void meaningsPicked(const QString& selection) override;
    void activated() override;
    // Looks the handed-over character up again, when there is one.
    void lookUpPending();
    // The small tag beside a reading: Sino-Vietnamese or Nôm, when known.
    static QString kindTag(lookup::ReadingKind kind);

protected:
    store::QueryStatus query(const QString& text, CandidateList& list) override;
    void lookedUp(const QString& text) override;
    void detailsShown() override;
    bool readingBoxAltKey(int key) override;
};
