// ContextModel: which character follows which in running Nôm text, counted
// from lines written in both scripts (one character per syllable). A whole
// line's conversion weighs each character by the one before it, and falls
// back to the dictionary's own order for a pair never seen.
#pragma once

#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lookup {

class ContextModel {
public:
    static constexpr char fileName[] = "pelinart-context.tsv";
    // A larger file is refused unread.
    static constexpr std::size_t maxFileSize = 64u << 20;
    // What the model holds at most, whatever the file: the lines written
    // with the program count some 17,000 pairs of 5,700 characters. Reading
    // stops at the first line that would go past either.
    static constexpr std::size_t maxPairs = 1u << 18;
    static constexpr std::size_t maxCharacters = 1u << 16;
    // A longer line is skipped.
    static constexpr std::size_t maxLineBytes = 64u << 10;
    // Beside the program, then share/pelinart/ under its prefix.
    static QStringList installedFiles(const QString& programDir);

    // The model counted from lines `syllables<TAB>characters`; null, with
    // why, when the file cannot be read.
    static std::unique_ptr<const ContextModel> readFile(const std::string& path,
                                                        std::string* error);
    static std::unique_ptr<const ContextModel> fromText(std::string_view text);
    // The model of the first of files that can be read; null, with why the
    // last one could not, when none can.
    static std::unique_ptr<const ContextModel> readFirst(const QStringList& files,
                                                         QString* why = nullptr);
    // The text of the first of files that can be read (at most maxFileSize);
    // nothing, with why the last one could not, when none can.
    static std::optional<std::string> readFirstText(const QStringList& files, QString* why);

    // How often cur followed prev, and how often prev was followed at all.
    int pairCount(std::string_view prev, std::string_view cur) const;
    int followed(std::string_view prev) const;
    // How often a character was written at all, and all characters counted.
    int count(std::string_view character) const;
    int total() const { return total_; }
    std::size_t pairs() const { return pairs_.size(); }
    std::size_t characterCount() const { return counts_.size(); }
    // Whether reading stopped at the bounds above, before the text's end.
    bool isCut() const { return cut_; }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>()(s);
        }
    };
    using Counts = std::unordered_map<std::string, int, TextHash, std::equal_to<>>;
    Counts pairs_;    // prev + '\t' + cur
    Counts followed_; // prev
    Counts counts_;   // every character
    int total_ = 0;
    bool cut_ = false;
};

} // namespace lookup
