// How the game module describes itself (CMgGame::describe): its names, the
// game window's size and how the frame runs it. A plain value the frame keeps
// for the whole run and hands to the dialogs, which need nothing else of the
// runtime.
#pragma once
#include <string>

struct GameDescription {
    std::string title;        // window caption, profile name
    std::string version;      // shown by the version dialog
    std::string productCode;  // profile entry of the player record, single-instance name
    std::string shortTitle;   // unit printed after every score
    int width = 0;            // client size of the game window
    int height = 0;
    int tickInterval = 0;  // the pump ticks only after more than this many ms
    int usesPack = 0;      // nonzero: open the resource pack before start
};
