// LearnedChoices: which character the user last picked for a reading, so
// that it comes first next time. Only the pair is kept, never the text typed.
// Saved as UTF-8 lines "reading<TAB>character" by ChoiceWriter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ime {

class LearnedChoices {
public:
    // $XDG_DATA_HOME/pelinart/ime-choices.txt (~/.local/share when unset).
    static std::string defaultPath();

    // Reads a saved file: a missing file is no choice yet and succeeds; one
    // that cannot be read as it is (unreadable, not a regular file, larger
    // than maxFileSize) fails with the reason in error, and must then not be
    // written over. Malformed lines are skipped.
    bool load(const std::string& path, std::string* error);
    static constexpr std::size_t maxFileSize = 8u << 20;
    // The same from text.
    void parse(std::string_view content);
    std::string serialize() const;

    // The character picked last for reading; null when none was.
    const std::string* choiceFor(std::string_view reading) const;
    void remember(std::string_view reading, std::string_view character);
    void clear() { choices_.clear(); }
    const std::unordered_map<std::string, std::string>& entries() const { return choices_; }
    std::size_t size() const { return choices_.size(); }

private:
    std::unordered_map<std::string, std::string> choices_;
};

} // namespace ime
