// The sentence marks written in Han and Nôm text: the full-width forms of the
// marks typed on a Latin keyboard, one rule for the windows and the input
// method, used when the user turned full-width marks on.
#pragma once

namespace lookup {

// ，。：；！？ for , . : ; ! ? ; 0 for any other character.
char32_t fullWidthMark(char32_t mark);

} // namespace lookup
