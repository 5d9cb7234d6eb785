#!/usr/bin/env bash
# paired_runs.sh office|import ROUNDS A-COMMAND... -- B-COMMAND...: two runs of a benchmark
# compared in pairs. Runs ROUNDS pairs, one of A and one of B, which of the two goes first
# changing from pair to pair (A first in the first pair), so that a change of the machine's pace
# falls on both alike; prints each run's figures with the load average after it, then each
# figure's median of both sides and B's median against A's.
#
#   office   a run of bench_office: the saves per second of each number of workstations
#   import   a run of bench_import: the milliseconds of each case (the posting posts what the
#            staging before it staged: SheetReadAndStage and Posting)
#
# The history's cost (the same benchmark without and with the history's triggers):
#   benchmarks/paired_runs.sh office 5 build-release/benchmarks/bench_office --processes 8 \
#       -- build-release/benchmarks/bench_office --processes 8 --history
#   benchmarks/paired_runs.sh import 5 build-release/benchmarks/bench_import \
#       '--benchmark_filter=^(SheetReadAndStage|Posting)/' -- build-release/benchmarks/bench_import \
#       '--benchmark_filter=^(SheetReadAndStage|Posting)/' --history
# Two builds of the program (an earlier commit's in a worktree of its own):
#   benchmarks/paired_runs.sh office 5 ../before/build-release/benchmarks/bench_office \
#       --processes 1,8 -- build-release/benchmarks/bench_office --processes 1,8
#
# Needs the private server (source .local/db/env.sh). Each run's whole output is kept in $OUT
# (default a temporary folder, named at the end).
set -euo pipefail
kind=${1:?office or import}
rounds=${2:?ROUNDS}
shift 2
a=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do a+=("$1"); shift; done
[ $# -gt 0 ] || { echo "paired_runs.sh: A-COMMAND -- B-COMMAND" >&2; exit 2; }
shift
b=("$@")
[ ${#a[@]} -gt 0 ] && [ ${#b[@]} -gt 0 ] || { echo "paired_runs.sh: two commands" >&2; exit 2; }
out=${OUT:-$(mktemp -d)}
mkdir -p "$out"

# The figures of a run's output, "name value" a line.
case $kind in
    # The rows of the table: workstations, saves, seconds, saves/s ...
    office) figures() { awk '$1 ~ /^[0-9]+$/ && NF >= 12 { print $1 "-workstations", $4 }' "$1"; } ;;
    # The cases: name, time, unit ...
    import) figures() { sed 's/\x1b\[[0-9;]*m//g' "$1" | awk '$3 == "ms" { print $1, $2 }'; } ;;
    *) echo "paired_runs.sh: office or import" >&2; exit 2 ;;
esac

one_run() {
    local side=$1 round=$2 file
    file=$out/$side-$round.txt
    if [ "$side" = A ]; then "${a[@]}" >"$file" 2>&1; else "${b[@]}" >"$file" 2>&1; fi ||
        { echo "the run failed ($file)" >&2; tail -n 5 "$file" >&2; exit 1; }
    figures "$file" | sed "s/^/$side /" | tee -a "$out/figures" | sed "s/^/round $round: /"
    echo "round $round: load $(cut -d' ' -f1-3 /proc/loadavg) after $side"
}

echo "A: ${a[*]}"
echo "B: ${b[*]}"
: >"$out/figures"
for ((round = 1; round <= rounds; round++)); do
    if ((round % 2)); then
        one_run A "$round"
        one_run B "$round"
    else
        one_run B "$round"
        one_run A "$round"
    fi
done
echo "medians of $rounds pairs"
for name in $(awk '{ print $2 }' "$out/figures" | sort -u); do
    median() {
        awk -v s="$1" -v n="$name" '$1 == s && $2 == n { print $3 }' "$out/figures" | sort -g |
            awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
    }
    ma=$(median A)
    mb=$(median B)
    awk -v n="$name" -v a="$ma" -v b="$mb" \
        'BEGIN { printf "%-24s A %10.1f   B %10.1f   B/A %.3f (%+.1f%%)\n", n, a, b, b / a, (b / a - 1) * 100 }'
done
echo "each run's output: $out"
