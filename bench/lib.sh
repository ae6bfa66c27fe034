# Helpers for the whole-process benchmarks. Source it from bench/<name>.sh.
#   measure LABEL CMD...   runs CMD once, prints wall seconds and peak memory, and keeps them in
#                          MEASURED_SECONDS[LABEL] and MEASURED_KB[LABEL]
#   ratio A B              prints how many times longer A took than B
#   generate LINES FILE [generator options]   writes a synthetic transcript of about LINES lines
set -euo pipefail
declare -gA MEASURED_SECONDS MEASURED_KB
GEN="$BUILD/bench/kap-gen-transcript"
KAPMAKER="$BUILD/apps/kapmaker"
BENCH_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kapbench.XXXXXX")
trap 'rm -rf "$BENCH_DIR"' EXIT

measure() {
    local label=$1; shift
    local stats="$BENCH_DIR/time.$$"
    /usr/bin/time -f "%e %M" -o "$stats" "$@" >/dev/null 2>"$BENCH_DIR/stderr.$$" || {
        echo "bench: '$label' failed:" >&2; cat "$BENCH_DIR/stderr.$$" >&2; return 1; }
    read -r secs kb <"$stats"
    MEASURED_SECONDS[$label]=$secs
    MEASURED_KB[$label]=$kb
    printf '%-40s %8.2f s %10d KB peak\n' "$label" "$secs" "$kb"
}

ratio() {
    awk -v a="${MEASURED_SECONDS[$1]}" -v b="${MEASURED_SECONDS[$2]}" -v la="$1" -v lb="$2" \
        'BEGIN { if (b <= 0) b = 0.01; printf "%s / %s = %.2f\n", la, lb, a / b }'
}

generate() {
    local lines=$1 file=$2; shift 2
    "$GEN" --lines "$lines" --exhibits 100 "$@" -o "$file"
}
