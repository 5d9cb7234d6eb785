#!/usr/bin/env bash
# "scripts/db start" on a server that runs already (as scripts/run does before every program
# start) leaves the data source and the environment file as they are: tests and programs read
# them meanwhile, and one caught half written connected to no server at all.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
dir=${VOMAR_DB_DIR:-$root/.local/db}
"$root/scripts/db" status >/dev/null || { echo "no private server running"; exit 1; }

identity() { stat -c '%i %Y %s' "$dir/odbc.ini" "$dir/env.sh"; }
before=$(identity)
"$root/scripts/db" start >/dev/null
after=$(identity)
if [ "$before" != "$after" ]; then
    echo "scripts/db start wrote its files again:"
    echo "before: $before"
    echo "after:  $after"
    exit 1
fi
grep -q '^SOCKET' "$dir/odbc.ini"
echo "the data source and the environment file were left as they were"
