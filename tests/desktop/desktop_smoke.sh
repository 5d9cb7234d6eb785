#!/usr/bin/env bash
# desktop_smoke.sh SCREEN_PROBE SHOT_FOLDER
#
# The donor register on a desktop, driven as a person drives it: vomar started by scripts/run
# (on a fresh database and working folder) on an X server of its own (Xvfb, no window
# manager), mouse and keys from xdotool. Every step waits, for at most a generous time, for
# what a person would see next: a window that appears or goes, or what the screen shows
# inside the frame. Needs the private server's environment (.local/db/env.sh).
set -euo pipefail
probe=${1:?screen_probe}
shots=${2:?folder for screenshots}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
here=$root/tests/desktop
limit=60 # seconds that any one step may take

for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "desktop smoke: $tool is not installed" >&2; exit 1; }
done
[ -n "${VOMAR_DB_SOCKET:-}" ] || { echo "desktop smoke: source .local/db/env.sh first" >&2; exit 1; }

tmp=$(mktemp -d)
database=desk_$$_$(od -An -N4 -tx4 /dev/urandom | tr -d ' ')
xvfb=
program=
# Runs on every exit, also when the program has already ended: no step may stop it early, or
# an X server left running would hold the test's output open and the test would never end.
finish() {
    set +e
    if [ -n "$program" ]; then
        kill "$program" 2>/dev/null
        wait "$program" 2>/dev/null
    fi
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    "$root/scripts/db" drop "$database" >/dev/null 2>&1
    rm -rf "$tmp"
}
trap finish EXIT

# An X server on a display number that it chooses itself (so parallel runs never collide).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 1 $((limit * 10))); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
[ -s "$tmp/display" ] || { echo "desktop smoke: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(tr -d '[:space:]' < "$tmp/display")
unset QT_QPA_PLATFORM VOMAR_UI_BACKEND

fail() {
    "$probe" grab "$shots/desktop-smoke-failed.png" 2>/dev/null || true
    echo "desktop smoke: $*" >&2
    echo "  windows shown:" >&2
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "    $(xdotool getwindowname "$w")" >&2
    done
    echo "  screenshot: $shots/desktop-smoke-failed.png; program output:" >&2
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
screen_shows() { "$probe" wait "$@" "$limit" || fail "the screen never showed: $*"; }

# The mouse at a point of a window (relative to its top left corner).
click_in() {
    local window geometry x y
    window=$(window_of "$1")
    eval "$(xdotool getwindowgeometry --shell "$window")"
    x=$((X + $2))
    y=$((Y + $3))
    xdotool mousemove --sync "$x" "$y" click "${4:-1}"
}
# The mouse at a point measured from a window's bottom right corner.
click_from_corner() {
    local window
    window=$(window_of "$1")
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --sync $((X + WIDTH - $2)) $((Y + HEIGHT - $3)) click 1
}
give_keyboard() {
    xdotool windowfocus "$(window_of "$1")"
    wait_until "the keyboard on \"$1\"" focused "$1"
}
keys() { xdotool key --delay 40 "$@"; }
typed() { xdotool type --delay 40 "$1"; }

# The program starts only once the X server takes connections.
x_server_up() { xdotool getdisplaygeometry >/dev/null 2>&1; }
wait_until "the X server on $DISPLAY" x_server_up

VOMAR_RUN_NO_BUILD=1 VOMAR_RUN_DATABASE=$database VOMAR_RUN_FOLDER=$tmp/work \
    VOMAR_RUN_PROGRAM=${VOMAR_RUN_PROGRAM:-$root/build/app/vomar} \
    "$root/scripts/run" >"$tmp/vomar.log" 2>&1 &
program=$!

login=Ulaz\ u\ program
wait_until "the login window" shown "$login"
give_keyboard "$login"

# A wrong password: the message takes Enter.
click_in "$login" 272 118 # into the user name
typed a
keys Tab
typed krivo
# Enter moves on to "Ulaz"; the second one, typed at once behind it, presses it (it waits
# until the login has moved the focus).
xdotool key --delay 0 Return Return
wait_until "the wrong login's message" shown "Kontrola Ulaza"
wait_until "the keyboard on the message" focused "Kontrola Ulaza"
keys Return
wait_until "the message to go" gone "Kontrola Ulaza"

# Again, the message answered with a click on its button.
click_in "$login" 433 132 # "Ulaz"
wait_until "the second wrong login's message" shown "Kontrola Ulaza"
click_from_corner "Kontrola Ulaza" 52 24 # "OK"
wait_until "the second message to go" gone "Kontrola Ulaza"

# "Izlaz" asks first; "---NE---" keeps the login (and shows that the login has done with
# the wrong password: it asks only once it is waiting for its user again).
click_in "$login" 433 219 # "Izlaz"
wait_until "the question of Izlaz" shown Izlaz
click_from_corner Izlaz 52 24 # "---NE---"
wait_until "the question to go" gone Izlaz

# With no window manager nobody gives the keyboard back to the login when the message goes:
# the test does what the window manager would.
give_keyboard "$login"
click_in "$login" 272 118
typed a
keys Tab
typed a
xdotool key --delay 0 Return Return
wait_until "the login to close" gone "$login"
# The donor cards open after every login, a window inside the frame (its active title bar
# across the top); its close box at the title's right end closes it.
screen_shows 300 60 20 18 has 2f89c2
xdotool mousemove --sync 1113 69 click 1
screen_shows 300 60 20 18 lacks 2f89c2
# The toolbar button "Kateg." opens the award categories: a window inside the frame, which
# the screen shows with its first row chosen (the highlight on row 1).
xdotool mousemove --sync 775 37 click 1
screen_shows 13 137 760 10 has 308cc6
"$probe" grab "$shots/desktop-smoke-list.png"

# A double click on the third row opens its form, a window of its own.
xdotool mousemove --sync 198 177 click --repeat 2 --delay 60 1
wait_until "the form of the row" shown_like "Promjena"
"$probe" grab "$shots/desktop-smoke-form.png"

# Its close box closes it (the close box of a window manager sends WM_DELETE_WINDOW).
python3 "$here/close_window.py" "$(window_like Promjena)"
wait_until "the form to close" gone_like "Promjena"

# The list's own close box (drawn inside the frame) closes the list: no row highlight is left.
xdotool mousemove --sync 797 69 click 1
screen_shows 13 120 770 180 lacks 308cc6
echo "desktop smoke: passed"
