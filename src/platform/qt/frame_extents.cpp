/*
 * Asks the window manager what frame it will give a window that is not shown yet. It finds the
 * window's root and interns three atoms, then checks that the root's _NET_SUPPORTED list holds the
 * request atom. If the window already carries _NET_FRAME_EXTENTS, that answer is used. Otherwise
 * it sends the request to the root and polls the property until the limit passes. Each XCB reply
 * is freed with std::free, and a null reply counts as no answer.
 */
#include "platform/qt/frame_extents.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/qt/x11_connection.h"

#if defined(PQ_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace pq {

#if defined(PQ_HAVE_XCB)

namespace {

// A frame wider than this on any side is no frame we would draw around.
constexpr uint32_t kLargestSide = 512;
// Each poll sleeps first, so a limit of 20 ms gives about ten reads of the property.
constexpr auto kPollInterval = std::chrono::milliseconds(2);

struct Atoms {
    xcb_atom_t supported = XCB_NONE;
    xcb_atom_t request = XCB_NONE;
    xcb_atom_t extents = XCB_NONE;
};

Atoms internAtoms(xcb_connection_t* c)
{
    const char* names[] = {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    // All three requests are sent before any reply is awaited. Because only-if-exists is 0, the
    // server creates any missing name, so an atom stays XCB_NONE only when its reply failed.
    xcb_intern_atom_cookie_t cookies[3];
    for (int i = 0; i < 3; ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[3] = {XCB_NONE, XCB_NONE, XCB_NONE};
    for (int i = 0; i < 3; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
        if (reply) atoms[i] = reply->atom;
        std::free(reply);
    }
    return {atoms[0], atoms[1], atoms[2]};
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    const xcb_window_t root = reply ? reply->root : XCB_NONE;
    std::free(reply);
    return root;
}

// The window manager lists the requests it takes on the root window.
bool managerTakes(xcb_connection_t* c, xcb_window_t root, const Atoms& atoms)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atoms.supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* list = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes, four per atom.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i) found = list[i] == atoms.request;
    }
    std::free(reply);
    return found;
}

std::optional<QMargins> readExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> margins;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        // Left, right, top, bottom.
        const auto* side = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // One side above kLargestSide rejects all four, so a left side of 600 gives nullopt.
        if (side[0] <= kLargestSide && side[1] <= kLargestSide && side[2] <= kLargestSide &&
            side[3] <= kLargestSide)
            margins = QMargins(static_cast<int>(side[0]), static_cast<int>(side[2]),
                               static_cast<int>(side[1]), static_cast<int>(side[3]));
    }
    std::free(reply);
    return margins;
}

void sendRequest(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_atom_t request)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Flushed now, or the request could stay in the buffer while the caller's loop waits for its
    // answer.
    xcb_flush(c);
}

}  // namespace

std::optional<QMargins> expectedFrameMargins(QWidget& window, std::chrono::milliseconds limit)
{
    xcb_connection_t* c = x11Connection();
    if (!c || !window.isWindow()) return std::nullopt;
    // winId() makes the native window if there is none yet; an id of 0 ends the attempt.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = id ? rootOf(c, id) : XCB_NONE;
    if (!root) return std::nullopt;
    const Atoms atoms = internAtoms(c);
    if (!atoms.supported || !atoms.request || !atoms.extents || !managerTakes(c, root, atoms))
        return std::nullopt;
    // Extents already on the window, for instance from an earlier request, need no new request.
    if (auto known = readExtents(c, id, atoms.extents)) return known;
    sendRequest(c, root, id, atoms.request);
    // The answer is a property on the window; the toolkit reads the events.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(kPollInterval);
        if (auto answer = readExtents(c, id, atoms.extents)) return answer;
    }
    return std::nullopt;
}

#else  // without the X11 client library nobody can be asked

// Without XCB there is no window manager to ask, so every call answers nothing.
std::optional<QMargins> expectedFrameMargins(QWidget&, std::chrono::milliseconds)
{
    return std::nullopt;
}

#endif

}  // namespace pq
