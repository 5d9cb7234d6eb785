#!/usr/bin/env bash
# The private server keeps what a commit was told saved through a power cut: it flushes its
# log at every commit (innodb_flush_log_at_trx_commit=1), unless started for the test suite
# with VOMAR_DB_DURABLE=0; a "start" of a running server that is not durable makes it so, and
# a start for the suite never makes a running server less durable. Runs a server of its own.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
dir=$(mktemp -d)
export VOMAR_DB_DIR=$dir VOMAR_DB_BUFFER_POOL=128
unset VOMAR_DB_PORT VOMAR_DB_DURABLE
stop() { "$root/scripts/db" stop >/dev/null 2>&1 || true; rm -rf "$dir"; }
trap stop EXIT

flush() { "$root/scripts/db" sql -N -e 'SELECT @@GLOBAL.innodb_flush_log_at_trx_commit'; }
check() {
    local got
    got=$(flush)
    [ "$got" = "$2" ] || { echo "FAILED: $1: innodb_flush_log_at_trx_commit is $got, not $2"; exit 1; }
    echo "$1: $got"
}

"$root/scripts/db" start >/dev/null
check "a server started as scripts/run starts it" 1
"$root/scripts/db" stop
VOMAR_DB_DURABLE=0 "$root/scripts/db" start >/dev/null
check "a server started for the test suite" 2
VOMAR_DB_DURABLE=0 "$root/scripts/db" start >/dev/null
check "started again for the suite" 2
"$root/scripts/db" start >/dev/null
check "started again as scripts/run starts it" 1
VOMAR_DB_DURABLE=0 "$root/scripts/db" start >/dev/null
check "started once more for the suite" 1
