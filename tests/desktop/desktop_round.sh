#!/usr/bin/env bash
# desktop_round.sh SCREEN_PROBE SHOT_FOLDER
#
# A day's round at the desktop under a window manager (openbox on an X server of its own),
# with the mouse and keys as a person uses them:
# - Tab to a button, a check box or a radio, and Enter to a button (the login's default button
#   too), show where the focus is (the style's focus frame);
# - the donor register does not show the merge of two donors (declared hidden);
# - the drive chosen on the report menu's postcard tab is the drive of its labels and SMS tab:
#   "Kreiranje novih naljepnica" makes the labels for it and opens their list;
# - the print preview of the data view, moved by its title bar to the screen's lower part,
#   lies within the screen, and so does every window the program opens; the data view maximized while folded gives its list the whole window;
# - the frame's close box while a settlement or municipality form, called on the frame's own
#   thread, holds typed text asks first ("Ne" keeps the form); with nothing typed it closes the
#   list and the program.
# Needs the private server's environment (.local/db/env.sh).
set -euo pipefail
probe=${1:?screen_probe}
shots=${2:?folder for screenshots}
name=desktop-round
# shellcheck source=tests/desktop/desktop_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

start_display
start_window_manager
"$root/scripts/db" create "$database" "$root/sql/OsnovnaBaza.sql" >/dev/null
"$root/scripts/db" sql "$database" <<'SQL'
INSERT INTO davatelji (id, prezime, ime, spol, krvnagrupa, aktivan) VALUES
    (1, 'Anić', 'Ana', 'Z', 'A+', 'A'), (2, 'Babić', 'Ivan', 'M', '0+', 'A');
INSERT INTO naselja (sifranaselja, nazivnaselja, ptt) VALUES (1, 'Zabok', '49210');
INSERT INTO opcine (sifraopcine, nazivopcine) VALUES (1, 'Zabok');
INSERT INTO akcije (id, opis, datum, dodatuma, opis_davalista) VALUES
    (1, 'Akcija Zabok', 80000, 80000, 'Zabok'),
    (2, 'Akcija Gornja Stubica', 80010, 80010, 'Gornja Stubica');
SQL
start_program

frame=VUZ\ Solvara
login=Ulaz\ u\ program
focus_frame=308cc6 # the style's frame around the control that has the focus
highlight=308cc6   # the chosen row of a list

# The window manager's frame around a window: sets left, right, top and bottom (its widths).
extents_of() {
    read -r left right top bottom <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/^.*= *//; s/,//g')"
}
# A window's title bar dragged by the mouse, by the distance given: the window manager moves
# the window.
drag_title_by() { # WINDOW-ID DX DY
    local X Y WIDTH HEIGHT id=$1 left right top bottom x y step
    geometry_of "$id"
    extents_of "$id"
    x=$((X + WIDTH / 2))
    y=$((Y - top / 2))
    xdotool mousemove --sync "$x" "$y" mousedown 1
    for step in 1 2 3 4; do
        xdotool mousemove --sync $((x + $2 * step / 4)) $((y + $3 * step / 4))
    done
    xdotool mouseup 1
}
# The window's top lies at the height given or below it.
top_below() {
    local X Y WIDTH HEIGHT
    geometry_of "$(window_like "$1")"
    [ "$Y" -ge "$2" ]
}
# A double click on the middle of a window's title bar, which the window manager draws above
# the window's own area: it maximizes the window, or restores it.
double_click_title() {
    local X Y WIDTH HEIGHT id=$1 left right top bottom
    geometry_of "$id"
    extents_of "$id"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y - top / 2)) click --repeat 2 --delay 80 1
}
# The mouse at a point of the window whose caption begins with the text.
click_in_like() {
    local X Y WIDTH HEIGHT
    geometry_of "$(window_like "$1")"
    xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
}
# The window and the window manager's frame around it lie within the screen (1280x1024).
within_screen() {
    local X Y WIDTH HEIGHT left right top bottom id
    id=$(window_like "$1")
    [ -n "$id" ] || return 1
    geometry_of "$id"
    extents_of "$id"
    [ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] &&
        [ $((X + WIDTH + right)) -le 1280 ] && [ $((Y + HEIGHT + bottom)) -le 1024 ]
}

# The login: Enter in the password moves on to the default button "Ulaz", whose focus frame
# shows, which it had none of before; Tab from there on to "Izlaz": the focus frame shows on
# "Izlaz", which had none before, and goes with the focus.
enter_button=(386 106 90 54)
exit_button=(386 205 94 32)
wait_until "the login window" shown "$login"
give_keyboard "$login"
click_in "$login" 272 118 # into the user name
typed a
keys Tab
typed a
window_shows "$login" "${enter_button[@]}" lacks "$focus_frame"
window_shows "$login" "${exit_button[@]}" lacks "$focus_frame"
grab login-default-button
keys Return
window_shows "$login" "${enter_button[@]}" has "$focus_frame"
grab login-focus-on-default-button
keys Tab Tab
window_shows "$login" "${exit_button[@]}" has "$focus_frame"
window_shows "$login" "${enter_button[@]}" lacks "$focus_frame"
grab login-focus-on-exit
keys shift+Tab shift+Tab shift+Tab
window_shows "$login" "${exit_button[@]}" lacks "$focus_frame"
xdotool key --delay 0 Return Return
wait_until "the login to close" gone "$login"
wait_until "the frame" shown_like "$frame"
# The donor cards open after every login; Esc closes them.
wait_until "the keyboard on the frame" focused_like "$frame"
sleep 1
grab cards
keys Escape

# The donor register (toolbar "Davatelji") shows no merge: below the status buttons, where
# "1. Odaberi glavnog", "2. Odaberi spajajućeg" and "3. Spoji" were, no text.
text=000000
click_in_frame 1055 37
wait_until "the donor register" shown_like "$frame"
frame_shows 930 420 160 30 has "$text"   # "Umrli" and "Ostali"
frame_shows 930 485 160 90 lacks "$text" # no merge
grab donor-register

# The report menu (toolbar "Ispis"): "Akcije", the fourth section, unfolded by its expander;
# on the postcard tab ("Dopisnice za akciju") drive 2 typed into "Akcija:"; then the labels
# and SMS tab ("Naljepnice i SMS pozivi") shows it with its day, and "Kreiranje novih
# naljepnica" makes the labels of that drive and opens their list.
menu=Meni\ izvještaja
click_in_frame 730 37
wait_until "the report menu" shown "$menu"
wait_until "the keyboard on the report menu" focused "$menu"
click_in "$menu" 14 84
click_in "$menu" 80 148 # "Dopisnice za akciju"
# The click waits in the program until the choice above has been handled: it reaches the
# postcard tab's field.
click_in "$menu" 620 73 # its "Akcija:"
keys End BackSpace
typed 2
keys Tab
sleep 1
grab menu-postcards
click_in "$menu" 80 132 # "Naljepnice i SMS pozivi"
sleep 1
grab menu-labels
labels=Naljepnice
click_in "$menu" 639 305 # "Kreiranje novih naljepnica"
wait_until "the list of the new labels" shown_like "$labels"
grab labels-made
keys Escape
wait_until "the list of the labels to close" gone_like "$labels"
wait_until "the keyboard back on the report menu" focused "$menu"

# Tab from "Datum akcije:" to the check box "Samo s neispravnim br. mob.": its focus frame.
check_box=(426 243 200 24)
window_shows "$menu" "${check_box[@]}" lacks "$focus_frame"
click_in "$menu" 614 231 # "Datum akcije:"
keys Tab
window_shows "$menu" "${check_box[@]}" has "$focus_frame"
grab check-box-focus

# The first list of "Davatelji" starts the data view, folded. Maximized, its list takes the
# window (the list's white at the window's bottom right); restored, "Ispis" opens the print
# preview, which lies within the screen.
view=Naziv\ Raporta:
preview=Pregled\ ispisa
click_in "$menu" 14 36
# "Davatelji po spolu": shift+Tab from "Od broja davanja" to the radios of "Spol": the focus
# frame shows on the chosen one ("S - Svi").
radios=(430 83 168 54)
click_in "$menu" 80 84
window_shows "$menu" 432 102 5 9 has a7a7a7 # the ring of "Z - Ženski"
window_shows "$menu" "${radios[@]}" lacks "$focus_frame"
click_in "$menu" 600 159
keys shift+Tab
window_shows "$menu" "${radios[@]}" has "$focus_frame"
grab radio-focus
click_in "$menu" 80 52
click_from_corner "$menu" 316 34 # "Start ispisa"
wait_until "the data view" shown_like "$view"
wait_until "the data view within the screen" within_screen "$view"
sleep 1
grab data-view-folded
window_shows "$view" 0 0 400 40 has "$text" # its buttons at the top
double_click_title "$(window_like "$view")"
window_shows "$view" 0 0 400 40 has "$text" # still at the top, not in the middle
grab data-view-maximized
double_click_title "$(window_like "$view")"
wait_until "the data view restored within the screen" within_screen "$view"
# Moved down by its title bar, the data view lies low: its print preview, centred over it,
# would pass the screen's bottom edge; it opens within the screen.
drag_title_by "$(window_like "$view")" 0 330
wait_until "the data view moved down" top_below "$view" 780
click_in_like "$view" 30 12 # "Ispis"
wait_until "the print preview" shown_like "$preview"
wait_until "the print preview within the screen" within_screen "$preview"
sleep 1
grab print-preview
keys Escape
wait_until "the print preview to close" gone_like "$preview"

# "Mjesta" and its lists run on the frame's own thread: the settlements ("Naselja") and the
# municipalities ("Općine"), each with its form of a new one (Insert). The list's first row,
# chosen, shows in the frame where the donor register behind it has none.
first_row=(20 105 150 20)
# The list at the menu's item given (1 "Naselja", 2 "Općine"), the popup menu shown first.
open_places_list() {
    local downs=()
    for _ in $(seq "$1"); do downs+=(Down); done
    click_in_frame 641 37
    frame_shows 650 50 70 45 has "$text"
    keys "${downs[@]}" Return
    frame_shows "${first_row[@]}" has "$highlight"
}
# The close box of a window's frame (openbox's, at the title bar's right end), clicked.
click_close_box() {
    local X Y WIDTH HEIGHT id=$1 left right top bottom
    geometry_of "$id"
    extents_of "$id"
    # By way of the title's middle: a pointer already on the close box would not move, and
    # a move that waits to see the pointer move would wait in vain.
    xdotool mousemove $((X + WIDTH / 2)) $((Y - top / 2)) \
        mousemove --sync $((X + WIDTH - 9)) $((Y - top / 2)) click 1
}
# The list's form of a new one (Insert), a name typed into its second field (the first holds
# the new one's number).
form=Unos
new_one_typed() {
    keys Insert
    wait_until "the form of a new one" shown_like "$form"
    wait_until "the keyboard on the form" focused_like "$form"
    keys Tab
    typed Novo
}
# Esc on a form with typed text asks; "Da" closes it.
escape_form() {
    keys Escape
    wait_until "the question of Esc" shown Odustajanje
    keys alt+d
    wait_until "the form to close" gone_like "$form"
}
# A name typed into a list's new one, then the frame's close box: the form asks first; "Ne"
# keeps it with the keyboard, Esc asks again and "Da" closes it.
close_box_over_form() { # SCREENSHOT
    new_one_typed
    grab "$1"
    click_close_box "$(window_like "$frame")"
    wait_until "the question of the frame's close box" shown Odustajanje
    grab "$1-close-asks"
    keys alt+n
    wait_until "the question to go" gone Odustajanje
    wait_until "the form kept with the keyboard" focused_like "$form"
    escape_form
}
open_places_list 1
close_box_over_form settlement-form
# Esc closes the settlements; the municipalities' form holds its name first.
keys Escape
frame_shows "${first_row[@]}" lacks "$highlight"
open_places_list 2
close_box_over_form municipality-form
# Enter from the municipality's name to "Spremi": its focus frame shows.
save_button=(318 104 100 28)
new_one_typed
window_shows "$form" "${save_button[@]}" lacks "$focus_frame"
keys Return
window_shows "$form" "${save_button[@]}" has "$focus_frame"
grab save-focus
escape_form
# Nothing typed: the frame's close box closes the list, every window and the program.
click_close_box "$(window_like "$frame")"
wait_until "the program to end" gone_like "$frame"
echo "$name: passed"
