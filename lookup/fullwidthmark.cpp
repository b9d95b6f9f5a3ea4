#include "lookup/fullwidthmark.h"

namespace lookup {

char32_t fullWidthMark(char32_t mark) {
    switch (mark) {
    case U',':
        return U'，';
    case U'.':
        return U'。';
    case U':':
        return U'：';
    case U';':
        return U'；';
    case U'!':
        return U'！';
    case U'?':
        return U'？';
    default:
        return 0;
    }
}

} // namespace lookup
