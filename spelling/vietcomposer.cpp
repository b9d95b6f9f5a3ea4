// The composing rules themselves live in spelling::VietSpelling, which the
// dictionary's key decoding uses too; this class picks the word to compose.
#include "spelling/vietcomposer.h"

#include "spelling/vietspelling.h"

namespace spelling {

namespace {

// Letters of the Latin script, as Vietnamese uses them, and combining marks
// (text pasted in NFD); a Han character next to the caret is no part of a word.
bool isWordChar(QChar c) {
    if (c.isMark())
        return true;
    const char16_t u = c.unicode();
    return c.isLetter() && (u < 0x0250 || (u >= 0x1E00 && u <= 0x1EFF));
}

} // namespace

VietComposer::VietComposer(InputConvention convention) : convention_(convention) {}

std::optional<QString> VietComposer::compose(const QString& textBeforeCaret, QChar key) const {
    if (convention_ == InputConvention::Off)
        return std::nullopt;
    qsizetype start = textBeforeCaret.size();
    while (start > 0 && isWordChar(textBeforeCaret[start - 1]))
        --start;
    const auto word =
        spelling::VietSpelling::applyKey(textBeforeCaret.mid(start), key, convention_);
    if (!word)
        return std::nullopt;
    return textBeforeCaret.left(start) + *word;
}

QString VietComposer::composeAll(const QString& keys, const QString& text) const {
    QString result = text;
    for (const QChar key : keys)
        result = compose(result, key).value_or(result + key);
    return result;
}

} // namespace spelling
