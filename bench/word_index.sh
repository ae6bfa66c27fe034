#!/usr/bin/env bash
# Word index build and text store fill for a generated 200,000-line transcript, beside
# `tr -cs '[:alnum:]' '\n' | sort | uniq -c` on the same text, in one run of word_index_bench.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
generate 200000 "$BENCH_DIR/deposition.txt"
KAP_BENCH_TRANSCRIPT="$BENCH_DIR/deposition.txt" "$BUILD/bench/word_index_bench" \
    --benchmark_out="$BENCH_DIR/word_index.json" --benchmark_out_format=json "$@"
python3 - "$BENCH_DIR/word_index.json" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
for arg, label in (("0", "generated deposition"), ("1", "40,000-word vocabulary")):
    index, fill = runs[f"BM_BuildWordIndex/{arg}/real_time"], runs[f"BM_TextStoreFill/{arg}/real_time"]
    peer = runs[f"BM_PeerPipeline/{arg}/iterations:3/real_time"]
    for clock, ours, theirs in (("wall", "real_time", "real_time"), ("cpu", "cpu_time", "child_cpu_ms")):
        i, f, p = index[ours], fill[ours], peer[theirs]
        print(f"{label} ({clock}): index {i:.1f} ms, fill {f:.1f} ms, pipeline {p:.1f} ms; "
              f"index / pipeline = {i / p:.2f}, (fill + index) / pipeline = {(f + i) / p:.2f}")
PY
