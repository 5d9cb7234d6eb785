#!/usr/bin/env bash
# scripts/backup and scripts/restore on a durable server of their own: a good backup is a
# dated folder readable by its owner only, recorded as the last good one, and only the last
# VOMAR_BACKUP_KEEP are kept; a backup that fails (the server gone, a user without the rights,
# an option file others can read, a full disk) leaves no folder of its own, says why, and
# records the failure beside the last good backup. The restore refuses to touch a running
# server or a data folder it was not told to replace, brings the backup forward to the last
# save or to a moment, and --backup-only restores the backup as it was made.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
dir=$(mktemp -d)
export VOMAR_DB_DIR=$dir/db VOMAR_BACKUP_DIR=$dir/backups VOMAR_DB_DURABLE=1 VOMAR_DB_BUFFER_POOL=128
unset VOMAR_DB_PORT VOMAR_DB_BINLOG_DIR VOMAR_DB_PASSWORD VOMAR_BACKUP_SOCKET VOMAR_BACKUP_DEFAULTS
unset VOMAR_BACKUP_KEEP
small_disk=$dir/small
stop() {
    mountpoint -q "$small_disk" 2>/dev/null && umount "$small_disk"
    "$root/scripts/db" stop >/dev/null 2>&1 || true
    rm -rf "$dir"
}
trap stop EXIT

fail() { echo "FAILED: $*"; exit 1; }
db() { "$root/scripts/db" "$@"; }
count() { db sql -N -e 'SELECT COUNT(*) FROM drill.t'; }
status() { sed -n "s/^$1=//p" "$VOMAR_BACKUP_DIR/last-backup"; }
backups() { find "$VOMAR_BACKUP_DIR" -mindepth 1 -maxdepth 1 -type d | sort; }

db start >/dev/null
db sql -e 'CREATE DATABASE drill; USE drill; CREATE TABLE t (n INT PRIMARY KEY) ENGINE=InnoDB;
    INSERT INTO t SELECT seq FROM seq_1_to_100'

# A good backup.
"$root/scripts/backup" 2>"$dir/out" || { cat "$dir/out"; fail "the backup failed"; }
first=$(status good_folder)
[ "$(status attempt_result)" = good ] || fail "the status does not say good"
[ -f "$first/vomar-backup.info" ] || fail "no description in $first"
[ "$(stat -c %a "$first")" = 700 ] || fail "$first is readable by others"
[ "$(stat -c %a "$VOMAR_BACKUP_DIR")" = 700 ] || fail "the backup folder is readable by others"
grep -q "done in [0-9]* s: $first" "$dir/out" || fail "the backup does not say where and how long"
grep -q '^binlog=vomar-bin\.' "$first/vomar-backup.info" || fail "no position in the binary log"
echo "a good backup: $first"

# Failures: nothing of theirs is left, the last good one stays recorded.
expect_failure() {
    local reason=$1 words=$2
    shift 2
    if "$@" 2>"$dir/out"; then fail "a backup that should fail ($reason) succeeded"; fi
    [ "$(backups)" = "$first" ] || { backups; fail "$reason: the failed backup left a folder"; }
    [ -z "$(find "$VOMAR_BACKUP_DIR" -maxdepth 1 -name '.incomplete-*')" ] || fail "$reason: left its work"
    [ "$(status attempt_result)" = failed ] || fail "$reason: the status does not say failed"
    [ "$(status attempt_reason)" = "$reason" ] ||
        fail "$reason: the status gives the reason $(status attempt_reason)"
    [ "$(status good_folder)" = "$first" ] || fail "$reason: the last good backup was forgotten"
    grep -q "$words" "$dir/out" || { cat "$dir/out"; fail "$reason: not said ($words)"; }
    echo "refused ($reason): $(grep FAILED "$dir/out")"
}
expect_failure server-gone "does not answer" env VOMAR_BACKUP_SOCKET="$dir/no.sock" "$root/scripts/backup"
db sql -e "CREATE USER clerk@localhost IDENTIFIED BY 'Tajna-lozinka-1'"
printf '[client]\nuser=clerk\npassword=Tajna-lozinka-1\nsocket=%s\n' "$VOMAR_DB_DIR/mysqld.sock" \
    >"$dir/clerk.cnf"
chmod 600 "$dir/clerk.cnf"
expect_failure no-rights "refused the rights" env VOMAR_BACKUP_DEFAULTS="$dir/clerk.cnf" "$root/scripts/backup"
! grep -q 'Tajna-lozinka-1' "$dir/out" "$VOMAR_BACKUP_DIR/last-backup" || fail "the password was shown"
chmod 644 "$dir/clerk.cnf"
if VOMAR_BACKUP_DEFAULTS="$dir/clerk.cnf" "$root/scripts/backup" 2>"$dir/out"; then
    fail "an option file that others can read was used"
fi
grep -q "readable by its owner" "$dir/out" || fail "the option file's rights are not named"
echo "an option file that others can read is refused"

# A full disk: the backup folder on a small disk of its own (skipped where nothing can be mounted).
mkdir -p "$small_disk"
if mount -t tmpfs -o size=8m,mode=0700 tmpfs "$small_disk" 2>/dev/null; then
    if VOMAR_BACKUP_DIR=$small_disk "$root/scripts/backup" 2>"$dir/out"; then
        fail "a backup onto a full disk succeeded"
    fi
    [ -z "$(find "$small_disk" -mindepth 1 -maxdepth 1 -name 'vomar-*' -o -mindepth 1 -maxdepth 1 -name '.incomplete-*')" ] ||
        fail "the full disk keeps what the backup wrote"
    [ "$(sed -n 's/^attempt_reason=//p' "$small_disk/last-backup")" = disk-full ] ||
        fail "the full disk is not the reason: $(cat "$small_disk/last-backup")"
    grep -q "is full" "$dir/out" || fail "the full disk is not said"
    echo "refused (disk-full)"
    umount "$small_disk"
else
    echo "skipped: no small disk can be mounted here"
fi

# Only the last two are kept.
db sql drill -e 'INSERT INTO t SELECT 100 + seq FROM seq_1_to_100'
VOMAR_BACKUP_KEEP=2 "$root/scripts/backup" 2>/dev/null
second=$(status good_folder)
VOMAR_BACKUP_KEEP=2 "$root/scripts/backup" 2>/dev/null
third=$(status good_folder)
[ "$(backups)" = "$(printf '%s\n%s' "$second" "$third")" ] || { backups; fail "not the last two kept"; }
echo "the last two of three kept"

# The restore refuses a running server and a data folder it was not told to replace.
db sql drill -e 'INSERT INTO t SELECT 200 + seq FROM seq_1_to_50'
if "$root/scripts/restore" 2>"$dir/out"; then fail "a restore over a running server"; fi
grep -q "a server runs on" "$dir/out" || fail "the running server is not named"
[ "$(count)" = 250 ] || fail "the running server's data changed"
db stop
if "$root/scripts/restore" "$second" 2>"$dir/out"; then fail "a restore over a data folder"; fi
grep -q "give --replace" "$dir/out" || fail "the data folder is not named"
echo "refused: a running server, a data folder not to be replaced"

# To the last save, from the older backup, replacing the data folder.
"$root/scripts/restore" --replace "$second" 2>"$dir/out" || { cat "$dir/out"; fail "the restore failed"; }
db start >/dev/null
[ "$(count)" = 250 ] || fail "restored to the last save: $(count) rows, not 250"
echo "restored to the last save: 250 rows"

# To a moment: the saves before it and none after; the log after it is moved aside, and an
# earlier backup is then brought no further than it was made.
db sql drill -e 'INSERT INTO t SELECT 300 + seq FROM seq_1_to_30'
# The moment is the next whole second of the server's clock, reached before the next saves.
moment=$(db sql -N -e "SELECT DATE_FORMAT(NOW() + INTERVAL 1 SECOND, '%Y-%m-%d %H:%i:%s')")
db sql -e "DO SLEEP(GREATEST(0, TIMESTAMPDIFF(MICROSECOND, NOW(6), '$moment') / 1000000))"
db sql drill -e 'INSERT INTO t SELECT 400 + seq FROM seq_1_to_40'
[ "$(count)" = 320 ] || fail "before the restore to a moment: $(count) rows, not 320"
db stop
"$root/scripts/restore" --replace --until "$moment" "$second" 2>"$dir/out" ||
    { cat "$dir/out"; fail "the restore to $moment failed"; }
db start >/dev/null
[ "$(count)" = 280 ] || fail "restored to $moment: $(count) rows, not 280"
[ "$(db sql -N -e 'SELECT MAX(n) FROM drill.t')" = 330 ] || fail "restored to $moment: a row after it"
ls -d "$VOMAR_DB_DIR"/binlog.before-restore-* >/dev/null || fail "the log after the moment was not moved aside"
echo "restored to $moment: 280 rows, the log after it moved aside"
db stop
if "$root/scripts/restore" --replace "$second" 2>"$dir/out"; then
    fail "a backup was brought forward in a log begun after it"
fi
grep -q "restore with --backup-only" "$dir/out" || { cat "$dir/out"; fail "the new log is not named"; }
echo "a backup older than the new log is brought no further"
"$root/scripts/restore" --replace --backup-only "$third" 2>"$dir/out" || { cat "$dir/out"; fail "the restore failed"; }
db start >/dev/null
[ "$(count)" = 200 ] || fail "restored as the backup was made: $(count) rows, not 200"
echo "restored as the backup was made: 200 rows"
db stop

if "$root/scripts/restore" --until "14.12.2026 10:30" --replace 2>"$dir/out"; then
    fail "a moment of another form was taken"
fi
grep -q "is not YYYY-MM-DD HH:MM:SS" "$dir/out" || fail "the moment's form is not said"
echo "a moment of another form is refused"
