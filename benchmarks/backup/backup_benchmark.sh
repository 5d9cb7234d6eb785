#!/usr/bin/env bash
# backup_benchmark.sh [DONORS]: the backup and the restore of a register of DONORS donors (default
# 100000) with five donations each, against a plain copy of the server's data folder, on a
# durable server of its own (a temporary VOMAR_DB_DIR, removed afterwards). Prints, in seconds:
#
#   copy      cp -a of the stopped server's data folder (the files a backup copies)
#   backup    scripts/backup of the running server (copy, preparation and check), idle
#   busy      scripts/backup while SAVERS clients save one donation after another (default 8,
#             each an autocommitted INSERT of the client) for as long as it takes, with their
#             saves per second over QUIET_SECONDS (default 20) before it, over the whole backup,
#             and over QUIET_SECONDS after it; with THROTTLES (e.g. "0 20") one busy backup
#             for each, its copy limited to so many chunks a second (0: none)
#   restore   scripts/restore to the last save after the server was killed and lost its data:
#             the copy back and the replay of the binary log of the saves since the backup
#
# Nothing of it is a test: the figures go to docs/performance.md ("Backups and restores").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
donors=${1:-100000}
savers=${SAVERS:-8}
quiet_seconds=${QUIET_SECONDS:-20}
throttles=${THROTTLES:-0}
dir=$(mktemp -d)
export VOMAR_DB_DIR=$dir/db VOMAR_BACKUP_DIR=$dir/backups VOMAR_DB_DURABLE=1
export VOMAR_DB_BUFFER_POOL=${VOMAR_DB_BUFFER_POOL:-1024}
unset VOMAR_DB_PORT VOMAR_DB_BINLOG_DIR VOMAR_DB_PASSWORD VOMAR_BACKUP_SOCKET VOMAR_BACKUP_DEFAULTS
stop() { "$root/scripts/db" stop >/dev/null 2>&1 || true; rm -rf "$dir"; }
trap stop EXIT
db() { "$root/scripts/db" "$@"; }
now() { date +%s.%N; }
# The phases scripts/backup and scripts/restore report (copy, preparation, check), each line
# with the time it was said, on standard error.
phases() { while IFS= read -r line; do echo "$(date +%T) $line"; done >&2; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

db start >/dev/null
db create bench "$root/sql/OsnovnaBaza.sql"
donations=$((donors * 5))
echo "loading $donors donors and $donations donations" >&2
db sql bench <<SQL
SET SESSION sql_log_bin = 0;
INSERT INTO davatelji (id, oib, prezime, ime, datumr, spol, krvnagrupa, adresa, mjesto, mobitel,
    aktivan, brojdavanja) SELECT seq, 10000000000 + seq, CONCAT('Prezime', seq % 997),
    CONCAT('Ime', seq % 101), 59000 + seq % 16000, IF(seq % 2 = 0, 'M', 'Z'),
    ELT(seq % 8 + 1, 'A+', 'B+', 'AB+', '0+', 'A-', 'B-', 'AB-', '0-'), CONCAT('Ulica ', seq % 300),
    CONCAT('Naselje ', seq % 2000 + 1), CONCAT('09', 1000000 + seq), 'A', 5 FROM seq_1_to_$donors;
INSERT INTO evidencija (id, id_davatelja, prezime, ime, mjesto, adresa, datum, id_davalista,
    nazivdavalista, id_akcije, pristupodbijen, krvnagrupa, spol, brdavanja)
    SELECT seq, (seq - 1) % $donors + 1, 'Prezime', 'Ime', 'Naselje', 'Ulica',
    81000 + (seq - 1) DIV $donors, 1, 'Davaliste', (seq - 1) DIV $donors + 1, 'NE', 'A+', 'Z',
    (seq - 1) DIV $donors + 1 FROM seq_1_to_$donations;
SQL
size=$(du -sh "$VOMAR_DB_DIR/data" | cut -f1)

db stop
start=$(now)
cp -a "$VOMAR_DB_DIR/data" "$dir/plain-copy"
copy=$(since "$start")
rm -rf "$dir/plain-copy"
db start >/dev/null

start=$(now)
"$root/scripts/backup" 2> >(phases)
backup=$(since "$start")

# SAVERS clients saving donations in round $1 (0, 1, ...: numbers, a day and a drive of their
# own), each one autocommitted INSERT after another on a client session of its own, until the
# file stop-$1 appears (or the client has named every donor of its share once).
start_savers() {
    local round=$1 s share=$((donors / savers))
    saver_pids=()
    for ((s = 0; s < savers; s++)); do
        (
            first=$(round_first "$round")
            first=$((first + s * 1000000))
            for ((i = 0; i < share; i++)); do
                [ -e "$dir/stop-$round" ] && break
                echo "INSERT INTO evidencija (id, id_davatelja, datum, id_akcije, pristupodbijen, brdavanja) VALUES ($((first + i)), $((s * share + i + 1)), $((82000 + round)), $((9 + round)), 'NE', 6);"
            done | db sql bench
        ) &
        saver_pids+=($!)
    done
}
round_first() { echo $((donations + 1 + $1 * savers * 1000000)); }
# The saves of round $1 committed so far.
saved_in_round() {
    db sql -N bench -e "SELECT COUNT(*) FROM evidencija WHERE id BETWEEN $(round_first "$1") AND \
$(($(round_first "$1") + savers * 1000000 - 1))"
}
# The saves per second of round $1 since $2 (a moment of now), counted at once.
rate_since() {
    local at count
    at=$(now)
    count=$(saved_in_round "$1")
    awk -v n="$count" -v a="$2" -v b="$at" 'BEGIN { printf "%.0f", n / (b - a) }'
}
stop_savers() {
    touch "$dir/stop-$1"
    wait "${saver_pids[@]}"
}

# The savers alone for QUIET_SECONDS; then again with a backup begun as they begin, their rate
# counted when the backup is done (so over the whole backup: its copy, preparation and check).
begun=$(now)
start_savers 0
sleep "$quiet_seconds"
quiet_rate=$(rate_since 0 "$begun")
stop_savers 0
# Each of THROTTLES in turn (default 0: none): a busy backup whose copy mariadb-backup limits
# to that many chunks a second (its --throttle, from the option file of VOMAR_BACKUP_DEFAULTS,
# as an office's backup user may have it), in a round of savers of its own.
round=0
busy_lines=()
for throttle in $throttles; do
    round=$((round + 1))
    options=()
    if [ "$throttle" != 0 ]; then
        printf '[client]\nsocket=%s\nuser=%s\n[mariadb-backup]\nthrottle=%s\n' \
            "$VOMAR_DB_DIR/mysqld.sock" "$(id -un)" "$throttle" >"$dir/throttled.cnf"
        chmod 600 "$dir/throttled.cnf"
        options=(env VOMAR_BACKUP_DEFAULTS="$dir/throttled.cnf")
    fi
    begun=$(now)
    start_savers "$round"
    "${options[@]}" "$root/scripts/backup" 2> >(phases)
    busy_rate=$(rate_since "$round" "$begun")
    busy=$(since "$begun")
    stop_savers "$round"
    busy_lines+=("throttle $throttle: backup ${busy} s with $savers savers, ${busy_rate} saves/s during it")
done
# A day's saves after the last backup (QUIET_SECONDS of them), then the server killed and its
# data lost.
round=$((round + 1))
begun=$(now)
start_savers "$round"
sleep "$quiet_seconds"
day_rate=$(rate_since "$round" "$begun")
stop_savers "$round"
expected=$(db sql -N bench -e 'SELECT CONCAT(COUNT(*), " ", SUM(id)) FROM evidencija')
kill -9 "$(cat "$VOMAR_DB_DIR/mysqld.pid")"
while kill -0 "$(cat "$VOMAR_DB_DIR/mysqld.pid")" 2>/dev/null; do sleep 0.1; done
rm -rf "$VOMAR_DB_DIR/data"
start=$(now)
"$root/scripts/restore" 2> >(phases)
restore=$(since "$start")
db start >/dev/null
rows=$(db sql -N bench -e 'SELECT CONCAT(COUNT(*), " ", SUM(id)) FROM evidencija')
echo "donors $donors, donations $donations, data folder $size"
echo "copy ${copy} s; backup ${backup} s idle"
printf '%s\n' "${busy_lines[@]}"
echo "saves/s: ${quiet_rate} before (${quiet_seconds} s), ${day_rate} after"
echo "restore to the last save: ${restore} s (the saves since the backup replayed)"
echo "rows and the sum of their numbers: $rows after the restore, $expected before the loss"
[ "$rows" = "$expected" ]
