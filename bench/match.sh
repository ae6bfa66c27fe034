#!/usr/bin/env bash
# Exhibit matching: 300 names (100 exhibits, a primary and two alternate names each) over a generated
# 200,000-line transcript, beside GNU `grep -o -i -w -F -f names.txt` on the same text, in one run of
# match_bench. Also counts what each finds.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
generate 200000 "$BENCH_DIR/deposition.txt"
tr -d '\r\f' <"$BENCH_DIR/deposition.txt" >"$BENCH_DIR/text.txt"
for n in $(seq 1 100); do
    primary="Exhibit $n"
    [ $((n % 7)) -eq 0 ] && primary="Exhibit $n-A"
    printf '%s\nEx. %d\nPlaintiff'"'"'s Exhibit %d\n' "$primary" "$n" "$n"
done >"$BENCH_DIR/names.txt"
echo "text: $(wc -l <"$BENCH_DIR/text.txt") lines, $(wc -c <"$BENCH_DIR/text.txt") bytes; names: $(wc -l <"$BENCH_DIR/names.txt")"
echo "grep -o -i -w -F finds $(grep -o -i -w -F -f "$BENCH_DIR/names.txt" "$BENCH_DIR/text.txt" | wc -l) mentions"
KAP_BENCH_TEXT="$BENCH_DIR/text.txt" KAP_BENCH_NAMES="$BENCH_DIR/names.txt" "$BUILD/bench/match_bench" \
    --benchmark_out="$BENCH_DIR/match.json" --benchmark_out_format=json "$@"
python3 - "$BENCH_DIR/match.json" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
load, match, grep = (runs[n] for n in ("BM_LoadTranscriptText", "BM_MatchExhibits", "BM_PeerGrep"))
print(f"matcher finds {int(match['hits'])} mentions")
for label, key, grep_ms in (("wall", "real_time", grep["real_time"]), ("cpu", "cpu_time", grep["child_cpu_ms"])):
    print(f"{label}: load {load[key]:.1f} ms, match {match[key]:.1f} ms, grep {grep_ms:.1f} ms; "
          f"match / grep = {match[key] / grep_ms:.2f}, (load + match) / grep = {(load[key] + match[key]) / grep_ms:.2f}")
PY
