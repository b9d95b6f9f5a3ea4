// Decoding types the key as the reading box's composer would, then keeps the
// result only when it is a whole syllable.
#include "spelling/telexdecoder.h"

#include "spelling/vietcomposer.h"
#include "spelling/vietspelling.h"

namespace spelling {

QString TelexDecoder::decode(const QString& key) {
    const QString text = VietComposer(InputConvention::Telex).composeAll(key);
    // Keys holding marks of their own (combining ones) are left as typed by
    // the composer: normalizing makes every result NFC.
    return VietSpelling::isSyllable(text) ? VietSpelling::normalize(text) : QString();
}

} // namespace spelling
