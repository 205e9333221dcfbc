// Helpers shared by the game's own files; other subsystems include game.h.
#pragma once
#include "game/game.h"

// Path of an unpacked asset; "" when the host has none, so the loader fails
// on it the way it fails on any missing file.
const char* klGameAssetPath(const char* fileName);

// The host's run state; stopped when there is no host.
int klGameRunState();

// Sound requests of the play sequence, reported to klGameSoundHook.
void klGamePlaySound(int slot, int loop);
void klGameStopSound(int slot);

inline void klShow(klSprite* s) { s->visible = 1; }
inline void klHide(klSprite* s) { s->visible = 0; }

// Puts `sprite` in place of the character sprite shown so far.
void klPlayShowCharacter(PlayWork& w, klSprite* sprite);

// Common rule of the ready, drinking and result states: a stop from the host
// silences the music and sends the play task back to the title picture.
bool klPlayStoppedByHost();

// Moves the running play task to its next state; the new state's first step sees frame 0.
void klPlayAdvance(PlayWork& w);

inline PlayWork& klPlayCurrentWork() { return *static_cast<PlayWork*>(klTaskWork); }
