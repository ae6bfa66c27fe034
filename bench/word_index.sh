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
def ms(name):
    return runs[name]["real_time"]
for arg, label in (("0", "generated deposition"), ("1", "40,000-word vocabulary")):
    index, fill = ms(f"BM_BuildWordIndex/{arg}/real_time"), ms(f"BM_TextStoreFill/{arg}/real_time")
    peer = ms(f"BM_PeerPipeline/{arg}/iterations:3/real_time")
    print(f"{label}: index {index:.1f} ms, fill {fill:.1f} ms, pipeline {peer:.1f} ms; "
          f"index / pipeline = {index / peer:.2f}, (fill + index) / pipeline = {(fill + index) / peer:.2f}")
PY
