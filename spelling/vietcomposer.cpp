// The composing rules themselves live in spelling::VietSpelling, which the
// dictionary's key decoding uses too; this class picks the word to compose.
#include "spelling/vietcomposer.h"

#include "spelling/vietspelling.h"

namespace spelling {

namespace {

// Letters of the Latin script, as Vietnamese uses them, and combining marks
// (text pasted in NFD); a Han character next to the caret is no part of a word.
constexpr qsizetype composedLimit = 4096;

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
    const QStringView typed = QStringView(textBeforeCaret).mid(start);
    QString cacheKey;
    cacheKey.reserve(typed.size() + 1);
    cacheKey.append(typed).append(key);
    auto found = composed_.constFind(cacheKey);
    if (found == composed_.cend()) {
        if (composed_.size() >= composedLimit)
            composed_.clear();
        found = composed_.insert(
            cacheKey, spelling::VietSpelling::applyKey(typed.toString(), key, convention_));
    }
    if (!*found)
        return std::nullopt;
    return start == 0 ? **found : textBeforeCaret.left(start) + **found;
}

QString VietComposer::composeAll(const QString& keys, const QString& text) const {
    QString result = text;
    for (const QChar key : keys)
        result = compose(result, key).value_or(result + key);
    return result;
}

} // namespace spelling
