#!/usr/bin/env bash
# Plays files/full_disk_start.scn against vomar whose working folder lies on a full disk: a
# tmpfs of its own, in a mount namespace of its own, whose inodes the scenario runner's
# folder and its server settings use up. Skipped (exit 77) where no mount can be made.
#
#   full_disk_start_scenario.sh SCENARIO_RUNNER SOURCE_FOLDER_OF_THIS_TEST [headless|qt]
set -euo pipefail
runner=$1
here=$(cd "$2" && pwd)
backend=${3:-headless}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/disk"
if ! unshare -m --propagation private true 2>/dev/null; then
    echo "no mount namespace here"
    exit 77
fi
# The tmpfs holds three inodes: its root, the runner's working folder and mysql_server.ini.
unshare -m --propagation private bash -c '
    set -e
    mount -t tmpfs -o size=1m,nr_inodes=3,mode=0700 tmpfs "$1/disk"
    TMPDIR="$1/disk" "$2" --program vomar --backend "$3" "$4"
' unshare "$work" "$runner" "$backend" "$here/files/full_disk_start.scn"
