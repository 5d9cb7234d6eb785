#!/usr/bin/env bash
# The history of changes may be read and added to by the program's account, never changed or
# deleted: `scripts/history grant` gives an account with rights by database what it needs of
# the history, and refuses an account whose rights on every database reach the history too.
# Runs against the suite's private server (VOMAR_DB_SOCKET) as its administrator.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
[ -n "${VOMAR_DB_SOCKET:-}" ] || { echo "no private server (VOMAR_DB_SOCKET)"; exit 1; }
admin() { mariadb --no-defaults --socket="$VOMAR_DB_SOCKET" --user="$(id -un)" -N "$@"; }
account=vt_hist_$$
password=$(head -c 12 /dev/urandom | base64 | tr -d '/+=')
cleanup() { admin -e "DROP USER IF EXISTS '$account'@'localhost', '${account}g'@'localhost'" || true; }
trap cleanup EXIT

admin -e "CREATE DATABASE IF NOT EXISTS vomar_povijest; CREATE USER '$account'@'localhost' IDENTIFIED BY '$password'; GRANT ALL ON \`%\`.* TO '$account'@'localhost'"
out=$("$root/scripts/history" grant "$account" localhost)
echo "$out"
as_account() {
    MYSQL_PWD=$password mariadb --no-defaults --socket="$VOMAR_DB_SOCKET" --user="$account" -N \
        -e "$1" 2>&1
}
expect_denied() {
    local got
    got=$(as_account "$1") && { echo "FAILED: allowed: $1"; exit 1; }
    echo "$got" | grep -c "command denied" >/dev/null || { echo "FAILED: $1: $got"; exit 1; }
    echo "refused: $1"
}
for statement in \
    "DELETE FROM vomar_povijest.povijest WHERE 1 = 0" \
    "UPDATE vomar_povijest.povijest SET korisnik = '' WHERE 1 = 0" \
    "DROP TABLE vomar_povijest.povijest" \
    "ALTER TABLE vomar_povijest.povijest ADD COLUMN x INT" \
    "CREATE TRIGGER vomar_povijest.t BEFORE DELETE ON vomar_povijest.povijest FOR EACH ROW SET @x = 1"; do
    expect_denied "$statement"
done
# Its rights on the register's databases stay whole.
as_account "CREATE DATABASE ${account}_db; DROP DATABASE ${account}_db" >/dev/null ||
    { echo "FAILED: the account lost its rights on other databases"; exit 1; }

# Rights on every database reach the history: refused, with the reason.
admin -e "CREATE USER '${account}g'@'localhost' IDENTIFIED BY '$password'; GRANT ALL ON *.* TO '${account}g'@'localhost'"
if err=$("$root/scripts/history" grant "${account}g" localhost 2>&1); then
    echo "FAILED: an account with rights on every database was taken: $err"; exit 1
fi
echo "$err" | grep -c "rights on every database" >/dev/null || { echo "FAILED: $err"; exit 1; }
echo "refused the account with rights on every database"
