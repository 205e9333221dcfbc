// How many frames the OpenAL Soft mixer renders per wake-up. The library
// offers no context or device attribute for it on every version we run on,
// only its configuration files; so the setting goes into a configuration of
// our own that lives in memory (no file anywhere), which the library reads
// once, on top of the user's own files. Call it before any other OpenAL call
// and while the program still runs a single thread: it sets and restores an
// environment variable.
#pragma once

namespace pq {

// Asks the mixer for `frames` per period (at the library's default output
// rate; a device opened at a lower rate keeps the same duration). Leaves
// everything as it was, and answers false, when the user points the library
// at a configuration file of their own (ALSOFT_CONF) or memory for ours
// cannot be had.
bool requestMixerPeriod(int frames);

}  // namespace pq
