#include "ime/inputsession.h"

#include "lookup/fullwidthmark.h"
#include "lookup/readinglookup.h"

#include <algorithm>
#include <optional>

namespace ime {
namespace {

bool isLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

std::string utf8(char32_t c) {
    return QString::fromUcs4(&c, 1).toStdString();
}

} // namespace

InputSession::InputSession(lookup::LookupEngine* engine) : engine_(engine) {}

void InputSession::refresh() {
    if (!composing())
        return;
    if (phrases_)
        convertLine();
    else
        lookUp();
}

void InputSession::setConvertPhrases(bool on) {
    if (on == phrases_)
        return;
    reset();
    phrases_ = on;
}

void InputSession::setContextModel(std::shared_ptr<const lookup::ContextModel> model) {
    model_ = std::move(model);
    if (phrases_ && composing())
        convertLine();
}

std::string InputSession::preedit() const {
    return phrases_ ? converted_ : reading_.toStdString();
}

std::string InputSession::focusedLetters() const {
    return focus_ < syllables_.size() ? syllables_[focus_].toStdString() : std::string();
}

int InputSession::pageCount() const {
    return static_cast<int>((candidates_.size() + pageSize - 1) / pageSize);
}

std::vector<std::string_view> InputSession::pageCandidates() const {
    const std::size_t first = std::size_t(page_) * pageSize;
    if (first >= candidates_.size())
        return {};
    const std::size_t last = std::min(candidates_.size(), first + pageSize);
    std::vector<std::string_view> page;
    page.reserve(last - first);
    for (std::size_t i = first; i < last; ++i)
        page.push_back(index_->entry(candidates_[i]).han);
    return page;
}

std::string_view InputSession::readingOf(std::size_t i) const {
    return i < candidates_.size() ? index_->entry(candidates_[i]).reading : std::string_view();
}

void InputSession::reset() {
    reading_.clear();
    candidates_.clear();
    page_ = 0;
    syllables_.clear();
    fixed_.clear();
    focus_ = 0;
    converted_.clear();
    lineCandidates_.clear();
    line_ = {};
    spans_.clear();
    focusBegin_ = focusEnd_ = 0;
}

bool InputSession::previousPage() {
    if (!hasPreviousPage())
        return false;
    --page_;
    return true;
}

bool InputSession::nextPage() {
    if (!hasNextPage())
        return false;
    ++page_;
    return true;
}

// Looked up as the windows do, by the same engine.
void InputSession::lookUp() {
    candidates_.clear();
    page_ = 0;
    if (!engine_ || !engine_->index())
        return;
    engine_->setOrder(lookup::CandidateOrder::Ranked);
    const lookup::LookupEngine::Answer found = engine_->findHan(reading_);
    index_ = engine_->sharedIndex();
    candidates_.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        candidates_.push_back(found.number(i));
}

KeyOutcome InputSession::pick(int slot) {
    if (phrases_)
        return pickInPhrase(slot);
    if (slot < 0 || slot >= pageSize)
        return {true, {}};
    const std::size_t index = std::size_t(page_) * pageSize + std::size_t(slot);
    if (index >= candidates_.size())
        return {true, {}}; // an empty slot: nothing to pick, the reading stays
    const lookup::CompiledIndex::Entry picked = index_->entry(candidates_[index]);
    KeyOutcome outcome{true, std::string(picked.han)};
    if (pickListener_)
        pickListener_(picked.reading, picked.han);
    reset();
    return outcome;
}

std::string InputSession::markText(char32_t c) const {
    const char32_t wide = fullWidthMarks_ ? lookup::fullWidthMark(c) : 0;
    return utf8(wide ? wide : c);
}

KeyOutcome InputSession::commitFirstThen(const std::string& after) {
    // Nothing found: the letters typed are kept rather than lost.
    std::string text = candidates_.empty() ? preedit() : pick(0).commit;
    reset();
    return {true, text + after};
}

KeyOutcome InputSession::press(const KeyPress& key) {
    using Name = KeyPress::Name;
    if (key.withCommand)
        return {};
    // A mark typed on its own after Han text, in its full-width form.
    if (fullWidthMarks_ && !composing() && key.name == KeyPress::Name::Character &&
        lookup::fullWidthMark(key.character))
        return {true, markText(key.character)};
    if (phrases_)
        return pressInPhrase(key);
    if (key.name == Name::Character && isLetter(key.character)) {
        // The reading box's limit: a longer text is no reading, and every
        // letter would cost another look-up of it.
        if (reading_.size() >= lookup::maxReadingLength)
            return {true, {}};
        const QChar letter(static_cast<char16_t>(key.character));
        const auto composed = composer_.compose(reading_, letter);
        reading_ = composed ? *composed : reading_ + letter;
        lookUp();
        return {true, {}};
    }
    if (!composing())
        return {};

    switch (key.name) {
    case Name::Space:
        return candidates_.empty() ? KeyOutcome{true, {}} : pick(0);
    case Name::Enter: {
        KeyOutcome outcome{true, preedit()};
        reset();
        return outcome;
    }
    case Name::Escape:
        reset();
        return {true, {}};
    case Name::Backspace: {
        // The last character as shown, a whole code point.
        int cut = 1;
        if (reading_.size() >= 2 && reading_.back().isLowSurrogate())
            cut = 2;
        reading_.chop(cut);
        if (composing())
            lookUp();
        else
            reset();
        return {true, {}};
    }
    case Name::PageUp:
        previousPage();
        return {true, {}};
    case Name::PageDown:
        nextPage();
        return {true, {}};
    case Name::Character:
        if (const std::optional<KeyOutcome> slot = slotKey(key.character, false))
            return *slot;
        return commitFirstThen(markText(key.character));
    case Name::Left:
    case Name::Right:
    case Name::Other:
        break;
    }
    // Arrows and the like would move the caret away from the reading.
    return {true, {}};
}

// Whole phrases -----------------------------------------------------------

// The last syllable with letters: the line's last but for the empty one
// that Space starts. The line is never one empty syllable.
std::size_t InputSession::lastSyllable() const {
    return syllables_.back().isEmpty() ? syllables_.size() - 2 : syllables_.size() - 1;
}

QString InputSession::lineText() const {
    QString text;
    for (const QString& syllable : syllables_) {
        if (syllable.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += syllable;
    }
    return text;
}

std::string InputSession::lineLetters() const {
    return lineText().toStdString();
}

KeyOutcome InputSession::pressInPhrase(const KeyPress& key) {
    using Name = KeyPress::Name;
    if (key.name == Name::Character && isLetter(key.character))
        return typeLetter(QChar(static_cast<char16_t>(key.character)));
    if (!composing())
        return {};

    switch (key.name) {
    case Name::Space:
        // The syllable is done; the focus stays on it until a letter starts the next.
        if (!syllables_.back().isEmpty())
            syllables_.emplace_back();
        return {true, {}};
    case Name::Enter:
        return commitLine(key.withShift ? lineLetters() : converted_);
    case Name::Escape:
        reset();
        return {true, {}};
    case Name::Backspace:
        backspaceInPhrase();
        return {true, {}};
    case Name::Left:
        if (focus_ > 0) {
            --focus_;
            showFocused();
        }
        return {true, {}};
    case Name::Right:
        if (focus_ < lastSyllable()) {
            ++focus_;
            showFocused();
        }
        return {true, {}};
    case Name::PageUp:
        previousPage();
        return {true, {}};
    case Name::PageDown:
        nextPage();
        return {true, {}};
    case Name::Character:
        if (const std::optional<KeyOutcome> slot = slotKey(key.character, true))
            return *slot;
        return commitLine(converted_, markText(key.character));
    case Name::Other:
        break;
    }
    return {true, {}};
}

// Letters go on at the end of the line, whichever syllable has the focus;
// the focus follows them there.
KeyOutcome InputSession::typeLetter(QChar letter) {
    std::vector<QString> line = syllables_;
    if (line.empty())
        line.emplace_back();
    QString& typed = line.back();
    const auto composed = composer_.compose(typed, letter);
    typed = composed ? *composed : typed + letter;
    // A line's limits: letters beyond them are taken and change nothing.
    qsizetype characters = -1;
    for (const QString& syllable : line)
        characters += syllable.size() + 1;
    if (typed.size() > lookup::maxReadingLength ||
        line.size() > std::size_t(lookup::LineConverter::maxSyllables) ||
        characters > lookup::LineConverter::maxCharacters)
        return {true, {}};
    syllables_ = std::move(line);
    focus_ = syllables_.size() - 1;
    // Its letters changed: a character fixed for it no longer holds.
    std::erase_if(fixed_, [this](const Fixed& f) { return f.syllable == focus_; });
    convertLine();
    return {true, {}};
}

// The last letter of the line goes; a syllable left empty stays, as after
// Space, until the next Backspace goes back into the one before it.
void InputSession::backspaceInPhrase() {
    QString& last = syllables_.back();
    if (last.isEmpty()) {
        syllables_.pop_back();
        focus_ = syllables_.size() - 1;
        showFocused();
        return;
    }
    // The last character as typed, a whole code point.
    last.chop(last.size() >= 2 && last.back().isLowSurrogate() ? 2 : 1);
    const std::size_t changed = syllables_.size() - 1;
    std::erase_if(fixed_, [changed](const Fixed& f) { return f.syllable == changed; });
    if (syllables_.size() == 1 && last.isEmpty()) {
        reset();
        return;
    }
    focus_ = lastSyllable();
    convertLine();
}

std::optional<KeyOutcome> InputSession::slotKey(char32_t c, bool inPhrase) {
    if (c >= U'1' && c <= U'9') {
        const int slot = static_cast<int>(c - U'1');
        return inPhrase ? pickInPhrase(slot) : pick(slot);
    }
    if (c == U'0')
        return KeyOutcome{true, {}};
    if (c == U'-' || c == U'=') {
        if (c == U'-')
            previousPage();
        else
            nextPage();
        return KeyOutcome{true, {}};
    }
    return std::nullopt;
}

KeyOutcome InputSession::pickInPhrase(int slot) {
    if (slot < 0 || slot >= pageSize)
        return {true, {}};
    const std::size_t at = std::size_t(page_) * pageSize + std::size_t(slot);
    if (at >= candidates_.size())
        return {true, {}}; // an empty slot: nothing to pick
    const lookup::CompiledIndex::Entry picked = index_->entry(candidates_[at]);
    std::erase_if(fixed_, [this](const Fixed& f) { return f.syllable == focus_; });
    fixed_.push_back({focus_, candidates_[at], std::string(picked.han)});
    convertLine();
    return {true, {}};
}

void InputSession::learnLine() {
    if (!pickListener_ || !index_)
        return;
    // Syllables written together are learned as pairs (as the program
    // learns them); a syllable fixed with none beside it, as a pick of its own.
    for (const lookup::LineConverter::Pair& pick : lookup::LineConverter::taught(line_, *index_))
        pickListener_(pick.reading.toStdString(), pick.han.toStdString());
}

KeyOutcome InputSession::commitLine(const std::string& text, const std::string& after) {
    if (text == converted_)
        learnLine();
    KeyOutcome outcome{true, text + after};
    reset();
    return outcome;
}

void InputSession::convertLine() {
    const std::size_t count = syllables_.empty() ? 0 : lastSyllable() + 1;
    lineCandidates_.assign(count, {});
    line_ = {};
    if (engine_ && engine_->index() && count > 0) {
        engine_->setOrder(lookup::CandidateOrder::Ranked);
        if (index_ && index_ != engine_->sharedIndex()) {
            // Another index: the fixed characters are found again there, or let go.
            std::erase_if(fixed_, [this](Fixed& f) {
                const lookup::LookupEngine::Answer found = engine_->findHan(syllables_[f.syllable]);
                for (std::size_t i = 0; i < found.size(); ++i) {
                    if (found.han(i) == f.han) {
                        f.entry = found.number(i);
                        return false;
                    }
                }
                return true;
            });
        }
        std::vector<lookup::LineConverter::Pin> pins;
        for (const Fixed& f : fixed_)
            pins.push_back({f.syllable, f.entry});
        lookup::LineConverter converter(*engine_, model_.get());
        lookup::LineConverter::Line line = converter.convert(lineText(), pins);
        index_ = engine_->sharedIndex();
        // One token a syllable: the syllables are letters alone.
        std::size_t s = 0;
        for (const lookup::LineConverter::Token& token : line.tokens) {
            if (!token.syllable || s >= count) {
                s = count + 1;
                break;
            }
            lineCandidates_[s++] = token.candidates;
        }
        if (s != count)
            lineCandidates_.assign(count, {});
        else
            line_ = std::move(line);
    }
    // The line's characters; a syllable that finds nothing stays as its
    // letters, set apart by a space.
    converted_.clear();
    spans_.clear();
    bool lettersBefore = false;
    for (std::size_t i = 0; i < count; ++i) {
        const bool letters = lineCandidates_[i].empty();
        const std::string piece = letters ? syllables_[i].toStdString()
                                          : std::string(index_->han(lineCandidates_[i].front()));
        if (i > 0 && (letters || lettersBefore))
            converted_ += ' ';
        spans_.emplace_back(converted_.size(), converted_.size() + piece.size());
        converted_ += piece;
        lettersBefore = letters;
    }
    showFocused();
}

void InputSession::showFocused() {
    page_ = 0;
    if (focus_ >= lineCandidates_.size()) {
        candidates_.clear();
        focusBegin_ = focusEnd_ = 0;
        return;
    }
    candidates_ = lineCandidates_[focus_];
    focusBegin_ = spans_[focus_].first;
    focusEnd_ = spans_[focus_].second;
}

} // namespace ime
