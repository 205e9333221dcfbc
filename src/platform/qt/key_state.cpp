/*
 * Asks the X server whether a printable key is held. It sends the keyboard mapping and keymap
 * requests together and then waits for both replies. It then scans every keysym in the mapping for
 * one matching the Qt key and tests that keycode's bit in the pressed-key vector. Replies are held
 * by Reply, which frees them with std::free.
 */
#include "platform/qt/key_state.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>

#if defined(PQ_HAVE_XCB)
#include <xcb/xcb.h>

#include "platform/qt/x11_connection.h"
#endif

namespace pq {

#if defined(PQ_HAVE_XCB)

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template<class T> using Reply = std::unique_ptr<T, FreeReply>;

// Latin-1 keysyms are the characters themselves. A key map may list a letter
// in either case only, so both count.
bool isKeysymOf(xcb_keysym_t keysym, int qtKey)
{
    const auto upper = static_cast<xcb_keysym_t>(qtKey);
    const bool letter = qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z;
    return keysym == upper || (letter && keysym == upper + ('a' - 'A'));
}

}  // namespace

std::optional<bool> keyDownNow(int qtKey)
{
    // Qt key codes from Space to ydiaeresis equal their Latin-1 characters, which isKeysymOf
    // relies on.
    if (qtKey < Qt::Key_Space || qtKey > Qt::Key_ydiaeresis) return std::nullopt;
    xcb_connection_t* c = qGuiApp ? x11Connection() : nullptr;
    if (!c) return std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Keycodes run from min to max inclusive, so 8..255 gives 248 keycodes.
    const auto count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    const xcb_get_keyboard_mapping_cookie_t mapCookie =
        xcb_get_keyboard_mapping(c, setup->min_keycode, count);
    const xcb_query_keymap_cookie_t keysCookie = xcb_query_keymap(c);
    const Reply<xcb_get_keyboard_mapping_reply_t> map(
        xcb_get_keyboard_mapping_reply(c, mapCookie, nullptr));
    const Reply<xcb_query_keymap_reply_t> keys(xcb_query_keymap_reply(c, keysCookie, nullptr));
    if (!map || !keys) return std::nullopt;

    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int perKeycode = map->keysyms_per_keycode;
    const int listed = xcb_get_keyboard_mapping_keysyms_length(map.get());
    for (int i = 0; i < listed; ++i) {
        if (!isKeysymOf(keysyms[i], qtKey)) continue;
        // The mapping lists keysyms_per_keycode entries per keycode; with 7 per keycode and a
        // minimum of 8, entry 30 belongs to keycode 12.
        const int keycode = setup->min_keycode + i / perKeycode;
        // The keymap has one bit per keycode, eight per byte, so keycode 12 is bit 4 of byte 1.
        if (keys->keys[keycode / 8] & (1 << (keycode % 8))) return true;
    }
    return false;
}

#else  // without the X11 client library the server is never asked

std::optional<bool> keyDownNow(int) { return std::nullopt; }

#endif

}  // namespace pq
