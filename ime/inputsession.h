// InputSession: what the input method does with each key in one input field,
// with no knowledge of fcitx5. Letters make the reading (composed with Telex:
// "ngwowif" is "người"); its characters are offered nine a page; digits pick,
// Space picks the first, Enter commits the letters, Escape drops the reading.
// Keys in; the preedit, the page of candidates and the committed text out.
#pragma once

#include "lookup/lookupengine.h"
#include "spelling/vietcomposer.h"

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ime {

struct KeyPress {
    enum class Name { Character, Space, Enter, Escape, Backspace, PageUp, PageDown, Other };
    Name name = Name::Other;
    char32_t character = 0;   // the printable character, for Name::Character
    bool withCommand = false; // Ctrl, Alt or Super held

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
    // Told of every pick of a candidate.
    void setPickListener(PickListener listener) { pickListener_ = std::move(listener); }

    KeyOutcome press(const KeyPress& key);
    // Picks slot (0-8) of the page shown, as a digit key or a click does.
    KeyOutcome pick(int slot);
    bool previousPage();
    bool nextPage();
    // Drops the reading (focus lost, input method switched).
    void reset();

    bool composing() const { return !reading_.isEmpty(); }
    // The letters as composed, UTF-8.
    std::string preedit() const { return reading_.toStdString(); }
    // A reading is being typed and no character has it.
    bool nothingFound() const { return composing() && candidates_.empty(); }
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
    void lookUp();
    KeyOutcome commitFirstThen(const std::string& after);

    lookup::LookupEngine* engine_;
    PickListener pickListener_;
    spelling::VietComposer composer_{spelling::InputConvention::Telex};
    QString reading_;
    // The candidates' entries in the engine's index, which it keeps, in the
    // order offered: the engine's answer is only valid until its next look-up.
    std::shared_ptr<const lookup::CompiledIndex> index_;
    std::vector<std::uint32_t> candidates_;
    int page_ = 0;
};

} // namespace ime
