// InputSession: what the input method does with each key in one input field,
// with no knowledge of fcitx5. Letters make the reading (composed with Telex:
// "ngwowif" is "người"); its characters are offered nine a page; digits pick,
// Space picks the first, Enter commits the letters, Escape drops the reading.
// Keys in; the preedit, the page of candidates and the committed text out.
#pragma once

#include "ime/imedata.h"
#include "ime/learnedchoices.h"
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
    static constexpr int pageSize = 9;
    // reading is the dictionary's spelling that found the characters.
    using PickListener = std::function<void(std::string_view reading, std::string_view character)>;

    explicit InputSession(const ImeData* data);

    // The learned choices to put first; null keeps the data's order.
    void setLearned(const LearnedChoices* learned);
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
    // The dictionary's spelling that found the candidates; empty when none did.
    std::string_view foundReading() const { return foundReading_; }

private:
    void lookUp();
    KeyOutcome commitFirstThen(const std::string& after);

    const ImeData* data_;
    const LearnedChoices* learned_ = nullptr;
    PickListener pickListener_;
    spelling::VietComposer composer_{spelling::InputConvention::Telex};
    QString reading_;
    std::string_view foundReading_;
    std::vector<std::string_view> candidates_;
    int page_ = 0;
};

} // namespace ime
