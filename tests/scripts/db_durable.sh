#!/usr/bin/env bash
# The private server keeps what a commit was told saved through a power cut: it flushes its
# log at every commit (innodb_flush_log_at_trx_commit=1), unless started for the test suite
# with VOMAR_DB_DURABLE=0; a "start" of a running server that is not durable makes it so, and
# a start for the suite never makes a running server less durable. A durable server also writes
# its binary log outside its data folder and flushes it at every commit (sync_binlog=1), with an
# expiry of days; the suite's keeps none. Runs a server of its own.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
dir=$(mktemp -d)
export VOMAR_DB_DIR=$dir VOMAR_DB_BUFFER_POOL=128
unset VOMAR_DB_PORT VOMAR_DB_DURABLE
stop() { "$root/scripts/db" stop >/dev/null 2>&1 || true; rm -rf "$dir"; }
trap stop EXIT

# The flush at commit, whether the binary log is written, its flush and its expiry in days.
flush() {
    "$root/scripts/db" sql -N -e 'SELECT @@GLOBAL.innodb_flush_log_at_trx_commit, @@log_bin,
        @@GLOBAL.sync_binlog, @@binlog_expire_logs_seconds DIV 86400' | tr '\t' ' '
}
check() {
    local got
    got=$(flush)
    [ "$got" = "$2" ] || { echo "FAILED: $1: flush, log_bin, sync_binlog, expiry are $got, not $2"; exit 1; }
    echo "$1: $got"
}

"$root/scripts/db" start >/dev/null
check "a server started as scripts/run starts it" "1 1 1 8"
log_base=$("$root/scripts/db" sql -N -e 'SELECT @@log_bin_basename')
[ "$log_base" = "$dir/binlog/vomar-bin" ] ||
    { echo "FAILED: the binary log is $log_base, not in $dir/binlog"; exit 1; }
[ "$(stat -c %a "$dir/binlog")" = 700 ] || { echo "FAILED: $dir/binlog is readable by others"; exit 1; }
# A change told saved is in the binary log.
"$root/scripts/db" sql -e 'CREATE DATABASE drill_durable; CREATE TABLE drill_durable.t (n INT);
    INSERT INTO drill_durable.t VALUES (4711)'
mariadb-binlog --no-defaults --base64-output=decode-rows -v "$dir"/binlog/vomar-bin.0* |
    grep -c '4711' >/dev/null || { echo "FAILED: the saved row is not in the binary log"; exit 1; }
echo "the saved row is in the binary log"
# An account with rights by database only, as an office gives the program's, adds a trigger
# (the history's, through "Konv.") although the binary log is written.
"$root/scripts/db" sql -e "CREATE USER drill_konv@localhost IDENTIFIED BY 'drill-konv-1';
    GRANT ALL ON \`drill_durable\`.* TO drill_konv@localhost"
MYSQL_PWD=drill-konv-1 mariadb --no-defaults --socket="$dir/mysqld.sock" --user=drill_konv \
    -e 'CREATE TRIGGER drill_durable.t_ai AFTER INSERT ON drill_durable.t FOR EACH ROW SET @n = NEW.n' ||
    { echo "FAILED: an account with rights by database cannot add a trigger"; exit 1; }
echo "an account with rights by database adds a trigger"
"$root/scripts/db" stop
VOMAR_DB_BINLOG_DAYS=3 "$root/scripts/db" start >/dev/null
check "started with the log kept three days" "1 1 1 3"
"$root/scripts/db" stop
VOMAR_DB_DURABLE=0 "$root/scripts/db" start >/dev/null
check "a server started for the test suite" "2 0 0 0"
VOMAR_DB_DURABLE=0 "$root/scripts/db" start >/dev/null
check "started again for the suite" "2 0 0 0"
"$root/scripts/db" start >/dev/null 2>"$dir/warning"
check "started again as scripts/run starts it" "1 0 0 0"
grep -q "keeps no binary log" "$dir/warning" ||
    { echo "FAILED: no word that the running server keeps no binary log"; exit 1; }
"$root/scripts/db" stop
"$root/scripts/db" start >/dev/null
"$root/scripts/db" sql -e 'SET GLOBAL sync_binlog=0'
VOMAR_DB_DURABLE=0 "$root/scripts/db" start >/dev/null
check "a durable server started for the suite" "1 1 0 8"
"$root/scripts/db" start >/dev/null
check "and again as scripts/run starts it" "1 1 1 8"
