#!/usr/bin/env bash
# desktop_windows.sh SCREEN_PROBE SHOT_FOLDER
#
# The donor register under a window manager (openbox on an X server of its own), driven with
# the mouse and keys as a person drives it: a form opened from a list stays above the frame
# when the frame (its area or its title bar) is clicked and takes the next keys, as the data
# view does over the report menu when the menu's title bar is clicked; Esc cancels a form and
# closes a list;
# text typed into a form and not yet left makes its close box and the frame's close box ask
# first, in Croatian ("Da"/"Ne"), and "Ne" keeps the form, in front and with the keyboard;
# the donor form shows each donor's status chosen (a blank one as active); a click on the
# expander of a section of the report menu unfolds it; the data view, unfolded with "...",
# lies within the screen.
# Needs the private server's environment (.local/db/env.sh).
set -euo pipefail
probe=${1:?screen_probe}
shots=${2:?folder for screenshots}
name=desktop-windows
# shellcheck source=tests/desktop/desktop_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

start_display
start_window_manager
# Five donors, one of each status and one with none.
"$root/scripts/db" create "$database" "$root/sql/OsnovnaBaza.sql" >/dev/null
"$root/scripts/db" sql "$database" <<'SQL'
INSERT INTO davatelji (id, prezime, ime, spol, krvnagrupa, aktivan) VALUES
    (1, 'Anić', 'Ana', 'Z', 'A+', 'A'), (2, 'Babić', 'Ivan', 'M', '0+', 'P'),
    (3, 'Cvitan', 'Iva', 'Z', 'B+', 'O'), (4, 'Dodig', 'Luka', 'M', 'A-', 'U'),
    (5, 'Erceg', 'Petra', 'Z', 'AB-', '');
SQL
start_program

frame=VUZ\ Solvara
form=Promjena
question=Odustajanje
highlight=308cc6    # the chosen row of a list
active_title=2f89c2 # the title bar of the active window inside the frame

# The window manager's stacking order, bottom first, as decimal window numbers.
stacking() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*#//; s/,/ /g'); do
        printf '%d\n' "$id"
    done
}
# The window manager keeps the first window above the second.
above() {
    local upper=$1 lower=$2 seen_lower=0 id
    for id in $(stacking); do
        [ "$id" = "$lower" ] && seen_lower=1
        [ "$id" = "$upper" ] && [ "$seen_lower" = 1 ] && return 0
    done
    return 1
}
form_in_front() {
    above "$(window_like "$form")" "$(window_like "$frame")" && focused_like "$form"
}
close_box() { python3 "$here/close_window.py" "$1"; }
# A click on the middle of a window's title bar, which the window manager draws above the
# window's own area.
click_title() {
    local X Y WIDTH HEIGHT id=$1 left right top bottom
    geometry_of "$id"
    read -r left right top bottom <<<"$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/^.*= *//; s/,//g')"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y - top / 2)) click 1
}
open_form() {
    click_in_frame 198 "$row3" 2
    wait_until "the form of the row" shown_like "$form"
    wait_until "the form in front with the keyboard" form_in_front
}

login=Ulaz\ u\ program
wait_until "the login window" shown "$login"
give_keyboard "$login"
click_in "$login" 272 118 # into the user name
typed a
keys Tab
typed a
xdotool key --delay 0 Return Return
wait_until "the login to close" gone "$login"
wait_until "the frame" shown_like "$frame"

# The donor cards open after every login, a window inside the frame that has the keyboard.
frame_shows 300 60 20 18 has "$active_title"

# The form of each donor (a double click on the row) shows the status radio of the donor
# chosen, and no other: the dot of a chosen radio in the middle of its circle. The radios
# "A - Aktivan", "P - Pasivan", "O - Ostalo" and "U - Umrli" stand one under the other.
radio_dot=4b4b4b
status_radio_shows() { # RADIO (0..3) has|lacks
    local X Y WIDTH HEIGHT
    geometry_of "$(window_like "$form")"
    screen_shows $((X + 736)) $((Y + 200 + 28 * $1)) 5 5 "$2" "$radio_dot"
}
gone_like_or_asks() { gone_like "$form" || shown "$question"; }
shown_status=(0 1 2 3 0) # A, P, O, U and the blank status shown as "A - Aktivan"
for donor in 1 2 3 4 5; do
    click_in_frame 90 $((142 + 17 * (donor - 1))) 2
    wait_until "the form of donor $donor" shown_like "$form"
    chosen=${shown_status[donor - 1]}
    status_radio_shows "$chosen" has
    for radio in 0 1 2 3; do
        [ "$radio" = "$chosen" ] || status_radio_shows "$radio" lacks
    done
    [ "$donor" != 5 ] || grab donor-blank-status
    wait_until "the keyboard on the form of donor $donor" focused_like "$form"
    keys Escape
    # The blank status is filled in as "A" when the form opens: a change, which Esc asks about.
    wait_until "the form of donor $donor to close or ask" gone_like_or_asks
    if shown "$question"; then
        keys alt+d
    fi
    wait_until "the form of donor $donor to close" gone_like "$form"
done

# Esc closes the cards as their close box would.
wait_until "the keyboard back on the frame" focused_like "$frame"
keys Escape
frame_shows 300 60 20 18 lacks "$active_title"

# The award categories (toolbar "Kateg."), then the form of the third row.
click_in_frame 775 37
frame_shows 13 137 760 10 has "$highlight"
row3=177
open_form
grab form

# A click on the frame's empty area: the form stays above it and takes the next key, Esc,
# which cancels it (nothing was changed: nothing is asked).
click_in_frame 1000 500
wait_until "the form still in front with the keyboard" form_in_front
grab frame-clicked
# The same with a click on the frame's title bar: the window manager makes the frame active,
# and the form comes back to the front with the keyboard.
click_title "$(window_like "$frame")"
wait_until "the form back in front with the keyboard after the title bar" form_in_front
grab frame-title-clicked
keys Escape
wait_until "the form to close on Esc" gone_like "$form"

# Text typed and not yet left, then the form's close box: the question comes, in Croatian;
# "Ne" (Alt+N) keeps the form in front with the keyboard, and the text is still a change:
# the close box asks again, and "Da" (Alt+D: the Croatian button only) closes the form.
open_form
typed 7
close_box "$(window_like "$form")"
wait_until "the question of the close box" shown "$question"
grab question
keys alt+n
wait_until "the question to go" gone "$question"
wait_until "the form in front with the keyboard after Ne" form_in_front
close_box "$(window_like "$form")"
wait_until "the question again" shown "$question"
keys alt+d
wait_until "the form to close on Da" gone_like "$form"

# The frame's close box while a form holds typed text: the question, not the end of the
# program; after "Ne" the form is in front with the keyboard, Esc asks once more.
open_form
typed 7
close_box "$(window_like "$frame")"
wait_until "the question of the frame's close box" shown "$question"
keys alt+n
wait_until "the question to go" gone "$question"
wait_until "the form in front with the keyboard after the frame's close" form_in_front
grab frame-close-refused
keys Escape
wait_until "the question of Esc" shown "$question"
keys alt+d
wait_until "the form to close" gone_like "$form"

# The list has the keyboard again: Esc closes it.
frame_shows 13 120 770 180 has "$highlight"
keys Escape
frame_shows 13 120 770 180 lacks "$highlight"
grab list-closed

# The report menu (toolbar "Ispis"): its tree starts with its five sections collapsed, each
# with an expander box, rows of 16 pixels from y=36. A click on the first section's expander
# unfolds it: its entries appear under it, where the tree was empty, and the second row is an
# entry, with no expander. Then its first list: the data view opens folded; "..." unfolds it
# within the screen (1280x1024), its frame too, with room (8 pixels at least) to the screen's
# bottom edge.
menu=Meni\ izvještaja
view=Naziv\ Raporta:
menu_shows() {
    local X Y WIDTH HEIGHT
    geometry_of "$(window_of "$menu")"
    screen_shows $((X + $1)) $((Y + $2)) "$3" "$4" "$5" "$6"
}
text=000000
click_in_frame 730 37
wait_until "the report menu" shown "$menu"
wait_until "the keyboard on the report menu" focused "$menu"
menu_shows 10 47 9 9 has "$text"      # the expander of "Priznanja", the second section
menu_shows 44 122 100 30 lacks "$text" # rows 7 and 8: empty
click_in "$menu" 14 36                 # the expander of the first section, "Davatelji"
menu_shows 44 122 100 30 has "$text"
menu_shows 10 47 9 9 lacks "$text"
grab report-menu-unfolded
keys Down
click_from_corner "$menu" 316 34 # "Start ispisa"
wait_until "the data view" shown_like "$view"
unfolded_within_screen() {
    local X Y WIDTH HEIGHT extents left right top bottom id
    id=$(window_like "$view")
    [ -n "$id" ] || return 1
    geometry_of "$id"
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/^.*= *//; s/,//g')
    read -r left right top bottom <<<"$extents"
    [ "$HEIGHT" -gt 400 ] && [ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] &&
        [ $((X + WIDTH + right)) -le 1280 ] && [ $((Y + HEIGHT + bottom)) -le $((1024 - 8)) ]
}
unfold_view() { # "..." at the right end of the row of letters
    local X Y WIDTH HEIGHT
    geometry_of "$(window_like "$view")"
    xdotool mousemove --sync $((X + WIDTH - 19)) $((Y + HEIGHT - 46)) click 1
}
# A click on the report menu's title bar while the data view waits over it: the data view
# comes back to the front with the keyboard.
view_in_front() {
    above "$(window_like "$view")" "$(window_of "$menu")" && focused_like "$view"
}
wait_until "the data view in front with the keyboard" view_in_front
click_title "$(window_of "$menu")"
wait_until "the data view back in front with the keyboard after the menu's title bar" \
    view_in_front
grab menu-title-clicked
unfold_view
wait_until "the data view unfolded within the screen" unfolded_within_screen
grab data-view-unfolded
keys Escape
wait_until "the data view to close on Esc" gone_like "$view"
echo "$name: passed"
