# shellcheck shell=bash
# What the desktop tests share: an X server of their own (Xvfb), optionally a window manager,
# the donor register started as scripts/run starts it (on a fresh database and working
# folder), and the steps of a person at the desktop: mouse and keys from xdotool, waits for
# what a person would see next. Sourced by a test that has set `probe` (screen_probe),
# `shots` (the folder for screenshots) and `name` (the test's name, for its messages and
# screenshots). Needs the private server's environment (.local/db/env.sh).

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
here=$root/tests/desktop
limit=60 # seconds that any one step may take

for tool in Xvfb xdotool xwininfo python3; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is not installed" >&2; exit 1; }
done
[ -n "${VOMAR_DB_SOCKET:-}" ] || { echo "$name: source .local/db/env.sh first" >&2; exit 1; }

tmp=$(mktemp -d)
database=desk_$$_$(od -An -N4 -tx4 /dev/urandom | tr -d ' ')
xvfb=
manager=
program=
# Runs on every exit, also when the program has already ended: no step may stop it early, or
# an X server left running would hold the test's output open and the test would never end.
finish() {
    set +e
    for started in "$program" "$manager" "$xvfb"; do
        if [ -n "$started" ]; then
            kill "$started" 2>/dev/null
            wait "$started" 2>/dev/null
        fi
    done
    "$root/scripts/db" drop "$database" >/dev/null 2>&1
    rm -rf "$tmp"
}
trap finish EXIT

fail() {
    "$probe" grab "$shots/$name-failed.png" 2>/dev/null || true
    echo "$name: $*" >&2
    echo "  windows shown:" >&2
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "    $(xdotool getwindowname "$w")" >&2
    done
    echo "  screenshot: $shots/$name-failed.png; program output:" >&2
    sed 's/^/    /' "$tmp/vomar.log" >&2 || true
    exit 1
}

# Waits until the command succeeds: checked again and again, for at most $limit seconds.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited in vain for $what"
        sleep 0.05
    done
}

window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
shown() { [ -n "$(window_of "$1")" ]; }
gone() { ! shown "$1"; }
window_like() { xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n 1; }
shown_like() { [ -n "$(window_like "$1")" ]; }
gone_like() { ! shown_like "$1"; }
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(window_of "$1")" ]; }
focused_like() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(window_like "$1")" ]; }
screen_shows() { "$probe" wait "$@" "$limit" || fail "the screen never showed: $*"; }
grab() { "$probe" grab "$shots/$name-$1.png"; }

# Where a window's inside lies on the screen: sets X, Y, WIDTH and HEIGHT (the X server's
# own answer: under a window manager's frame, too).
geometry_of() {
    local info
    info=$(xwininfo -id "$1")
    X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}
# The mouse at a point of a window (relative to its top left corner).
click_in() {
    local X Y WIDTH HEIGHT
    geometry_of "$(window_of "$1")"
    xdotool mousemove --sync $((X + $2)) $((Y + $3)) click "${4:-1}"
}
# The mouse at a point measured from a window's bottom right corner.
click_from_corner() {
    local X Y WIDTH HEIGHT
    geometry_of "$(window_of "$1")"
    xdotool mousemove --sync $((X + WIDTH - $2)) $((Y + HEIGHT - $3)) click 1
}
give_keyboard() {
    xdotool windowfocus "$(window_of "$1")"
    wait_until "the keyboard on \"$1\"" focused "$1"
}
# Every key pressed is counted: a chord (Alt+D, Shift+Tab) as one, a typed text as one a
# character.
pressed=0
keys() {
    pressed=$((pressed + $#))
    xdotool key --delay 40 "$@"
}
typed() {
    pressed=$((pressed + ${#1}))
    xdotool type --delay 40 "$1"
}

# An X server on a display number that it chooses itself (so parallel runs never collide).
start_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
    xvfb=$!
    local tries
    for tries in $(seq 1 $((limit * 10))); do
        [ -s "$tmp/display" ] && break
        sleep 0.1
    done
    [ -s "$tmp/display" ] || { echo "$name: Xvfb did not start (after $tries looks)" >&2; exit 1; }
    export DISPLAY=:$(tr -d '[:space:]' <"$tmp/display")
    unset QT_QPA_PLATFORM VOMAR_UI_BACKEND
    x_server_up() { xdotool getdisplaygeometry >/dev/null 2>&1; }
    wait_until "the X server on $DISPLAY" x_server_up
}

# A window manager on the display (openbox): title bars, close boxes, stacking and focus as
# on an office's desktop.
start_window_manager() {
    command -v openbox >/dev/null || { echo "$name: openbox is not installed" >&2; exit 1; }
    openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
    manager=$!
    manager_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_until "the window manager" manager_up
}

start_program() {
    VOMAR_RUN_NO_BUILD=1 VOMAR_RUN_DATABASE=$database VOMAR_RUN_FOLDER=$tmp/work \
        VOMAR_RUN_PROGRAM=${VOMAR_RUN_PROGRAM:-$root/build/app/vomar} \
        "$root/scripts/run" >"$tmp/vomar.log" 2>&1 &
    program=$!
}

# What a window shows at a rectangle measured from its top left corner; the frame's the same.
window_shows() { # CAPTION-PREFIX X Y WIDTH HEIGHT has|lacks RRGGBB
    local X Y WIDTH HEIGHT
    geometry_of "$(window_like "$1")"
    screen_shows $((X + $2)) $((Y + $3)) "$4" "$5" "$6" "$7"
}
frame_shows() { window_shows "$frame" "$@"; }
# The mouse at a point of the frame ($frame, the caller's), clicked once or the times given.
click_in_frame() {
    local X Y WIDTH HEIGHT
    geometry_of "$(window_like "$frame")"
    xdotool mousemove --sync $((X + $1)) $((Y + $2)) click --repeat "${3:-1}" --delay 80 1
}
