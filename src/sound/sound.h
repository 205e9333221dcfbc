// Sound objects: short wave recordings copied once into static buffers of the
// audio device, addressed by table index and played once or looping.
//
// Without an audio device (none present, or it cannot be opened) sound is
// disabled for the run: loading returns 0 without touching the file, playing
// and stopping do nothing and return 0. Fatal load failures are reported
// through klError (routine "klSoundLoadObject") and return 0.
//
// All functions run on the game window's thread.
#pragma once
#include <cstdint>
#include <vector>

// Number of entries of the sound table (indices 0 to 99).
inline constexpr int klSoundTableSize = 100;

// Longest name an entry stores; longer names are reported as an overflow.
inline constexpr int klSoundNameMax = 259;

// Opens the audio device. 1 enabled with an empty table; 0 sound disabled.
int klSoundInit();

// Stops and releases every loaded sound and closes the device; the table is
// empty and sound disabled until the next klSoundInit. Always 1.
int klSoundRelease();

// Loads a RIFF WAVE file, or else the program resource of that name (type
// "WAVE", then RCDATA), into the first free entry. Returns its index; 0 when
// sound is disabled or after a reported failure.
int klSoundLoadObject(const char* name);

// Restarts the sound from its beginning, repeating while loop is nonzero.
// Returns the device's result (1 done); 0 when disabled or nothing is loaded
// at that index.
int klSoundPlay(int index, int loop);

// Stops the sound and rewinds it, so the next play starts from the
// beginning. Returns the device's result of the rewind; 0 as for klSoundPlay.
int klSoundStop(int index);

// Lets the audio device rest while nothing plays; the frame clock calls it a
// few times a second, and once when the game begins to rest. Playing wakes
// the device again. False while something still plays and the device would rest
// once it ends: ask again later.
bool klSoundSettle();

// The name an entry was loaded from; null for an index that holds no sound.
const char* klSoundName(int index);

// Reads a RIFF WAVE file. On success (0) hands out the data size, the format
// block (the 16 bytes of the "fmt " chunk, the 16-bit extra size, then the
// extra bytes) and the sample data. On any failure (1) the blocks are empty
// and the size 0.
int klSoundReadWaveFile(const char* name, uint32_t* dataSize, std::vector<uint8_t>* format,
                        std::vector<uint8_t>* data);
