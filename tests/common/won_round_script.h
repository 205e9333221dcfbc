// The round the tests win through the round runner's script language, one
// step per line ("MS start|down|up").
//
// GO! is logic step 101 (tick count 1600): the start at 0 lets the wait state
// leave at step 2, and the ready state counts 0..98 from step 3. Drinking
// step j is then logic step 101 + j, at 1600 + 16 j ms.
//
// Twelve swallows, each held for 120 drinking steps (long enough for the gulp
// to reach its cap of 30 at every fill level, even at 0.2775 a step), one
// every 165 steps: one swallow per pace window keeps the pace at 0, releases
// fall on rhythm positions 11 and 66 only (no bonus), and the 45 steps between
// swallows let the pressure (17.04 after a swallow of 30) recover to 0.
// Eleven swallows drink 330; the twelfth gulp stops at the 20 that is left,
// so the bottle holds exactly 350 after the release at drinking step
// 121 + 165 * 11 = 1936. Step 1937 finds it empty at 1600 + 16 * 1937 =
// 32592 ms: 30992 ms after GO!, reported as 30.99 with the value
// 0xFFFFFFFF - 30992 = 4294936303.
#pragma once
#include <cstdint>
#include <string>

inline constexpr uint32_t kWonRoundMs = 30992;

inline std::string wonRoundScript()
{
    std::string s = "0 start\n";
    for (int k = 0; k < 12; ++k)
        s +=
            std::to_string(1616 + 2640 * k) + " down\n" + std::to_string(3536 + 2640 * k) + " up\n";
    return s;
}
