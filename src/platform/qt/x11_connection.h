// The toolkit's own connection to the X server, for the few requests the
// toolkit does not make for us; null when the application does not run on
// X11 (Wayland, offscreen) or was built without the X11 client library.
#pragma once

struct xcb_connection_t;

namespace pq {

xcb_connection_t* x11Connection();

}  // namespace pq
