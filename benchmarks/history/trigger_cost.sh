#!/usr/bin/env bash
# trigger_cost.sh [ROWS]: where the history's triggers spend their time. On a database of its
# own on the private server (source .local/db/env.sh; dropped afterwards) with ROWS donors
# (default 20000), one UPDATE of every donor's count (one statement, one transaction, the
# triggers firing once a row) and one INSERT of a donation for each, timed with:
#
#   none        no triggers
#   history     the history's triggers as the program makes them (copied from DATABASE, default
#               vomar_benchmark_import, where bench_import --history made them)
#   no-keys     the same, writing into a copy of the history's table without its two keys
#               besides the primary one
#   no-insert   the same, building both rows' JSON and comparing them, without writing them
#   no-binlog   the history's triggers with the session's binary log off
#   whole       the triggers of the history's earlier form: a donor's change and a donation
#               added each keep both whole rows as JSON objects (JSON_OBJECT of every column),
#               a change compared by the two objects, measured against the entries of changed
#               columns (and of an addition's key) that the program's triggers keep
#   versioned   no triggers: the two tables system-versioned instead (MariaDB keeps each row's
#               earlier versions in the table itself; no user, station or reason with them)
#   compressed  the history's triggers with the binary log's events compressed
#               (log_bin_compress, set for the variant and set back after it)
#
# Each variant runs REPEAT times (default 3), the variants in turn; prints each one's median.
set -euo pipefail
rows=${1:-20000}
repeat=${REPEAT:-3}
source_db=${DATABASE:-vomar_benchmark_import}
probe=vomar_history_probe
sql() { mariadb --no-defaults --socket="$VOMAR_DB_SOCKET" --user="$(id -un)" -N "$@"; }
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
finish() {
    sql -e "DROP DATABASE IF EXISTS $probe; DELETE FROM vomar_povijest.povijest WHERE baza = '$probe'" || true
    [ -z "${compress_before:-}" ] || sql -e "SET GLOBAL log_bin_compress = $compress_before" || true
}
trap finish EXIT

[ "$(sql -e "SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '$source_db'")" != 0 ] ||
    { echo "no triggers in $source_db: run bench_import --history first" >&2; exit 1; }
sql -e "DROP DATABASE IF EXISTS $probe; CREATE DATABASE $probe CHARACTER SET cp1250 COLLATE cp1250_croatian_ci"
sed 's/^\xEF\xBB\xBF//' "$root/sql/OsnovnaBaza.sql" | sql "$probe"
sql "$probe" -e "INSERT INTO davatelji (id, prezime, ime, spol, krvnagrupa, mjesto, adresa, brojdavanja)
    SELECT seq, CONCAT('Prezime', seq), CONCAT('Ime', seq), 'M', 'A+', 'Zagreb', 'Ilica 1', 0
    FROM seq_1_to_$rows;
    CREATE TABLE povijest_bez_kljuceva LIKE vomar_povijest.povijest;
    ALTER TABLE povijest_bez_kljuceva DROP KEY KRED, DROP KEY KVRIJEME"

# The triggers of the tables davatelji and evidencija of the source, rewritten by $1 (a sed
# expression), made in the probe.
make_triggers() {
    sql "$probe" -e "SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '$probe'" |
        while read -r name; do sql "$probe" -e "DROP TRIGGER \`$name\`"; done
    [ -n "$1" ] || return 0
    sql -e "SELECT CONCAT('CREATE TRIGGER \`', TRIGGER_NAME, '\` ', ACTION_TIMING, ' ',
        EVENT_MANIPULATION, ' ON \`', EVENT_OBJECT_TABLE, '\` FOR EACH ROW ',
        REPLACE(ACTION_STATEMENT, '\n', ' '), ' //') FROM information_schema.TRIGGERS
        WHERE TRIGGER_SCHEMA = '$source_db' AND EVENT_OBJECT_TABLE IN ('davatelji', 'evidencija')" -r |
        sed -e "$1" | { echo 'DELIMITER //'; cat; } | sql "$probe"
}

# The triggers of the "whole" variant in place of the program's ones of davatelji (change)
# and evidencija (addition): both whole rows kept.
whole_images_triggers() {
    local table action event columns old new insert body
    for table in davatelji evidencija; do
        action=$([ "$table" = davatelji ] && echo u || echo i)
        event=$([ "$action" = u ] && echo UPDATE || echo INSERT)
        columns=$(sql -e "SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA =
            '$probe' AND TABLE_NAME = '$table' ORDER BY COLUMN_KEY = 'PRI' DESC, ORDINAL_POSITION")
        old="JSON_OBJECT($(for c in $columns; do printf "'%s', OLD.\`%s\`, " "$c" "$c"; done | sed 's/, $//'))"
        new="JSON_OBJECT($(for c in $columns; do printf "'%s', NEW.\`%s\`, " "$c" "$c"; done | sed 's/, $//'))"
        insert=$(sql -r -e "SELECT ACTION_STATEMENT FROM information_schema.TRIGGERS WHERE
            TRIGGER_SCHEMA = '$probe' AND TRIGGER_NAME = '${table}_povijest_$action'" |
            grep -o "INSERT INTO .*COALESCE(@vomar_razlog, ''), ")
        if [ "$action" = u ]; then
            body="BEGIN DECLARE prije, poslije LONGTEXT; SET prije = $old; SET poslije = $new;
                IF CAST(prije AS BINARY) <> CAST(poslije AS BINARY) THEN ${insert}prije, poslije);
                END IF; END"
        else
            body="${insert}NULL, $new)"
        fi
        sql "$probe" -e "DROP TRIGGER ${table}_povijest_$action"
        printf 'DELIMITER //\nCREATE TRIGGER %s_povijest_%s AFTER %s ON %s FOR EACH ROW %s //\n' \
            "$table" "$action" "$event" "$table" "$body" | sql "$probe"
    done
}

now() { date +%s.%N; }
# Seconds of the statement $2 with the session's setting $1 (or none).
timed() {
    local begun
    begun=$(now)
    sql "$probe" -e "$1 $2" >/dev/null
    awk -v a="$begun" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'
}

declare -A rewrite=(
    [none]=""
    [history]="s/x\$^//"
    [no-keys]="s/\`vomar_povijest\`\.\`povijest\`/\`$probe\`.\`povijest_bez_kljuceva\`/"
    [no-insert]="s/INSERT INTO \`vomar_povijest\`\.\`povijest\` ([^)]*) VALUES ([^;]*)/DO 0/"
    [no-binlog]="s/x\$^//"
    [whole]="s/x\$^//"
    [versioned]=""
    [compressed]="s/x\$^//"
)
declare -A session=([no-binlog]="SET SESSION sql_log_bin = 0;")
out=$(mktemp)
compress_before=$(sql -e "SELECT @@GLOBAL.log_bin_compress")
for ((r = 1; r <= repeat; r++)); do
    for variant in none history no-keys no-insert no-binlog whole versioned compressed; do
        make_triggers "${rewrite[$variant]}"
        [ "$variant" = whole ] && whole_images_triggers
        [ "$variant" = versioned ] &&
            sql "$probe" -e "ALTER TABLE davatelji ADD SYSTEM VERSIONING; ALTER TABLE evidencija ADD SYSTEM VERSIONING"
        sql "$probe" -e "DELETE FROM evidencija; UPDATE davatelji SET brojdavanja = 0"
        [ "$variant" = compressed ] && sql -e "SET GLOBAL log_bin_compress = ON"
        update=$(timed "${session[$variant]:-}" "UPDATE davatelji SET brojdavanja = brojdavanja + 1")
        insert=$(timed "${session[$variant]:-}" "INSERT INTO evidencija (id, id_davatelja,
            datum, id_akcije, pristupodbijen, brdavanja) SELECT seq, seq, 81517, 1, 'NE', 1
            FROM seq_1_to_$rows")
        sql -e "SET GLOBAL log_bin_compress = $compress_before"
        [ "$variant" = versioned ] && sql "$probe" -e "ALTER TABLE davatelji DROP SYSTEM VERSIONING;
            ALTER TABLE evidencija DROP SYSTEM VERSIONING"
        triggers=$(sql -e "SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '$probe'")
        history=$(sql -e "SELECT COUNT(*) FROM vomar_povijest.povijest WHERE baza = '$probe'")
        echo "$variant $update $insert ($triggers triggers, $history history rows so far)" |
            tee -a "$out" >&2
    done
done
echo "variant     UPDATE of $rows donors   INSERT of $rows donations (medians of $repeat, seconds)"
for variant in none history no-keys no-insert no-binlog whole versioned compressed; do
    u=$(awk -v v="$variant" '$1 == v { print $2 }' "$out" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
    i=$(awk -v v="$variant" '$1 == v { print $3 }' "$out" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
    printf '%-11s %10s %28s\n' "$variant" "$u" "$i"
done
rm -f "$out"
