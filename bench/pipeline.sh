#!/usr/bin/env bash
# The whole import pipeline on generated depositions of 10,000, 50,000 and 200,000 lines: kapmaker import
# writing its DOM, beside xmllint --noout reading that DOM, in one run. Prints times and peak memories, the
# ratio to xmllint at each length, how time and memory grow with the length (per 1,000 lines; constant when
# the pipeline is linear), and the importer's own stage timings for the longest transcript.
source "$(dirname "$0")/lib.sh"
sizes=(${PIPELINE_BENCH_LINES:-10000 50000 200000})
declare -A LINES
for size in "${sizes[@]}"; do
    generate "$size" "$BENCH_DIR/raw-$size.txt" --timestamps
    # The importer refuses more than 200,000 lines; keep every file within that.
    head -n 199999 "$BENCH_DIR/raw-$size.txt" >"$BENCH_DIR/t-$size.txt"
    LINES[$size]=$(wc -l <"$BENCH_DIR/t-$size.txt")
    echo "input $size: ${LINES[$size]} lines, $(wc -c <"$BENCH_DIR/t-$size.txt") bytes"
    measure "import $size" "$KAPMAKER" -q import --no-stored-options "$BENCH_DIR/t-$size.txt" \
        --dom "$BENCH_DIR/dom-$size.xml" --log "$BENCH_DIR/log-$size.html"
    measure "xmllint $size" xmllint --noout "$BENCH_DIR/dom-$size.xml"
    ratio "import $size" "xmllint $size"
done

echo "growth (per 1,000 input lines):"
for size in "${sizes[@]}"; do
    awk -v s="${MEASURED_SECONDS[import $size]}" -v m="${MEASURED_KB[import $size]}" \
        -v x="${MEASURED_SECONDS[xmllint $size]}" -v n="${LINES[$size]}" -v label="$size" \
        'BEGIN { printf "  %-8s import %.4f s  %.0f KB   xmllint %.4f s\n", label, s * 1000 / n, m * 1000 / n, x * 1000 / n }'
done
first=${sizes[0]}
last=${sizes[-1]}
awk -v a="${MEASURED_SECONDS[import $last]}" -v b="${MEASURED_SECONDS[import $first]}" \
    -v na="${LINES[$last]}" -v nb="${LINES[$first]}" \
    'BEGIN { printf "time grows %.2f times for %.2f times the lines (1.00 per line is linear: %.2f)\n", a / b, na / nb, (a / b) / (na / nb) }'

echo "stages for $last (from the import log):"
python3 - "$BENCH_DIR/log-$last.html" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="latin-1").read()
for name, secs, share in re.findall(r"<tr><td>([^<]*)</td><td align=right>([0-9.]+)</td><td align=right>([0-9.]+)%", text):
    print(f"  {name:<50} {float(secs):7.2f} s {float(share):5.1f}%")
PY
