// ReadingModel: how Han/Nôm characters are read in running Vietnamese text,
// counted from lines written in both scripts (one character per syllable):
// how often each character stood for each reading, and which reading
// followed which. A line of characters is read by both (LineReader).
#pragma once

#include <QStringList>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lookup {

class ReadingModel {
public:
    // The model counted from lines `syllables<TAB>characters` (syllables
    // apart by spaces or `|`); a line whose counts differ is skipped.
    static std::unique_ptr<const ReadingModel> fromText(std::string_view text);
    // The model of the first of files that can be read; null, with why the
    // last one could not, when none can.
    static std::unique_ptr<const ReadingModel> readFirst(const QStringList& files,
                                                         QString* why = nullptr);

    // How often character stood for reading (as the dictionary spells it).
    int readAs(std::string_view character, std::string_view reading) const;
    // How often reading b followed reading a.
    int follows(std::string_view a, std::string_view b) const;
    // How often a reading was counted at all, and all readings counted.
    int count(std::string_view reading) const;
    int total() const { return total_; }
    // How many different readings were counted.
    std::size_t readings() const { return counts_.size(); }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>()(s);
        }
    };
    using Counts = std::unordered_map<std::string, int, TextHash, std::equal_to<>>;
    static int find(const Counts& counts, std::string_view key);
    Counts readAs_;  // character + '\t' + reading
    Counts follows_; // reading + ' ' + reading
    Counts counts_;  // reading
    int total_ = 0;
};

} // namespace lookup
