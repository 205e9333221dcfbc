/*
 * Passes play and stop requests to the sound library, then reports each one to klGameSoundHook
 * when one is set.
 */
#include "game/game_local.h"
#include "sound/sound.h"

klGameSoundObserver klGameSoundHook = nullptr;

void klGamePlaySound(int slot, int loop)
{
    klSoundPlay(slot, loop);
    if (klGameSoundHook) klGameSoundHook(slot, 1, loop);
}

void klGameStopSound(int slot)
{
    klSoundStop(slot);
    if (klGameSoundHook) klGameSoundHook(slot, 0, 0);
}
