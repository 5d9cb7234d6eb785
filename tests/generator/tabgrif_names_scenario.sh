#!/usr/bin/env bash
# Plays files/tabgrif_croatian_names.scn against tabgrif and checks what the scenario cannot
# see: the dump really wrote the table's statement in UTF-8 after its cp1250 head, and the
# generated sources (written in cp1250) name the table and its column as they were given.
#
#   tabgrif_names_scenario.sh SCENARIO_RUNNER SOURCE_FOLDER_OF_THIS_TEST [headless|qt]
set -euo pipefail
runner=$1
here=$(cd "$2" && pwd)
backend=${3:-headless}
work=$(mktemp -d)
export TMPDIR=$work

sed "s#@DUMP_TOOL@#$here/files/dump_tool#" "$here/files/tabgrif_croatian_names.scn" \
    > "$work/tabgrif_croatian_names.scn"
source "$here/../support/kept_scenario.sh"
play_and_keep "$runner" --program tabgrif --backend "$backend" "$work/tabgrif_croatian_names.scn"

fail() {
    echo "FAILED: $* (kept $work)"
    exit 1
}

dump=$kept/radnidir/vomar.sql
grep -q '^/\*!40101 SET NAMES cp1250 \*/;' "$dump" || fail "the dump's head is not cp1250"
grep -q '^/\*!40101 SET character_set_client = utf8' "$dump" || fail "no UTF-8 statement"
grep -q '^CREATE TABLE `mjesečno` ($' "$dump" || fail "the table's name is not UTF-8 in the dump"

in_utf8() { iconv -f CP1250 -t UTF-8 "$kept/$1" | tr -d '\r'; }
in_utf8 PopisDatoteka.inc | grep -cx "  OF 'MJESEČNO'" >/dev/null || fail "PopisDatoteka.inc"
in_utf8 DeclarDat.inc | grep -c "^mjesečno .*NAME('mjesečno'),PRE(mjesečno)," >/dev/null \
    || fail "DeclarDat.inc: the table"
in_utf8 DeclarDat.inc | grep -cx "šifra  long " >/dev/null || fail "DeclarDat.inc: the column"

scripts/db drop "$database" >/dev/null
rm -rf "$work"
echo "tabgrif names scenario ok"
