#!/usr/bin/env bash
# Whole-process import of a generated 200,000-line deposition: kapmaker import writing its DOM, beside
# xmllint --noout reading that same DOM, in one run. Prints both times and peak memories, their ratio, and
# the importer's own per-stage timings from its log.
source "$(dirname "$0")/lib.sh"
lines=${IMPORT_BENCH_LINES:-200000}
generate "$lines" "$BENCH_DIR/raw.txt" --timestamps
# The importer refuses more than 200,000 physical lines; keep the file within that.
head -n 199999 "$BENCH_DIR/raw.txt" >"$BENCH_DIR/deposition.txt"
echo "input: $(wc -l <"$BENCH_DIR/deposition.txt") lines, $(wc -c <"$BENCH_DIR/deposition.txt") bytes"

measure "kapmaker import (DOM + log)" "$KAPMAKER" -q import "$BENCH_DIR/deposition.txt" \
    --dom "$BENCH_DIR/dom.xml" --log "$BENCH_DIR/log.html"
measure "xmllint --noout (same DOM)" xmllint --noout "$BENCH_DIR/dom.xml"
ratio "kapmaker import (DOM + log)" "xmllint --noout (same DOM)"
awk -v a="${MEASURED_KB[kapmaker import (DOM + log)]}" -v b="${MEASURED_KB[xmllint --noout (same DOM)]}" \
    'BEGIN { printf "peak memory kapmaker / xmllint = %.2f\n", a / b }'
printf '%-40s %12d bytes\n' "DOM size" "$(stat -c %s "$BENCH_DIR/dom.xml")"

echo "stages (from the import log):"
python3 - "$BENCH_DIR/log.html" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="latin-1").read()
for name, secs, share in re.findall(r"<tr><td>([^<]*)</td><td align=right>([0-9.]+)</td><td align=right>([0-9.]+)%", text):
    print(f"  {name:<50} {float(secs):7.2f} s {float(share):5.1f}%")
PY
