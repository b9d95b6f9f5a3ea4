// libFuzzer target: keys typed after some text, with Telex or VNI, and the
// word tables' Telex keys decoded. Composing gives valid UTF-16, leaves the
// text before the word alone, and gives the same with a fresh composer as
// with one that has composed everything before; a decoded key is a whole
// syllable in the dictionary's spelling, or nothing.
// Built with -DPELINART_BUILD_FUZZ=ON (clang); run on demand:
// build-fuzz/bin/fuzz_vietcomposer tests/fuzz/corpus/vietcomposer -max_total_time=300
#include "spelling/telexdecoder.h"
#include "spelling/vietcomposer.h"
#include "spelling/vietspelling.h"

#include <cstdlib>

namespace {

using spelling::InputConvention;

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool validUtf16(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

// Keys one by one, as a user types them, checking each step.
QString typeKeys(const spelling::VietComposer& composer, const QString& keys, QString text) {
    for (const QChar key : keys) {
        const std::optional<QString> composed = composer.compose(text, key);
        if (composed) {
            check(composer.convention() != InputConvention::Off);
            // Only the word at the caret changes.
            if (!text.isEmpty() && !text.back().isLetter() && !text.back().isMark())
                check(composed->startsWith(text));
        }
        text = composed.value_or(text + key);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const InputConvention conventions[] = {InputConvention::Telex, InputConvention::Vni,
                                                  InputConvention::Off};
    const InputConvention convention = conventions[data[0] % 3];
    // The text before the caret and the keys, separated by a 0xFF byte.
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1,
                          static_cast<qsizetype>(size - 1));
    const qsizetype split = rest.indexOf('\xff');
    const QString before = split < 0 ? QString() : QString::fromUtf8(rest.left(split));
    const QString keys = QString::fromUtf8(split < 0 ? rest : rest.mid(split + 1));

    // Composers that live across inputs, as in a reading box typed in all day,
    // against one that has composed nothing yet.
    static const spelling::VietComposer telex(InputConvention::Telex);
    static const spelling::VietComposer vni(InputConvention::Vni);
    const spelling::VietComposer fresh(convention);
    const spelling::VietComposer& kept = convention == InputConvention::Telex ? telex
                                         : convention == InputConvention::Vni ? vni
                                                                              : fresh;

    const QString typed = typeKeys(kept, keys, before);
    check(validUtf16(typed));
    check(fresh.composeAll(keys, before) == typed);
    if (convention == InputConvention::Off)
        check(typed == before + keys);

    const QString decoded = spelling::TelexDecoder::decode(keys);
    if (!decoded.isEmpty()) {
        check(validUtf16(decoded));
        check(spelling::VietSpelling::isSyllable(decoded));
        check(spelling::VietSpelling::normalize(decoded) == decoded);
    }
    return 0;
}
