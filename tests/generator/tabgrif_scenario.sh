#!/usr/bin/env bash
# Plays files/tabgrif.scn against tabgrif and checks what the scenario cannot see: that the
# dump ran with its password on no command line, the command file kept for the developer,
# the generated sources, the exported workbook read back with openpyxl, and that every file it
# made (the dump among them) is readable by its owner only.
#
#   tabgrif_scenario.sh SCENARIO_RUNNER SOURCE_FOLDER_OF_THIS_TEST [headless|qt]
set -euo pipefail
runner=$1
here=$(cd "$2" && pwd)
backend=${3:-headless}
work=$(mktemp -d)
export TMPDIR=$work

sed "s#@DUMP_TOOL@#$here/files/dump_tool#" "$here/files/tabgrif.scn" > "$work/tabgrif.scn"
source "$here/../support/kept_scenario.sh"
source "$here/../support/office_stand_in.sh"
office_stand_in "$work"
play_and_keep "$runner" --program tabgrif --backend "$backend" "$work/tabgrif.scn"
office_stand_in_inherited_none

fail() {
    echo "FAILED: $* (kept $work)"
    exit 1
}

# The dump: no password on any command line while it ran.
grep -qx 'password on a command line: no' "$kept/dump-password-check.txt" \
    || fail "$(cat "$kept/dump-password-check.txt" 2>/dev/null || echo 'the dump tool did not run')"
grep -c '^CREATE TABLE' "$kept/radnidir/vomar.sql" | grep -cx 20 >/dev/null || fail "the dump lacks tables"

# The command file: for the developer's eyes only, without the password.
[ "$(stat -c %a "$kept/qxbat.bat")" = 600 ] || fail "qxbat.bat is not private"
if grep -qF -- "$VOMAR_DB_PASSWORD" "$kept/qxbat.bat"; then fail "qxbat.bat holds the password"; fi
grep -q -- '--no-data' "$kept/qxbat.bat" || fail "qxbat.bat lacks the command"

# The generated sources: two lines a table in one, every table declared in the other.
[ "$(grep -c "^  OF '" "$kept/PopisDatoteka.inc")" = 20 ] || fail "PopisDatoteka.inc"
grep -q "^    QXFile  &= ZUPANIJE\$" <(tr -d '\r' < "$kept/PopisDatoteka.inc") || fail "PopisDatoteka"
[ "$(grep -c "FILE,DRIVER('ODBC')" "$kept/DeclarDat.inc")" = 20 ] || fail "DeclarDat.inc"
grep -q "^id  long \$" <(tr -d '\r' < "$kept/DeclarDat.inc") || fail "DeclarDat.inc columns"

# The workbook of the export, kept in the working folder: the counties in the query's order.
/usr/bin/python3 - "$kept/radnidir/zupanije.xlsx" <<'PY'
import sys
from openpyxl import load_workbook
sheet = load_workbook(sys.argv[1]).active
rows = [[str(c.value) for c in row] for row in sheet.iter_rows() if any(c.value is not None for c in row)]
expected = [["21", "Grad Zagreb"], ["2", "Krapinsko-zagorska"], ["1", "Zagrebačka"]]
assert rows == expected, rows
print("workbook ok:", rows)
PY

source "$here/../support/private_files.sh"
# The office program's folder, where the export made one (the workbook is saved in radnidir).
shopt -s nullglob
office_folders=("$work"/vomar-office-*)
shopt -u nullglob
private_files "$kept" "${office_folders[@]}" -- radnidir/vomar.sql PopisDatoteka.inc --scenario setup_app.inc

scripts/db drop "$database" >/dev/null
rm -rf "$work"
echo "tabgrif scenario ok"
