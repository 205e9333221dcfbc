/*
 * Holds the sound table and the audio device, and plays and stops sounds by table index. Every
 * entry point checks the device and the index first, so a disabled module or an unused slot
 * returns 0 without doing anything.
 */
#include "sound/sound_local.h"

klSoundState klSoundModule;

namespace {

// The loaded entry at index, or null for a free or out-of-range index (a
// slot the scene never filled, or -1) and whenever sound is disabled.
klSound* loadedEntry(int index)
{
    if (!klSoundModule.device || index < 0 || index >= klSoundTableSize) return nullptr;
    klSound& entry = klSoundModule.table[static_cast<size_t>(index)];
    // A slot marked in use but without a buffer still counts as empty.
    return entry.inUse && entry.buffer ? &entry : nullptr;
}

void emptyTable()
{
    for (klSound& entry : klSoundModule.table) {
        // Each buffer is stopped before its entry is reset, and the reset destroys the buffer
        // while the device still exists.
        if (entry.buffer) entry.buffer->stop();
        entry = klSound{};
    }
}

}  // namespace

int klSoundInit()
{
    // Releasing first means a second klSoundInit drops the old table and device instead of leaking
    // them.
    klSoundRelease();
    klSoundModule.device = pq::openAudioDevice();
    return klSoundModule.device ? 1 : 0;
}

int klSoundRelease()
{
    emptyTable();
    klSoundModule.device.reset();
    return 1;
}

int klSoundPlay(int index, int loop)
{
    klSound* entry = loadedEntry(index);
    if (!entry) return 0;
    // Stopping and rewinding first makes a sound that is already playing start over rather than
    // carry on.
    entry->buffer->stop();
    entry->buffer->rewind();
    return entry->buffer->play(loop != 0) ? 1 : 0;
}

int klSoundStop(int index)
{
    klSound* entry = loadedEntry(index);
    if (!entry) return 0;
    entry->buffer->stop();
    return entry->buffer->rewind() ? 1 : 0;
}

// With no device there is nothing to keep awake, so it counts as settled.
bool klSoundSettle() { return !klSoundModule.device || klSoundModule.device->settle(); }

const char* klSoundName(int index)
{
    if (index < 0 || index >= klSoundTableSize) return nullptr;
    const klSound& entry = klSoundModule.table[static_cast<size_t>(index)];
    // The pointer stays valid only until the entry is reset by klSoundRelease or klSoundInit.
    return entry.inUse ? entry.name.c_str() : nullptr;
}
