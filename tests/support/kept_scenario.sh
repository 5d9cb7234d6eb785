# Sourced by the scenario scripts: plays a scenario and keeps what it left.
#
#   play_and_keep RUNNER ARGUMENT...
#
# Runs the scenario runner with --keep and the arguments, prints its output, and sets `kept`
# (the working folder it kept) and `database` (the database it kept); exits 1 when the
# scenario failed or kept nothing.
play_and_keep() {
    local runner=$1
    shift
    local output
    output=$("$runner" --keep "$@") || {
        echo "$output"
        exit 1
    }
    echo "$output"
    kept=$(sed -n 's/^kept \(.*\) and the database \(.*\)$/\1/p' <<<"$output")
    database=$(sed -n 's/^kept \(.*\) and the database \(.*\)$/\2/p' <<<"$output")
    [ -n "$kept" ] || { echo "no kept folder"; exit 1; }
}
