// Decoding types the key as the reading box's composer would, then keeps the
// result only when it is a whole syllable.
#include "spelling/telexdecoder.h"

#include "spelling/vietcomposer.h"
#include "spelling/vietspelling.h"

namespace spelling {

QString TelexDecoder::decode(const QString& key) {
    const QString text = VietComposer(InputConvention::Telex).composeAll(key);
    return VietSpelling::isSyllable(text) ? text : QString();
}

} // namespace spelling
