#!/usr/bin/env bash
# Plays files/import_sheet.scn against vomar with spreadsheets that openpyxl writes first (a
# list of donations, an empty workbook and a broken one), their folder put in place of
# @SHEETS@ in the scenario.
#
#   import_sheet_scenario.sh SCENARIO_RUNNER SOURCE_FOLDER_OF_THIS_TEST [headless|qt]
set -euo pipefail
runner=$1
here=$(cd "$2" && pwd)
backend=${3:-headless}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work

mkdir "$work/sheets"
/usr/bin/python3 "$here/files/write_import_sheets.py" "$work/sheets"
sed "s#@SHEETS@#$work/sheets#g" "$here/files/import_sheet.scn" > "$work/import_sheet.scn"
"$runner" --program vomar --backend "$backend" "$work/import_sheet.scn"
