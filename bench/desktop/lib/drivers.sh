# shellcheck shell=bash
# How each measured program is driven into its three states. A driver NAME
# provides NAME_prepare (before launch, in the program's fresh configuration
# folder), NAME_main_window PID (the window to activate and click into),
# NAME_start_round WINDOW (from the title into play; leaves the pointer where
# the mouse rhythm presses) and NAME_pause WINDOW.

# Ours: the first window is the opening's; the frame is the one with the
# title. A click into the picture starts a round, F6 pauses it. The picture
# is a window of its own inside the frame (a 4:3 child, its width a multiple
# of the game's 400 at any scale); the click and the mouse rhythm go to its
# middle, wherever the frame's layout puts it.
ours_prepare() { :; }
ours_main_window() {
    xdotool search --all --onlyvisible --pid "$1" --name 'ポロッタ' 2>/dev/null | head -n 1 || true
}
ours_view_window() {
    xwininfo -children -id "$1" 2>/dev/null | awk 'match($0, /[0-9]+x[0-9]+\+/) {
            split(substr($0, RSTART, RLENGTH - 1), size, "x")
            if (size[1] % 400 == 0 && size[1] * 3 == size[2] * 4) { print $1; exit }
        }'
}
ours_start_round() {
    local view WIDTH=400 HEIGHT=300
    view=$(ours_view_window "$1")
    [[ -n $view ]] || view=$1
    eval "$(xdotool getwindowgeometry --shell "$view" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
    xdotool mousemove --window "$view" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
}
ours_pause() { xdotool key F6; }
ours_full_screen() { xdotool key F11; }

# The reference: a game of the desktop's games collection, measured as it is
# installed, with its sound switched on (in the games collection's setting,
# [Sound] PlaySounds in the program's rc file), since ours plays sound too;
# PQ_REFERENCE_SOUND=off leaves the setting at the game's default.
# "title" is its window at rest after start (a "click to start" screen); a
# click into the middle of its window starts a game, and the same mouse
# rhythm as ours then plays it (the first press builds a wall across the
# middle, later ones land on that wall: its round is the balls moving while
# the mouse goes up and down); "paused" is its pause key, P.
# PQ_REFERENCE_PAUSE_KEY changes that key for another reference program.
reference_prepare() {
    [[ ${PQ_REFERENCE_SOUND:-on} == off ]] && return 0
    printf '[Sound]\nPlaySounds=true\n' >"$XDG_CONFIG_HOME/$(basename "$1")rc"
}
reference_main_window() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1 || true
}
reference_start_round() {
    local WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
    xdotool mousemove --window "$1" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
}
reference_pause() { xdotool key "${PQ_REFERENCE_PAUSE_KEY:-p}"; }
reference_full_screen() { xdotool key "${PQ_REFERENCE_FULL_SCREEN_KEY:-ctrl+shift+f}"; }

# The floor (floor.c): rests until a click into its window, puts its area
# 62.5 times a second until a key; it has no full screen.
floor_prepare() { :; }
floor_main_window() { reference_main_window "$1"; }
floor_start_round() { xdotool mousemove --window "$1" 200 150 click 1; }
floor_pause() { xdotool key p; }
floor_full_screen() { :; }
