#!/usr/bin/env bash
# scripts/run and the program on a machine without a desktop: each says in plain words that
# it needs a desktop session and how to run without one (Qt's VNC platform), ends with the
# status of "no desktop" instead of the toolkit's abort, and leaves the database server as it
# was before: a server it started is stopped again, one that ran already keeps running.
#
#   run_without_desktop.sh PROGRAM   (the built vomar)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program=${1:?the built program}
no_desktop=3
# The suite runs the program headless and names its own server's port: neither holds here.
unset VOMAR_UI_BACKEND
tmp=$(mktemp -d)
own_db=$tmp/db
finish() {
    VOMAR_DB_DIR=$own_db "$root/scripts/db" stop >/dev/null 2>&1 || true
    rm -rf "$tmp"
}
trap finish EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

# A display number that no X server answers on.
unused_display() {
    local n
    for n in $(seq 90 199); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo ":$n"; return; }
    done
    fail "no unused display number"
}
bad_display=$(unused_display)

# expect CASE STATUS OUTPUT WORDS...: the run ended with the status and said each of the words.
expect() {
    local case=$1 status=$2 output=$3
    shift 3
    [ "$status" = "$no_desktop" ] || { cat "$output" >&2; fail "$case: status $status, not $no_desktop"; }
    local word
    for word in "$@"; do
        grep -qF -- "$word" "$output" || { cat "$output" >&2; fail "$case: does not say \"$word\""; }
    done
    echo "$case: status $status, said it needs a desktop session"
}

# run_script CASE DB_DIR DISPLAY: scripts/run without a build, on the database server of DB_DIR.
run_script() {
    local status=0 display=(-u DISPLAY)
    [ -z "$3" ] || display=(DISPLAY="$3")
    local port=()
    [ "$2" != "$own_db" ] || port=(-u VOMAR_DB_PORT)
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${port[@]}" "${display[@]}" \
        VOMAR_DB_DIR="$2" VOMAR_DB_BUFFER_POOL=64 VOMAR_RUN_NO_BUILD=1 \
        VOMAR_RUN_DATABASE=vomar_run_without_desktop VOMAR_RUN_FOLDER="$tmp/work" \
        VOMAR_RUN_PROGRAM="$program" "$root/scripts/run" >"$tmp/$1.out" 2>&1 || status=$?
    echo "$status"
}

# The program itself with no display set, and with a display nobody answers on.
status=0
(cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program") \
    >"$tmp/program.out" 2>&1 || status=$?
expect "vomar, no display set" "$status" "$tmp/program.out" "needs a desktop session" \
    "QT_QPA_PLATFORM=vnc"
status=0
(cd "$tmp" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$bad_display" "$program") \
    >"$tmp/program-display.out" 2>&1 || status=$?
expect "vomar, display $bad_display absent" "$status" "$tmp/program-display.out" \
    "needs a desktop session" "\"$bad_display\" could not be opened" "QT_QPA_PLATFORM=vnc"

# scripts/run with no display set starts no server at all.
status=$(run_script no-display "$own_db" "")
expect "scripts/run, no display set" "$status" "$tmp/no-display.out" "needs a desktop session" \
    "QT_QPA_PLATFORM=vnc"
[ ! -e "$own_db/mysqld.sock" ] || fail "scripts/run started a server for a program it could not start"

# scripts/run with a display nobody answers on: the server it started is stopped again.
status=$(run_script bad-display "$own_db" "$bad_display")
expect "scripts/run, display $bad_display absent" "$status" "$tmp/bad-display.out" \
    "needs a desktop session" "could not be opened"
if VOMAR_DB_DIR=$own_db "$root/scripts/db" status >/dev/null 2>&1; then
    fail "the server that scripts/run started still runs"
fi
echo "the server that scripts/run started was stopped again"

# The same on the suite's own server, which ran before: it keeps running.
if "$root/scripts/db" status >/dev/null 2>&1; then
    status=$(run_script running-server "${VOMAR_DB_DIR:-$root/.local/db}" "$bad_display")
    expect "scripts/run on a running server" "$status" "$tmp/running-server.out" \
        "needs a desktop session"
    "$root/scripts/db" status >/dev/null 2>&1 || fail "scripts/run stopped a server it did not start"
    echo "the server that ran before keeps running"
    "$root/scripts/db" drop vomar_run_without_desktop >/dev/null 2>&1 || true
fi
