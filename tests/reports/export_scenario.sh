#!/usr/bin/env bash
# Plays files/data_view_export.scn against vomar with no office program on the search path
# (only the database client the runner needs), then reads the exported workbook back with
# openpyxl: the key in A1, the layout's column titles in row 6, the rows from row 7 (each
# column of its layout's type, without the list's padding).
#
#   export_scenario.sh SCENARIO_RUNNER SOURCE_FOLDER_OF_THIS_TEST [headless|qt]
set -euo pipefail
runner=$1
here=$(cd "$2" && pwd)
backend=${3:-headless}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work

mkdir "$work/bin"
ln -s "$(command -v mariadb)" "$work/bin/mariadb"
scenario=$work/data_view_export.scn
cp "$here/files/data_view_export.scn" "$scenario"
output=$(PATH=$work/bin "$runner" --program vomar --backend "$backend" --keep "$scenario") || {
    echo "$output"
    exit 1
}
echo "$output"
kept=$(sed -n 's/^kept \(.*\) and the database \(.*\)$/\1/p' <<<"$output")
database=$(sed -n 's/^kept \(.*\) and the database \(.*\)$/\2/p' <<<"$output")
[ -n "$kept" ] || { echo "no kept folder"; exit 1; }
fail() {
    echo "FAILED: $* (kept $work)"
    trap - EXIT
    exit 1
}

/usr/bin/python3 - "$kept/Solvara_ZUPANIJE.xlsx" <<'PY' || fail "the exported workbook"
import sys
from openpyxl import load_workbook
sheet = load_workbook(sys.argv[1]).active
cells = [[sheet.cell(row, column).value for column in range(1, 4)] for row in (1, 6, 7, 8, 9)]
# The running number and the code name rows: texts, as the layout's columns say; no padding.
expected = [["Solvara_ZUPANIJE", None, None], ["Rb.", "Šifra", "Županija"],
            ["1", "2", "Krapinsko-zagorska"], ["2", "10", "Virovitičko-podravska"],
            ["3", "1", "Zagrebačka"]]
assert cells == expected, cells
print("workbook ok:", cells)
PY
[ -s "$kept/Solvara_ZUPANIJE.docx" ] || fail "no document"
[ ! -e "$kept/tmp.xls" ] || fail "tmp.xls"

scripts/db drop "$database" >/dev/null
echo "data view export scenario ok"
