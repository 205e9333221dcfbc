// Whether a key is down at this moment as the display server knows it,
// whichever window has the keyboard focus and whenever the key went down:
// a program that started while the key was already held still sees it. The
// toolkit's own events only tell of keys pressed while one of its windows
// had the focus.
#pragma once
#include <optional>

namespace pq {

// `qtKey` a Qt::Key of a printable Latin-1 character (letters, digits,
// signs). On X11 asks the server for the keyboard's state and its key map
// (one round trip); none off X11, for other keys, or when the server does
// not answer: the caller then goes by what it has seen.
std::optional<bool> keyDownNow(int qtKey);

}  // namespace pq
