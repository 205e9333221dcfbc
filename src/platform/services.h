// Every service the platform offers the layers above, and its back ends.
//
// One pattern for all of them: a service is an interface with one
// process-wide slot. The interface's header declares the slot's two
// functions; services.cpp defines them all from the list below.
//   - `name()` answers the installed back end, or else the service's default
//     back end, which is built into pq_platform and needs no desktop (tests
//     and the headless tools run with nothing installed);
//   - `setName(backEnd)` installs a back end for the whole process (not
//     owned: it must outlive its use); `setName(nullptr)` puts the default
//     back.
// The defaults that only stand in for a desktop live in platform/headless.
// Desktop back ends live in their own libraries (pq_platform_qt,
// pq_platform_openal); a program creates them at start and installs them.
//
//   service        interface      default back end              other back ends
//   clock          Clock          SystemClock                   VirtualClock (tests, round runner)
//   workArea       WorkArea       FixedWorkArea (1024 x 768)    ScreenWorkArea (qt)
//   audioOutput    AudioOutput    HeadlessAudioOutput           OpenAlAudioOutput (openal)
//   imageLoader    ImageLoader    NoImageLoader (loads none)    QtImageLoader (qt)
//   displayFaults  DisplayFaults  DisplayFaults (no faults)     tests set its fields
//   urlOpener      UrlOpener      RecordingUrlOpener (keeps)    QtUrlOpener (qt)
//
// Adding a service: its interface header with the slot's two declarations,
// one line in the list below, and its default back end's header in
// services.cpp. The interface headers do not include this list: it sits
// above them, beside the defaults it names.
//
// The profile store is the one service without a slot: every store names
// the program it keeps (organisation and title), so its user makes the back
// end it needs (DesktopProfileStore (qt), MemoryProfileStore for tests and
// headless runs) and passes it by reference.
#pragma once

// X(interface, getter, setter, default back end)
#define PQ_PLATFORM_SERVICES(X)                                      \
    X(Clock, clock, setClock, SystemClock)                           \
    X(WorkArea, workArea, setWorkArea, FixedWorkArea)                \
    X(AudioOutput, audioOutput, setAudioOutput, HeadlessAudioOutput) \
    X(ImageLoader, imageLoader, setImageLoader, NoImageLoader)       \
    X(DisplayFaults, displayFaults, setDisplayFaults, DisplayFaults) \
    X(UrlOpener, urlOpener, setUrlOpener, RecordingUrlOpener)
