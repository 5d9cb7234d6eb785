#!/usr/bin/env bash
# restore_drill.sh PROGRAM [ARGUMENTS]: runs the restore drill PROGRAM on a durable server of its own (with
# its binary log) and a backup folder of its own, never on the suite's shared server, and
# removes both afterwards.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program=${1:?the drill program}
shift
dir=$(mktemp -d)
export VOMAR_DB_DIR=$dir/db VOMAR_BACKUP_DIR=$dir/backups VOMAR_DB_DURABLE=1
export VOMAR_DB_BUFFER_POOL=${VOMAR_DB_BUFFER_POOL:-256}
unset VOMAR_DB_PORT VOMAR_DB_BINLOG_DIR VOMAR_DB_PASSWORD VOMAR_BACKUP_SOCKET VOMAR_BACKUP_DEFAULTS
stop() { "$root/scripts/db" stop >/dev/null 2>&1 || true; rm -rf "$dir"; }
trap stop EXIT
"$root/scripts/db" start >/dev/null
# shellcheck disable=SC1091
source "$VOMAR_DB_DIR/env.sh"
"$program" "$@"
