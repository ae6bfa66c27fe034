# Helpers for the whole-process benchmarks. Source it from bench/<name>.sh.
#   measure LABEL CMD...   runs CMD once, prints wall seconds and peak memory, and keeps them in
#                          MEASURED_SECONDS[LABEL] and MEASURED_KB[LABEL]
#   ratio A B              prints how many times longer A took than B
#   generate LINES FILE [generator options]   writes a synthetic transcript of about LINES lines
set -euo pipefail
declare -gA MEASURED_SECONDS MEASURED_KB
GEN="$BUILD/bench/kap-gen-transcript"
KAPMAKER="$BUILD/apps/kapmaker"
PARSE_DOM="$BUILD/bench/kap-parse-dom"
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

# best LABEL CMD...   runs CMD once and keeps, over all runs under LABEL, the fastest wall time (measured to
#                     the microsecond, which a short peer such as grep needs) in BEST_SECONDS[LABEL], the
#                     least processor time (user + system, which another program's load barely changes) in
#                     BEST_CPU[LABEL] and the smallest peak memory in BEST_KB[LABEL].
declare -gA BEST_SECONDS BEST_CPU BEST_KB
keep_least() {  # keep_least ARRAY LABEL VALUE
    local -n array=$1
    if [ -z "${array[$2]:-}" ] || awk -v a="$3" -v b="${array[$2]}" 'BEGIN { exit !(a < b) }'; then
        array[$2]=$3
    fi
}
best() {
    local label=$1; shift
    local stats="$BENCH_DIR/time.$$" start end secs kb user system cpu
    start=$EPOCHREALTIME
    /usr/bin/time -f "%M %U %S" -o "$stats" "$@" >/dev/null 2>"$BENCH_DIR/stderr.$$" || {
        echo "bench: '$label' failed:" >&2; cat "$BENCH_DIR/stderr.$$" >&2; return 1; }
    end=$EPOCHREALTIME
    secs=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    read -r kb user system < <(tail -n 1 "$stats")
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
    printf '  %-36s %8.3f s wall %7.2f s cpu %10d KB peak\n' "$label" "$secs" "$cpu" "$kb"
    keep_least BEST_SECONDS "$label" "$secs"
    keep_least BEST_CPU "$label" "$cpu"
    keep_least BEST_KB "$label" "$kb"
}

# The fixed password of every package archive.
kKapPassword=tamvoril

# archive_part PACKAGE ZIP   writes the archive part of a package (everything after the first 0x1A byte,
#                            which ends its comments part) to ZIP.
archive_part() {
    local end
    end=$( { head -c 4096 "$1" | od -An -v -tu1 -w1 | awk '$1 == 26 { print NR; exit }'; } || true)
    tail -c +"$((end + 1))" "$1" >"$2"
}
