// Window messages the game module and the frame exchange. The numeric ids are
// those of the desktop message protocol the game was designed against, so that
// traces, scripts and recorded sessions stay comparable across back ends.
#pragma once
#include <cstdint>

namespace pq {

class GameWindow;

struct Message {
    GameWindow* window = nullptr;  // the window the message is for (may be null in tools)
    uint32_t id = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

namespace msg {
inline constexpr uint32_t Move = 0x0003;
inline constexpr uint32_t Paint = 0x000F;
inline constexpr uint32_t Close = 0x0010;
inline constexpr uint32_t DisplayChange = 0x007E;
inline constexpr uint32_t MouseMove = 0x0200;
inline constexpr uint32_t LButtonDown = 0x0201;
inline constexpr uint32_t LButtonUp = 0x0202;
inline constexpr uint32_t LButtonDblClk = 0x0203;
inline constexpr uint32_t RButtonDown = 0x0204;
inline constexpr uint32_t RButtonUp = 0x0205;
inline constexpr uint32_t RButtonDblClk = 0x0206;
inline constexpr uint32_t MouseLeave = 0x02A3;
inline constexpr uint32_t QueryNewPalette = 0x030F;
inline constexpr uint32_t PaletteChanged = 0x0311;
inline constexpr uint32_t User = 0x0400;
}  // namespace msg

// Pointer position packed as the mouse messages carry it: x in the low 16 bits,
// y in the high 16 bits, both signed.
inline intptr_t packPoint(int x, int y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(x))) |
                                 (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
inline int16_t pointX(intptr_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
inline int16_t pointY(intptr_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }

}  // namespace pq

// The frame's own messages.
inline constexpr uint32_t WM_MG_RESULT = pq::msg::User + 10;  // 1034
inline constexpr uint32_t WM_MG_READY = pq::msg::User + 100;  // 1124
