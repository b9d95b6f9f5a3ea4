/*
 * Walks a text one UTF-8 sequence at a time: sequenceLength says whether a valid sequence starts
 * there and how long it is, and decode gives its code point for isControl. isClean and isValidUtf8
 * stop at the first bad sequence; cleaned puts a space in its place and goes on.
 */
#include "lookup/cleantext.h"

#include <cstdint>

namespace lookup {
namespace {

// The code point of the valid sequence of length bytes at text's start.
char32_t decode(std::string_view text, std::size_t length) {
    const auto byte = [&](std::size_t i) { return char32_t(std::uint8_t(text[i])); };
    switch (length) {
    case 1:
        return byte(0);
    case 2:
        // For example, the bytes 0xC3 0xA9 give (0x03 << 6) | 0x29 = 0xE9.
        return (byte(0) & 0x1f) << 6 | (byte(1) & 0x3f);
    case 3:
        return (byte(0) & 0x0f) << 12 | (byte(1) & 0x3f) << 6 | (byte(2) & 0x3f);
    default:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3f) << 12 | (byte(2) & 0x3f) << 6 |
               (byte(3) & 0x3f);
    }
}

} // namespace

std::size_t CleanText::sequenceLength(std::string_view text) {
    if (text.empty())
        return 0;
    const std::uint8_t lead = std::uint8_t(text[0]);
    // The second byte's range depends on the first (RFC 3629): no overlong
    // forms, no surrogates, nothing past U+10FFFF.
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xbf;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // 0xE0 needs a second byte of at least 0xA0, so no three-byte form is overlong; 0xED stops
        // it at 0x9F, which keeps out the surrogates U+D800 to U+DFFF.
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        // The same holds for four bytes: after 0xF0 the second byte starts at 0x90 (nothing under
        // U+10000), and after 0xF4 it ends at 0x8F (nothing past U+10FFFF).
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    } else {
        // Continuation bytes 0x80 to 0xBF, the overlong leads 0xC0 and 0xC1, and 0xF5 and above
        // begin no sequence.
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t b = std::uint8_t(text[i]);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xbf))
            return 0;
    }
    return length;
}

bool CleanText::isClean(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::uint8_t lead = std::uint8_t(text[i]);
        if (lead >= 0x20 && lead < 0x7f) { // the common case, plain ASCII
            ++i;
            continue;
        }
        const std::size_t length = sequenceLength(text.substr(i));
        if (length == 0 || isControl(decode(text.substr(i), length)))
            return false;
        i += length;
    }
    return true;
}

bool CleanText::isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(text.substr(i));
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string CleanText::cleaned(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(text.substr(i));
        if (length == 0 || isControl(decode(text.substr(i), length))) {
            out += ' ';
            // A bad lead byte moves on by just one byte, so the next byte is tried as a new lead:
            // 0xC3 0x41 gives a space, then "A".
            i += length == 0 ? 1 : length;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace lookup
