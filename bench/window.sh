#!/usr/bin/env bash
# The desktop program's exhibit window on a generated 200,000-line deposition, on Qt's offscreen platform:
# each step a user takes (import, properties confirmed, 100 exhibits added, package created and opened
# again) with its time and the largest stall of the user-interface thread (window_stall).
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
generate 200000 "$BENCH_DIR/raw.txt"
# The importer refuses more than 200,000 physical lines; keep the file within that.
head -n 199999 "$BENCH_DIR/raw.txt" >"$BENCH_DIR/deposition.txt"
echo "input: $(wc -l <"$BENCH_DIR/deposition.txt") lines, $(wc -c <"$BENCH_DIR/deposition.txt") bytes"
mkdir -p "$BENCH_DIR/work" "$BENCH_DIR/temp"
KAPMAKER_REGISTRY_DIR="$BENCH_DIR/registry" TEMP="$BENCH_DIR/temp" TMPDIR="$BENCH_DIR/temp" \
    QT_QPA_PLATFORM=offscreen "$BUILD/bench/window_stall" "$BENCH_DIR/deposition.txt" "$BENCH_DIR/work"
