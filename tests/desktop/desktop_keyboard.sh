#!/usr/bin/env bash
# desktop_keyboard.sh SCREEN_PROBE SHOT_FOLDER
#
# A clerk's day at the desktop without the mouse, under a window manager (openbox on an X
# server of its own), with real keys:
# - the login, then the donor cards closed by Esc;
# - the frame's menu gives the keys back: in the donor register Alt+D opens "Dnevni rad", Esc
#   and Esc leave the menu, and Down moves the list to its second row, which Delete deletes;
#   Alt+P is the list's own "&Pregled" (not the frame's "&Pregled i obrada podataka"), which
#   Enter presses; its form, as the frame, shows the program's icon;
# - a new donor on the donor register's form (Insert): "Kontrola" tells what is missing, and
#   each message leaves the focus on the field it names, so that the next keys fill it: the
#   blood group by its first character ("0" chooses "0+"), the sex by Space;
# - the drive from "Dnevni rad" (Alt+D, A), its list on today's drive, which Enter opens; three
#   donations, each found by the donor's name (8 keys and the name), and a refusal with its
#   reason; the drive's list printed into a PDF file ("Ispis evidencije", Alt+I), the keys of
#   the day counted; there Alt+D opens no menu of the frame, and one Esc closes the window;
# - the import (Alt+D, U): Ctrl+Tab to the tab "Excel datoteke", Tab into its file field, and
#   its reading button, which tells that the file is not there; before that its
#   "Isprazni podatke" (Alt+Z) asks first, and Esc or Enter keeps the staged rows ("NE"); then a
#   list of the day on the tab "CSV Datoteke" read, controlled and posted into the register;
# - the report menu (Alt+D, I): Right unfolds "Davatelji" at once, the blood group list is
#   started (donors with a donation: those of the day), and the data view prints it by its
#   printer choice into a PDF file.
# Needs the private server's environment (.local/db/env.sh).
set -euo pipefail
probe=${1:?screen_probe}
shots=${2:?folder for screenshots}
name=desktop-keyboard
# shellcheck source=tests/desktop/desktop_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

start_display
start_window_manager
"$root/scripts/db" create "$database" "$root/sql/OsnovnaBaza.sql" >/dev/null
"$root/scripts/db" sql "$database" <<'SQL'
INSERT INTO davatelji (id, prezime, ime, spol, krvnagrupa, aktivan, datumr) VALUES
    (6, 'Abram', 'Ante', 'M', 'A+', 'A', 70000), (7, 'Acić', 'Iva', 'Z', 'B+', 'A', 70000),
    (1, 'Anić', 'Ana', 'Z', 'A+', 'A', 70000), (2, 'Babić', 'Ivan', 'M', '0+', 'A', 70000),
    (3, 'Cvitan', 'Iva', 'Z', 'B+', 'A', 70000), (4, 'Dodig', 'Luka', 'M', 'A-', 'A', 70000);
INSERT INTO naselja (sifranaselja, nazivnaselja, ptt) VALUES (1, 'Zabok', '49210');
INSERT INTO davatelji (id, prezime, ime, oib, spol, krvnagrupa, aktivan, datumr, mjesto,
    id_prebivalista) VALUES (5, 'Horvat', 'Marko', 12345678903, 'M', '0+', 'A', 70000, 'Zabok', 1);
INSERT INTO davalista (id, naziv) VALUES (1, 'Dom zdravlja Zabok');
INSERT INTO akcije (id, opis, datum, dodatuma, id_davalista, opis_davalista) VALUES
    (1, 'Akcija Zabok', 82400, 82400, 1, 'Dom zdravlja Zabok');
SQL
start_program

frame=VUZ\ Solvara
login=Ulaz\ u\ program
form=Unos
drive=Evidencija\ davanja

active_title=2f89c2 # the title bar of the active window inside the frame

sql() { "$root/scripts/db" sql "$database" -N -e "$1"; }
# A window inside the frame (a list) is open, or none is.
inner_window() { frame_shows 300 60 20 18 "$1" "$active_title"; }
# A window without a caption of its own (the donor choice: the window manager shows the
# program's name) has the keyboard; its id in $untitled.
untitled=
untitled_focused() {
    untitled=$(xdotool getwindowfocus 2>/dev/null) || return 1
    local title
    title=$(xdotool getwindowname "$untitled" 2>/dev/null) || return 1
    [ -z "$title" ] || [ "$title" = vomar ]
}
untitled_gone() { ! xwininfo -id "$untitled" 2>/dev/null | grep -c IsViewable >/dev/null; }
# A message box without a caption of its own has the keyboard: it stands over its window
# (transient for it) and bears that window's name, never the program's; its id in $untitled.
box_focused() {
    untitled=$(xdotool getwindowfocus 2>/dev/null) || return 1
    local owner title
    owner=$(xprop -id "$untitled" WM_TRANSIENT_FOR 2>/dev/null | grep -o '0x[0-9a-f]*') || return 1
    title=$(xdotool getwindowname "$untitled" 2>/dev/null) || return 1
    [ -n "$title" ] && [ "$title" != vomar ] &&
        [ "$title" = "$(xdotool getwindowname "$((owner))" 2>/dev/null)" ]
}
# A message box over a window inside the frame has the keyboard: the one window of the X
# server that bears that inner window's name; its id in $untitled.
box_title=
named_box_focused() {
    untitled=$(xdotool getwindowfocus 2>/dev/null) || return 1
    [ "$(xdotool getwindowname "$untitled" 2>/dev/null)" = "$box_title" ]
}
# The message box over the inner window TITLE shown, then answered by Enter; it goes.
answer_box() { # TITLE WHAT [SCREENSHOT]
    box_title=$1
    wait_until "$2" named_box_focused
    [ -z "${3:-}" ] || grab "$3"
    keys Return
    wait_until "the message of $2 to go" untitled_gone
}
# The message box shown, then answered by Enter; it goes.
answer_message() { # WHAT [SCREENSHOT]
    wait_until "$1" box_focused
    [ -z "${2:-}" ] || grab "$2"
    keys Return
    wait_until "the message of $1 to go" untitled_gone
}
# The database answers the query with the text given.
holds() { [ "$(sql "$1")" = "$2" ]; }
focused_on() { wait_until "the keyboard on \"$1\"" focused_like "$1"; }

# The login by keys: the user name, Tab, the password, Enter (to "Ulaz") and Enter.
wait_until "the login window" shown "$login"
give_keyboard "$login"
typed a
keys Tab
typed a
keys Return Return
wait_until "the login to close" gone "$login"
wait_until "the frame" shown_like "$frame"
wait_until "the keyboard on the frame" focused_like "$frame"
inner_window has # the donor cards, which open after every login
keys Escape
inner_window lacks

# The donor register (Alt+D, D), its first row chosen (Abram). The frame's menu by Alt+D, then
# Esc out of the menu and Esc out of the menu bar: the keys are the list's again, so Down
# chooses the second row (Acić), and Delete deletes it once "U redu" is pressed.
keys alt+d d
inner_window has
keys alt+d
grab frame-menu
keys Escape Escape Down Delete
focused_on "Potvrda brisanja"
keys shift+Tab space
wait_until "the second row deleted, the first kept" \
    holds "SELECT GROUP_CONCAT(id ORDER BY id) FROM davatelji WHERE id > 5" 6
focused_on "$frame"
# Alt+P is the list's own: the focus on "&Pregled", which Enter presses; its form shows the
# first row.
keys alt+p
grab own-accelerator
keys Return
wait_until "the view form of the list's \"Pregled\"" shown Pregled
focused_on Pregled
# The program's icon, not the toolkit's, on the form as on the frame (the task list's).
has_program_icon() { xprop -id "$(window_like "$1")" _NET_WM_ICON 2>/dev/null | grep -c 'Icon (' >/dev/null; }
wait_until "the program's icon on the frame" has_program_icon "$frame"
wait_until "the program's icon on the form" has_program_icon Pregled
keys Escape
wait_until "the view form to close" gone Pregled
focused_on "$frame"

# A new donor: the donor register's form (Insert), the names typed.
keys Insert
wait_until "the donor form" shown_like "$form"
focused_on "$form"
keys Tab Tab Tab # from the number past "Mb" and "OIB" to the surname
typed Erceg
keys Tab
typed Petra
# "Kontrola": the date of birth is only noted, the blood group is missing; the focus is on
# the blood group once the messages are answered, where "0" chooses "0+".
keys alt+k
answer_message "the note on the date of birth"
answer_message "the message on the blood group" donor-check-message
focused_on "$form"
typed 0
# Again: the sex is missing, and the focus goes to it: Space chooses "M".
keys alt+k
answer_message "the note on the date of birth again"
answer_message "the message on the sex"
focused_on "$form"
keys space
keys alt+k
answer_message "the last note on the date of birth"
focused_on "$form"
grab donor-checked
keys alt+s
wait_until "the donor form to close" gone_like "$form"
wait_until "the new donor saved with the blood group and the sex typed" \
    holds "SELECT CONCAT(prezime, ' ', ime, ' ', krvnagrupa, ' ', spol) FROM davatelji WHERE prezime = 'Erceg'" \
    "Erceg Petra 0+ M"
keys Escape # the donor register
inner_window lacks

# The drive day, its keys counted: the drive (Alt+D, A), whose list opens on today's drive
# (here the last one, none being later), which Enter opens.
day_start=$pressed
keys alt+d a
inner_window has
keys Return
wait_until "the drive's processing window" shown "$drive"
focused_on "$drive"
opening_keys=$((pressed - day_start))

# One donation: "Unos" (Alt+U), Shift+Tab twice to the donor search, the name, Enter to the
# search button and Enter on it; in the donor choice Enter to "Odabir" and Enter; then the
# confirmation (Alt+P), unless the donor is refused: then Tab to "Pristup odbijen", Left to
# "DA", Tab to the reason, the reason, Alt+P.
donation() { # NAME [REASON]
    keys alt+u
    wait_until "the donation form" shown "$form"
    focused_on "$form"
    keys shift+Tab shift+Tab
    typed "$1"
    keys Return Return
    wait_until "the donor choice for $1" untitled_focused
    keys Return Return
    wait_until "the donor choice to close" untitled_gone
    focused_on "$form"
    if [ $# -gt 1 ]; then
        keys Tab Left Tab
        typed "$2"
        grab refusal
    fi
    keys alt+p
    wait_until "the donation of $1 saved" gone "$form"
    focused_on "$drive"
}
donation Anić
donation Babić
donation Cvitan
donation Dodig "Nizak hemoglobin"
wait_until "three donations and a refusal saved" holds \
    "SELECT GROUP_CONCAT(id_davatelja, pristupodbijen, TRIM(razlog) ORDER BY id_davatelja) FROM evidencija WHERE id_akcije = 1" \
    "1NE,2NE,3NE,4DANizak hemoglobin"
grab drive-day
# The drive's list printed: "Ispis evidencije" (Alt+I) shows it in the data view; there Tab
# from "Ispis" past "PDF", "Excel", "Word" to "Odabir printera", Enter; in the printer dialog
# Alt+D to the file's name, the name, Enter; back to "PDF" (Shift+Tab three times) and Enter:
# the list goes into the file.
view=Naziv\ Raporta:
print_to_pdf() { # FILE
    keys Tab Tab Tab Tab Return
    wait_until "the printer dialog" shown_like Odaberi
    focused_on Odaberi
    grab "printer-dialog-$(basename "$1" .pdf)"
    keys alt+d ctrl+a
    typed "$1"
    keys Return
    wait_until "the printer dialog to close" gone_like Odaberi
    focused_on "$view"
    keys shift+Tab shift+Tab shift+Tab Return
}
pdf_has() { [ -s "$1" ] && pdftotext "$1" - 2>/dev/null | grep -c "$2" >/dev/null; }
drive_pdf=$tmp/akcija.pdf
keys alt+i
wait_until "the data view of the drive's list" shown_like "$view"
focused_on "$view"
print_to_pdf "$drive_pdf"
wait_until "the drive's list printed into $drive_pdf" pdf_has "$drive_pdf" "Cvitan"
echo "$name: the drive day took $((pressed - day_start)) keys: $opening_keys to open today's drive"
grab drive-printed
keys Escape
wait_until "the data view to close" gone_like "$view"
focused_on "$drive"
# Alt+D in the processing window, a window of its own over the frame, opens no menu of the
# frame (what it opened would stand under the window): K after it goes to the window's own
# "Prezime:" locator, and one Esc closes the window. The list of drives, closed by Esc, was
# the frame's last window: nothing opened there.
keys alt+d
grab no-frame-menu-from-drive
keys k
focused_on "$drive"
keys Escape
wait_until "the processing window to close" gone "$drive"
wait_until "the keyboard back on the frame" focused_like "$frame"
keys Escape # the list of drives
inner_window lacks

# The import (Alt+D, U): Ctrl+Tab chooses the tab "Excel datoteke" and gives its tab bar the
# focus; Tab goes on into its file field; a file name, then Tab past "..." to "Od Reda:",
# "Do Reda:", "Sheet Number:" and the reading button, Enter: the file is not there.
keys alt+d u
inner_window has
# "Isprazni podatke" (Alt+Z) asks first; Esc answers "NE" and nothing follows, as Enter
# does. Asked again, "DA" (Shift+Tab, Space) empties the staged rows: "Izbrisano".
keys alt+z
focused_on Upit
grab import-empty-question
keys Escape
wait_until "the question to go" gone Upit
focused_on "$frame"
keys alt+z
focused_on Upit
keys Return
wait_until "the question to go" gone Upit
focused_on "$frame"
keys alt+z
focused_on Upit
keys shift+Tab space
answer_box "Import podataka" "the import's message that the staged rows are emptied"
focused_on "$frame"
keys ctrl+Tab
grab import-excel-tab
keys Tab
typed nema.xlsx
keys Tab Tab Tab Tab Tab Return
answer_box "Import podataka" "the import's message about the missing file" import-no-file
# The day's list of another site read and posted: Ctrl+Tab twice more round to the tab
# "CSV Datoteke", Tab into its file field, the file's name, Tab past "..." to
# "2. Pročitaj CSV datoteku", Enter; Tab past "Upis u učenje spola" and "Isprazni podatke" to
# "3. Kontrola", Enter; the control found nothing wrong, so Tab past "3.a." reaches
# "4. Upis u evidenciju", Enter: the donation is in the register.
csv=$tmp/dan.csv
printf '%s\r\n' '05.08.2026,Dom zdravlja Zabok,12345678903,"Horvat, Marko",Ulica 1,,Zabok,,,23.08.1992,5,0+' >"$csv"
keys ctrl+Tab ctrl+Tab Tab
typed "$csv"
keys Tab Tab Return
focused_on "Zapis u CSV" # the message on the lines read
grab import-read
keys Return
wait_until "the message on the lines read to go" gone "Zapis u CSV"
keys Tab Tab Tab Return
answer_box "Import podataka" "the import's control" import-control
keys Tab Tab
grab import-post
keys Return
answer_box "Import podataka" "the import's posting" import-posted
wait_until "the imported donation in the register" holds \
    "SELECT CONCAT(id_davatelja, ' ', id_akcije, ' ', pristupodbijen) FROM evidencija WHERE id_davatelja = 5" \
    "5 1 NE"
keys Escape
inner_window lacks

# The report menu (Alt+D, I): the first row is highlighted, Right unfolds "Davatelji", Down
# seven times to "Davatelji po krvnoj grupi", Shift+Tab round to "Start ispisa", Enter.
menu=Meni\ izvještaja
keys alt+d i
wait_until "the report menu" shown "$menu"
focused_on "$menu"
keys Right Down Down Down Down Down Down Down
grab menu-by-keys
keys shift+Tab Return
wait_until "the data view" shown_like "$view"
focused_on "$view"
# In the data view: Tab from "Ispis" past "PDF", "Excel", "Word" to "Odabir printera", Enter;
# in the printer dialog Alt+D to the file's name, the name, Enter; back to "PDF" (Shift+Tab
# three times) and Enter: the list goes into the file.
pdf=$tmp/lista.pdf
print_to_pdf "$pdf"
has_pdf() {
    [ -s "$pdf" ] && pdftotext "$pdf" - 2>/dev/null | grep -c "krvnoj grupi" >/dev/null &&
        pdftotext "$pdf" - 2>/dev/null | grep -c "Babić Ivan" >/dev/null
}
wait_until "the list printed into $pdf" has_pdf
grab printed
echo "$name: passed"
