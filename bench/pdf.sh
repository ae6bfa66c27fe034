#!/usr/bin/env bash
# Import of a 120-page PDF transcript beside its peer, in one run: pdftotext -layout on the same PDF followed
# by the import of the text it writes. The PDF is a generated deposition printed by tools/text_to_pdf.py;
# each command runs PDF_BENCH_REPEAT times (default 10) so that the times are long enough to compare.
source "$(dirname "$0")/lib.sh"
pages=${PDF_BENCH_PAGES:-120}
repeat=${PDF_BENCH_REPEAT:-10}
"$GEN" --pages "$pages" --exhibits 20 -o "$BENCH_DIR/deposition.txt"
python3 "$KAP_TOP/tools/text_to_pdf.py" "$BENCH_DIR/deposition.txt" "$BENCH_DIR/deposition.pdf"
echo "input: $pages pages, PDF $(stat -c %s "$BENCH_DIR/deposition.pdf") bytes; each command $repeat times"

export KAPMAKER BENCH_DIR repeat
measure "kapmaker import PDF" bash -c \
    'for i in $(seq "$repeat"); do "$KAPMAKER" -q import --no-stored-options "$BENCH_DIR/deposition.pdf" || exit 1; done'
measure "pdftotext -layout + kapmaker import" bash -c \
    'for i in $(seq "$repeat"); do pdftotext -layout "$BENCH_DIR/deposition.pdf" "$BENCH_DIR/layout.txt" &&
         "$KAPMAKER" -q import --no-stored-options "$BENCH_DIR/layout.txt" || exit 1; done'
measure "pdftotext -layout alone" bash -c \
    'for i in $(seq "$repeat"); do pdftotext -layout "$BENCH_DIR/deposition.pdf" "$BENCH_DIR/layout.txt" || exit 1; done'
ratio "kapmaker import PDF" "pdftotext -layout + kapmaker import"

"$KAPMAKER" -q import --no-stored-options "$BENCH_DIR/deposition.pdf" --ptf "$BENCH_DIR/pdf.ptf" >/dev/null
"$KAPMAKER" -q import --no-stored-options "$BENCH_DIR/layout.txt" --ptf "$BENCH_DIR/text.ptf" >/dev/null
if cmp -s <(grep -E '^(pagenames|linenames)=' "$BENCH_DIR/pdf.ptf") \
          <(grep -E '^(pagenames|linenames)=' "$BENCH_DIR/text.ptf"); then
    echo "pages and line numbers: the same from the PDF and from pdftotext's text"
else
    echo "pages and line numbers: DIFFERENT from the PDF and from pdftotext's text" >&2
fi
