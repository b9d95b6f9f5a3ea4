// CleanText: what a text must be to be shown or typed: valid UTF-8 (no
// overlong forms, no surrogates, nothing past U+10FFFF) without control
// characters (C0, DEL, C1). Everything read from a file that may reach the
// input method or a window as a candidate is checked against this where it is
// read: the toolkits refuse invalid UTF-8 (fcitx5 aborts on it), and a control
// character committed into a terminal is a keystroke.
#pragma once

#include <string>
#include <string_view>

namespace lookup {

class CleanText {
public:
    static bool isClean(std::string_view text);
    // Valid UTF-8, control characters or not (a meaning may hold line breaks;
    // what prints it escapes them).
    static bool isValidUtf8(std::string_view text);
    // The text with each control character and each byte that begins no
    // valid UTF-8 sequence replaced by a space.
    static std::string cleaned(std::string_view text);
    // The length of the valid UTF-8 sequence text begins with, 0 when none.
    static std::size_t sequenceLength(std::string_view text);
    // Whether a code point is a control character (C0, DEL, C1).
    static bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7f && c < 0xa0); }
};

} // namespace lookup
