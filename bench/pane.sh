#!/usr/bin/env bash
# The transcript pane on a generated 200,000-line deposition, on Qt's offscreen platform, in one run of
# pane_bench: filling the pane from the import result and its first paint beside the import itself, the
# time of a frame when scrolling by a page and by a line, and the pane's memory against its text.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
generate 200000 "$BENCH_DIR/raw.txt"
# The importer refuses more than 200,000 physical lines; keep the file within that.
head -n 199999 "$BENCH_DIR/raw.txt" >"$BENCH_DIR/deposition.txt"
echo "input: $(wc -l <"$BENCH_DIR/deposition.txt") lines, $(wc -c <"$BENCH_DIR/deposition.txt") bytes"
KAP_BENCH_TRANSCRIPT="$BENCH_DIR/deposition.txt" QT_QPA_PLATFORM=offscreen "$BUILD/bench/pane_bench" \
    --benchmark_out="$BENCH_DIR/pane.json" --benchmark_out_format=json "$@"
python3 - "$BENCH_DIR/pane.json" <<'PY'
import json, sys
runs = {b["name"].split("/")[0] + ("/" + b["name"].split("/")[1] if b["name"].startswith("BM_ScrollFrame") else ""): b
        for b in json.load(open(sys.argv[1]))["benchmarks"]}
imp, fill = runs["BM_Import"], runs["BM_FillAndFirstPaint"]
for clock, total, parts in (("wall", "real_time", ("fill_ms", "view_paint_ms")),
                            ("cpu", "cpu_time", ("fill_cpu_ms", "view_paint_cpu_ms"))):
    f, p = fill[parts[0]], fill[parts[1]]
    print(f"{clock}: import {imp[total]:.0f} ms; fill {f:.0f} ms + view and first paint {p:.1f} ms; "
          f"(fill + first paint) / import = {(f + p) / imp[total]:.3f}")
for arg, label in (("0", "a page"), ("1", "a line")):
    frame = runs[f"BM_ScrollFrame/{arg}"]
    print(f"scrolling by {label} ({int(frame['lines_per_frame'])} lines, {int(frame['hyperlinks'])} hyperlinks in the "
          f"transcript): {frame['real_time']:.2f} ms a frame (wall), {frame['cpu_time']:.2f} ms (cpu); "
          f"frame / 16 ms = {frame['real_time'] / 16:.3f}")
print(f"pane memory {fill['pane_bytes'] / 1e6:.1f} MB (store {fill['store_bytes'] / 1e6:.1f} MB) for "
      f"{fill['text_bytes'] / 1e6:.1f} MB of text in {int(fill['lines'])} lines; "
      f"pane / text = {fill['pane_bytes'] / fill['text_bytes']:.2f}")
PY
