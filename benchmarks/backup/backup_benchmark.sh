#!/usr/bin/env bash
# backup_benchmark.sh [DONORS]: the backup and the restore of a register of DONORS donors (default
# 100000) with five donations each, against a plain copy of the server's data folder, on a
# durable server of its own (a temporary VOMAR_DB_DIR, removed afterwards). Prints, in seconds:
#
#   copy      cp -a of the stopped server's data folder (the files a backup copies)
#   backup    scripts/backup of the running server (copy, preparation and check), idle
#   busy      scripts/backup while SAVERS clients save one donation after another (default 8,
#             each an autocommitted INSERT of the client), with their saves per second before
#             and during it
#   restore   scripts/restore to the last save after the server was killed and lost its data:
#             the copy back and the replay of the binary log of the saves since the backup
#
# Nothing of it is a test: the figures go to docs/performance.md ("Backups and restores").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
donors=${1:-100000}
savers=${SAVERS:-8}
saves_each=${SAVES_EACH:-400}
dir=$(mktemp -d)
export VOMAR_DB_DIR=$dir/db VOMAR_BACKUP_DIR=$dir/backups VOMAR_DB_DURABLE=1
export VOMAR_DB_BUFFER_POOL=${VOMAR_DB_BUFFER_POOL:-1024}
unset VOMAR_DB_PORT VOMAR_DB_BINLOG_DIR VOMAR_DB_PASSWORD VOMAR_BACKUP_SOCKET VOMAR_BACKUP_DEFAULTS
stop() { "$root/scripts/db" stop >/dev/null 2>&1 || true; rm -rf "$dir"; }
trap stop EXIT
db() { "$root/scripts/db" "$@"; }
now() { date +%s.%N; }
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
"$root/scripts/backup" 2>/dev/null
backup=$(since "$start")

# SAVERS clients, each saving SAVES_EACH donations, one autocommitted INSERT after another, in
# round $1 (0, 1, 2: new numbers each); answers their saves per second.
save_round() {
    local s pids=() begun next_id=$((donations + 1 + $1 * savers * saves_each))
    begun=$(now)
    for ((s = 0; s < savers; s++)); do
        (
            for ((i = 0; i < saves_each; i++)); do
                echo "INSERT INTO evidencija (id, id_davatelja, datum, id_akcije, pristupodbijen, brdavanja) VALUES ($((next_id + s * saves_each + i)), $((s * saves_each + i + 1)), $((82000 + $1)), $((9 + $1)), 'NE', 6);"
            done | db sql bench
        ) &
        pids+=($!)
    done
    wait "${pids[@]}"
    awk -v n=$((savers * saves_each)) -v a="$begun" -v b="$(now)" 'BEGIN { printf "%.0f", n / (b - a) }'
}
quiet_rate=$(save_round 0)
# The same saves again, with a backup begun as they begin; the rate is of the saves.
(
    begun=$(now)
    "$root/scripts/backup" 2>/dev/null
    since "$begun" >"$dir/busy"
) &
backup_pid=$!
busy_rate=$(save_round 1)
wait "$backup_pid"
busy=$(cat "$dir/busy")

# A day's saves after the last backup, then the server killed and its data lost.
day_rate=$(save_round 2)
kill -9 "$(cat "$VOMAR_DB_DIR/mysqld.pid")"
while kill -0 "$(cat "$VOMAR_DB_DIR/mysqld.pid")" 2>/dev/null; do sleep 0.1; done
rm -rf "$VOMAR_DB_DIR/data"
start=$(now)
"$root/scripts/restore" 2>/dev/null
restore=$(since "$start")
db start >/dev/null
rows=$(db sql -N bench -e 'SELECT COUNT(*) FROM evidencija')
expected=$((donations + 3 * savers * saves_each))
echo "donors $donors, donations $donations, data folder $size"
echo "copy ${copy} s; backup ${backup} s idle, ${busy} s with $savers savers"
echo "saves/s: ${quiet_rate} before, ${busy_rate} during the backup, ${day_rate} after"
echo "restore to the last save: ${restore} s (the saves since the backup replayed); rows $rows of $expected"
[ "$rows" = "$expected" ]
