// Decoding replays the key as keystrokes through VietSpelling::applyKey, then
// keeps the result only when it is a whole syllable.
#include "spelling/telexdecoder.h"

#include "spelling/vietspelling.h"

namespace spelling {

QString TelexDecoder::decode(const QString& key) {
    QString text;
    for (const QChar c : key)
        text = VietSpelling::applyKey(text, c, InputConvention::Telex).value_or(text + c);
    return VietSpelling::isSyllable(text) ? text : QString();
}

} // namespace spelling
