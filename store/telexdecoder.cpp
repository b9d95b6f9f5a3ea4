// Decoding replays the key as keystrokes through VietSpelling::applyKey, then
// keeps the result only when it is a whole syllable.
#include "store/telexdecoder.h"

#include "store/vietspelling.h"

namespace store {

QString TelexDecoder::decode(const QString& key) {
    QString text;
    for (const QChar c : key)
        text = VietSpelling::applyKey(text, c, KeyScheme::Telex).value_or(text + c);
    return VietSpelling::isSyllable(text) ? text : QString();
}

} // namespace store
