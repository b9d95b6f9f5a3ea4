// Vietnamese spelling rules shared by the dictionary builder, the look-up and
// the reading box: tone placement, syllable shape and keystroke composition.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace spelling {

// How keystrokes spell marks and tones, in the reading boxes and the word
// tables' keys (see VietSpelling::applyKey).
enum class InputConvention {
    Off,   // keys are typed as they are
    Telex, // s f r x j tones, z clears; aa ee oo circumflex, w horn/breve, dd for đ
    Vni,   // 1-5 tones, 0 clears; 6 circumflex, 7 horn, 8 breve, 9 for đ
};

class VietSpelling {
public:
    // NFC, with each syllable's tone mark moved to where the dictionary puts
    // it: the traditional placement (hoà, khoá, thuỷ, loè; hoàn, thuận, quý,
    // già, gì). Letter case is kept ("Thơ" stays capitalised); words that are
    // not Vietnamese syllables are only brought to NFC.
    static QString normalize(const QString& text);

    // The other spellings of the same text in the newer tone placement
    // (hòa, khóa, thủy, húy), without normalize(text) itself; empty when the
    // placement rules agree. Input may use either placement, NFC or NFD.
    // Callers look up normalize(text) first and these only when it finds nothing.
    // A phrase varies one word at a time, then all its words at once: at most
    // 32 variants, each as long as the text.
    static QStringList toneVariants(const QString& text);

    // normalize() and lowercase: the form the dictionary's readings use.
    // normalize() keeps case on purpose so that callers decide.
    static QString foldCase(const QString& text);

    // The text without tone marks (vowel marks and đ stay), NFC.
    static QString removeTones(const QString& text);

    // True for one complete Vietnamese syllable: a known initial, a known
    // rhyme, and a tone that the rhyme allows (c, ch, p, t endings take only
    // sắc or nặng). Case does not matter.
    static bool isSyllable(const QString& text);

    // Types one key at the end of a syllable being written. Returns the new
    // text of the syllable, or nothing when the key is not a composing key
    // here (or the convention is Off) and should be inserted as typed. A key pressed twice undoes
    // its mark and leaves the key itself ("ass" gives "as"). Tones and marks may be typed anywhere
    // after the vowel; the tone always lands where normalize() puts it.
    static std::optional<QString> applyKey(const QString& syllable, QChar key,
                                           InputConvention scheme);
};

} // namespace spelling
