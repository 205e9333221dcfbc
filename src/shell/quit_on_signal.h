// Ends the event loop when the process gets any signal that would end it and
// can be caught (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
// ...; not SIGXFSZ, which only says a write failed), so that the normal
// shutdown runs: the game module ends, the record is kept and the unpacked
// asset files are deleted instead of being left in the temporary folder.
#pragma once

// Call once, after the QApplication exists. Returns false when the signals
// could not be routed (the program then simply dies on them as before).
bool mgQuitEventLoopOnSignals();

// True once a stop signal was seen. One that came while only a nested loop ran
// (the opening) ended that loop alone; the main loop must then not start.
bool mgStopSignalArrived();
