// InputSession: what the input method does with each key in one input field,
// with no knowledge of fcitx5. Letters make the reading (composed with Telex:
// "ngwowif" is "người"); its characters are offered nine a page; digits pick,
// Space picks the first, Enter commits the letters, Escape drops the reading.
// Keys in; the preedit, the page of candidates and the committed text out.
//
// Converting whole phrases, Space separates syllables instead: the line's
// syllables are converted together (lookup::LineConverter, weighed by the
// context model when there is one), the preedit shows the line's characters
// and the candidates are the focused syllable's, ordered for the line. A
// digit fixes the focused syllable to that candidate and the rest of the
// line is decoded again around it; Enter commits the line's characters,
// Shift+Enter its letters, a punctuation key the characters and then itself.
// Letters and Backspace work at the end of the line; Left and Right move the
// focus among its syllables.
#pragma once

#include "lookup/contextmodel.h"
#include "lookup/lineconverter.h"
#include "lookup/lookupengine.h"
#include "spelling/vietcomposer.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ime {

struct KeyPress {
    enum class Name {
        Character,
        Space,
        Enter,
        Escape,
        Backspace,
        PageUp,
        PageDown,
        Left,
        Right,
        Other
    };
    Name name = Name::Other;
    char32_t character = 0;   // the printable character, for Name::Character
    bool withCommand = false; // Ctrl, Alt or Super held
    bool withShift = false;   // Shift held: Shift+Enter commits a line's letters

    static KeyPress of(char32_t c) { return {Name::Character, c, false}; }
    static KeyPress named(Name n) { return {n, 0, false}; }
};

struct KeyOutcome {
    bool handled = false; // false: the key goes on to the program untouched
    std::string commit;   // UTF-8 text to commit, in one piece
};

class InputSession {
public:
    static constexpr int pageSize = lookup::pageSize;
    // reading is the dictionary's spelling the character was found under.
    using PickListener = std::function<void(std::string_view reading, std::string_view character)>;

    // The look-up engine is shared by the sessions of every input field (null: nothing is found).
    explicit InputSession(lookup::LookupEngine* engine);

    // Looks the reading being typed up again (the engine's picks or index changed).
    void refresh();
    // Whole phrases (see above) or a syllable at a time; a change drops what is being typed.
    void setConvertPhrases(bool on);
    bool convertPhrases() const { return phrases_; }
    // Which character follows which, for whole phrases (null: each syllable
    // converts alone). The line being typed is converted again with it.
    void setContextModel(std::shared_ptr<const lookup::ContextModel> model);
    // Full-width sentence marks (，。：；！？) for , . : ; ! ? typed after the
    // characters or on their own; off: the marks as typed.
    void setFullWidthMarks(bool on) { fullWidthMarks_ = on; }
    bool fullWidthMarks() const { return fullWidthMarks_; }
    // Told of every pick of a candidate.
    void setPickListener(PickListener listener) { pickListener_ = std::move(listener); }

    KeyOutcome press(const KeyPress& key);
    // Picks slot (0-8) of the page shown, as a digit key or a click does.
    KeyOutcome pick(int slot);
    bool previousPage();
    bool nextPage();
    // Drops the reading (focus lost, input method switched).
    void reset();

    bool composing() const { return phrases_ ? !syllables_.empty() : !reading_.isEmpty(); }
    // The letters as composed, UTF-8; converting whole phrases, the line's characters.
    std::string preedit() const;
    // A reading is being typed and no character has it (whole phrases: the focused syllable).
    bool nothingFound() const { return composing() && candidates_.empty(); }

    // Converting whole phrases: the line's syllables as typed (the last may
    // be empty: Space was typed after it), and the focused one.
    const std::vector<QString>& syllables() const { return syllables_; }
    std::size_t focus() const { return focus_; }
    // The focused syllable's letters, UTF-8.
    std::string focusedLetters() const;
    // Where the focused syllable's characters are in preedit(): UTF-8 bytes.
    std::size_t focusBegin() const { return focusBegin_; }
    std::size_t focusEnd() const { return focusEnd_; }
    int page() const { return page_; }
    int pageCount() const;
    bool hasPreviousPage() const { return page_ > 0; }
    bool hasNextPage() const { return page_ + 1 < pageCount(); }
    // The candidates of the page shown, at most nine.
    std::vector<std::string_view> pageCandidates() const;
    std::size_t candidateCount() const { return candidates_.size(); }
    // The reading candidate i of the list was found under.
    std::string_view readingOf(std::size_t i) const;

private:
    // A syllable the user fixed: its place in the line and its character,
    // kept to find it again in another index.
    struct Fixed {
        std::size_t syllable;
        std::uint32_t entry;
        std::string han;
    };

    void lookUp();
    // What a mark or other printable key writes after the characters.
    std::string markText(char32_t c) const;
    KeyOutcome commitFirstThen(const std::string& after);
    KeyOutcome pressInPhrase(const KeyPress& key);
    KeyOutcome typeLetter(QChar letter);
    KeyOutcome pickInPhrase(int slot);
    // A digit picks (whole phrases: fixes) a slot, 0 does nothing, - and =
    // turn the page; any other character is none of these.
    std::optional<KeyOutcome> slotKey(char32_t c, bool inPhrase);
    // Commits text then after; the line's characters are learned when text is them.
    KeyOutcome commitLine(const std::string& text, const std::string& after = {});
    void learnLine();
    void backspaceInPhrase();
    // The line converted again, after any change to its letters, picks,
    // index or context.
    void convertLine();
    void showFocused();
    QString lineText() const;
    std::string lineLetters() const;
    std::size_t lastSyllable() const;

    lookup::LookupEngine* engine_;
    PickListener pickListener_;
    spelling::VietComposer composer_{spelling::InputConvention::Telex};
    QString reading_;
    bool phrases_ = false;
    bool fullWidthMarks_ = false;
    std::shared_ptr<const lookup::ContextModel> model_;
    std::vector<QString> syllables_;
    std::vector<Fixed> fixed_;
    std::size_t focus_ = 0;
    // The line's characters, UTF-8, and each syllable's candidates, ordered for the line.
    std::string converted_;
    std::vector<std::vector<std::uint32_t>> lineCandidates_;
    // The line as converted last (what a commit teaches); empty when its
    // syllables did not come out one token each.
    lookup::LineConverter::Line line_;
    std::size_t focusBegin_ = 0;
    std::size_t focusEnd_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> spans_; // each syllable's, in converted_
    // The candidates' entries in the engine's index, which it keeps, in the
    // order offered: the engine's answer is only valid until its next look-up.
    std::shared_ptr<const lookup::CompiledIndex> index_;
    std::vector<std::uint32_t> candidates_;
    int page_ = 0;
};

} // namespace ime
