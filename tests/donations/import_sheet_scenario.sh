#!/usr/bin/env bash
# Plays files/import_sheet.scn against vomar with spreadsheets that openpyxl writes first (a
# list of donations, an empty workbook and a broken one), their folder put in place of
# @SHEETS@ in the scenario. Afterwards every file the program made in its working folder (the
# staging file, the lists' layouts, the menu ...) is readable by its owner only.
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
source "$here/../support/kept_scenario.sh"
source "$here/../support/office_stand_in.sh"
office_stand_in "$work"
play_and_keep "$runner" --program vomar --backend "$backend" "$work/import_sheet.scn"
office_stand_in_inherited_none
scripts/db drop "$database" >/dev/null
source "$here/../support/private_files.sh"
private_files "$kept" -- PODCSV.db QXISPIS.db meni.inc --scenario setup_vm.inc
