// LineConverter: a whole typed line into Han/Nôm at once. The line's
// syllables are looked up as the engine looks them up (any tone placement,
// toneless, the user's picks first); the best characters for the whole line
// come from the engine's order of each syllable weighed with which
// character follows which in running text (ContextModel), a pair never seen
// falling back to the engine's order. Each syllable's candidates are ordered
// for the line: first the one of the best line, then by the best line each
// would make. Punctuation and digits are kept as they are and break the
// context; a syllable that finds nothing stays as its letters.
#pragma once

#include "lookup/contextmodel.h"
#include "lookup/lookupengine.h"

#include <QString>
#include <optional>
#include <vector>

namespace lookup {

class LineConverter {
public:
    // A line takes this many syllables at the most.
    static constexpr int maxSyllables = 64;
    static constexpr int maxCharacters = 400;

    struct Token {
        QString text;  // as typed
        bool syllable; // looked up; false: punctuation or digits, kept as they are
        std::vector<std::uint32_t> candidates; // entry numbers, ordered for the line
        std::vector<int> learned;              // the user's picks of each, as looked up
        bool pinned = false;                   // fixed by the user: its first candidate
        int start = 0;                         // where it begins in the line (UTF-16)
        int convertedStart = 0;                // where its characters begin in converted
        int convertedLength = 0;
    };
    // A syllable the user fixed (its place among the line's syllables, from
    // 0) to one of its characters: the rest of the line is decoded around it.
    struct Pin {
        std::size_t syllable;
        std::uint32_t entry;
    };
    struct Line {
        std::vector<Token> tokens;
        QString converted; // the best characters, punctuation kept
        bool allFound = true;
    };

    // model may be null: each syllable then converts as it looks up alone.
    LineConverter(LookupEngine& engine, const ContextModel* model)
        : engine_(engine), model_(model) {}

    Line convert(const QString& text, const std::vector<Pin>& pins = {});
    // The same over the line's tokens (tokens(text)).
    Line convert(std::vector<Token> tokens, const std::vector<Pin>& pins = {});

    // Two syllables written together, as the engine learns them: the
    // readings of both joined by a space, and both characters. A pair learned
    // comes first together whenever both syllables meet in a line, the one
    // learned last first.
    struct Pair {
        QString reading;
        QString han;
    };
    // The pairs of a converted line, as it stands: syllables next to each
    // other, punctuation and syllables that found nothing between none.
    static std::vector<Pair> pairsOf(const Line& line, const CompiledIndex& index);
    // Tokens a and b of the line as a pair, when both are syllables that
    // found characters.
    static std::optional<Pair> pairAt(const Line& line, const CompiledIndex& index, std::size_t a,
                                      std::size_t b);
    // What a line written teaches: its pairs, and each syllable the user
    // fixed with no syllable beside it, as a pick of its own.
    static std::vector<Pair> taught(const Line& line, const CompiledIndex& index);
    static std::string pairKey(std::string_view first, std::string_view second);
    const CompiledIndex* index() const { return engine_.index(); }

    // Splits a line into syllables and the marks between them.
    static std::vector<Token> tokens(const QString& text);

private:
    void decode(std::vector<Token*>& run);
    // True when a word was found in the run.
    bool addWords(const std::vector<Token*>& run,
                  const std::vector<std::vector<std::string_view>>& han,
                  std::vector<std::vector<std::vector<double>>>& step);

    LookupEngine& engine_;
    const ContextModel* model_;
};

} // namespace lookup
