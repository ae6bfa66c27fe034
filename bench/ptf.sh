#!/usr/bin/env bash
# PTF writing and reading for a generated 200,000-line deposition, beside cp of the same PTF file and
# xmllint --noout of the same transcript's DOM, in one run.
#   kapmaker import TXT            the text import alone (the base the PTF write is added to)
#   kapmaker import TXT --ptf      the same import, then the PTF written
#   kapmaker import PTF            the PTF read back (reader and the importer's later stages)
#   kapmaker import DOM            the DOM read back as Verbatix XML
source "$(dirname "$0")/lib.sh"
lines=${PTF_BENCH_LINES:-200000}
generate "$lines" "$BENCH_DIR/deposition.txt"
ptf="$BENCH_DIR/deposition.ptf"
dom="$BENCH_DIR/deposition.xml"
"$KAPMAKER" -q import "$BENCH_DIR/deposition.txt" --ptf "$ptf" --dom "$dom" >/dev/null
printf 'input: %d text lines; PTF %d lines, %d bytes; DOM %d bytes\n' "$(wc -l <"$BENCH_DIR/deposition.txt")" \
    "$(wc -l <"$ptf")" "$(stat -c %s "$ptf")" "$(stat -c %s "$dom")"

measure "kapmaker import text" "$KAPMAKER" -q import "$BENCH_DIR/deposition.txt"
measure "kapmaker import text --ptf" "$KAPMAKER" -q import "$BENCH_DIR/deposition.txt" --ptf "$BENCH_DIR/w.ptf"
measure "kapmaker import PTF" "$KAPMAKER" -q import "$ptf"
measure "kapmaker import PTF --ptf" "$KAPMAKER" -q import "$ptf" --ptf "$BENCH_DIR/r.ptf"
measure "cp PTF" cp "$ptf" "$BENCH_DIR/copy.ptf"
measure "kapmaker import DOM (Verbatix XML)" "$KAPMAKER" -q import "$dom"
measure "xmllint --noout DOM" xmllint --noout --huge "$dom"
cmp -s "$ptf" "$BENCH_DIR/w.ptf" || echo "note: the two PTF files written from the text differ" >&2

awk -v a="${MEASURED_SECONDS[kapmaker import text --ptf]}" -v b="${MEASURED_SECONDS[kapmaker import text]}" \
    'BEGIN { printf "PTF write (difference of the two text imports) = %.2f s\n", a - b }'
ratio "kapmaker import PTF" "cp PTF"
ratio "kapmaker import DOM (Verbatix XML)" "xmllint --noout DOM"
