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
name=desktop-smoke
# shellcheck source=tests/desktop/desktop_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

start_display
start_program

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
grab list

# A double click on the third row opens its form, a window of its own.
xdotool mousemove --sync 198 177 click --repeat 2 --delay 60 1
wait_until "the form of the row" shown_like "Promjena"
grab form

# Its close box closes it (the close box of a window manager sends WM_DELETE_WINDOW).
python3 "$here/close_window.py" "$(window_like Promjena)"
wait_until "the form to close" gone_like "Promjena"

# The list's own close box (drawn inside the frame) closes the list: no row highlight is left.
xdotool mousemove --sync 797 69 click 1
screen_shows 13 120 770 180 lacks 308cc6
echo "desktop smoke: passed"
