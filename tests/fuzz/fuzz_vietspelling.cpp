// libFuzzer target: arbitrary text through the spelling rules. Normalizing
// twice changes nothing more; the tone variants are few, distinct, NFC, other
// than the normalized text and spell the same words; folding case and
// removing tones keep to their forms. Valid text in gives valid UTF-16 out.
// Built with -DPELINART_BUILD_FUZZ=ON (clang); run on demand:
// build-fuzz/bin/fuzz_vietspelling tests/fuzz/corpus/vietspelling -max_total_time=300
#include "spelling/vietspelling.h"

#include <cstdlib>

namespace {

using spelling::VietSpelling;

// The reading boxes never hand the variants a longer text.
constexpr qsizetype maxVariantInput = 64;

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

bool isNfc(const QString& text) {
    return text == text.normalized(QString::NormalizationForm_C);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString normalized = VietSpelling::normalize(text);
    check(validUtf16(normalized) && isNfc(normalized));
    check(VietSpelling::normalize(normalized) == normalized);

    const QString folded = VietSpelling::foldCase(text);
    check(validUtf16(folded) && isNfc(folded));
    check(VietSpelling::foldCase(normalized) == folded);

    const QString toneless = VietSpelling::removeTones(text);
    check(validUtf16(toneless) && isNfc(toneless));
    check(VietSpelling::removeTones(toneless) == toneless);

    if (VietSpelling::isSyllable(text))
        check(VietSpelling::isSyllable(normalized));

    if (text.size() <= maxVariantInput) {
        const QStringList variants = VietSpelling::toneVariants(text);
        check(variants.size() <= 32);
        check(QStringList(variants).removeDuplicates() == 0);
        for (const QString& variant : variants) {
            check(validUtf16(variant) && isNfc(variant));
            check(variant != normalized);
            check(VietSpelling::normalize(variant) == normalized);
        }
    }
    return 0;
}
