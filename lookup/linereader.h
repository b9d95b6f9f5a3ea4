// LineReader: a line of Han/Nôm characters into quốc ngữ at once. Each
// character's readings come from the engine (the dictionary's order); the
// most likely reading of each is weighed by how the character is read in
// running text and by the readings around it (ReadingModel), a character or
// pair never counted falling back to the dictionary's order. Each
// character's readings are ordered for the line: first the one of the best
// reading, then by the best reading each would make. Punctuation is kept, a
// character the dictionary does not hold stays as it is; both break the
// context.
#pragma once

#include "lookup/lookupengine.h"
#include "lookup/readingmodel.h"

#include <QString>
#include <vector>

namespace lookup {

class LineReader {
public:
    struct Token {
        QString text;   // as given: one character, or a run of other text
        bool character; // a Han/Nôm character; false: punctuation, letters, digits
        std::vector<std::uint32_t> readings; // entry numbers, one a reading, ordered for the line
        bool pinned = false;                 // fixed by the user: its first reading
        int start = 0;                       // where it begins in the line (UTF-16)
        int readingStart = 0;                // where its reading begins in reading
        int readingLength = 0;
    };
    // A character the user fixed (its place among the line's characters,
    // from 0) to one of its readings (an entry of it).
    struct Pin {
        std::size_t character;
        std::uint32_t entry;
    };
    struct Line {
        std::vector<Token> tokens;
        QString reading;      // syllables apart by one space, punctuation kept
        bool allFound = true; // every character has a reading
    };

    // model may be null: each character is then read as the dictionary
    // lists its readings first.
    LineReader(const LookupEngine& engine, const ReadingModel* model)
        : engine_(engine), model_(model) {}

    Line read(const QString& text, const std::vector<Pin>& pins = {}) const;

    // Splits a text into characters and the runs of other text between them.
    static std::vector<Token> tokens(const QString& text);

private:
    void decode(const std::vector<Token*>& run) const;

    const LookupEngine& engine_;
    const ReadingModel* model_;
};

} // namespace lookup
