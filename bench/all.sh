#!/usr/bin/env bash
# Every ratio of the performance table in one run, each job beside its peer tool on the same input:
#   kapmaker import --dom (whole pipeline)      xmllint --noout on the DOM it writes
#   peak memory of that import                  size of that DOM file
#   (for reference: the importer's XML parser reading that DOM, beside xmllint and the file size)
#   kapmaker match minus kapmaker import        grep -o -i -w -F -f names on the body text (300 names)
#   kapmaker create (100 exhibits of 2 MB)      zip -q -e -P on the same files
#   kapmaker open of that package               unzip -q -P on its archive part
# Each job and its peer run in turn, BENCH_ROUNDS times (default 5); every figure is the fastest run, which
# keeps a shared machine's noise out of the ratio. Name sections to run only those: import, match, package.
# Build with -DCMAKE_BUILD_TYPE=Release and point BUILD at that build folder.
source "$(dirname "$0")/lib.sh"
rounds=${BENCH_ROUNDS:-5}
sections=("$@")
[ ${#sections[@]} -gt 0 ] || sections=(import match package)
wanted() { [[ " ${sections[*]} " == *" $1 "* ]]; }
export KAPMAKER_REGISTRY_DIR="$BENCH_DIR/hives" TMP="$BENCH_DIR" TEMP="$BENCH_DIR"
mkdir -p "$KAPMAKER_REGISTRY_DIR"
declare -a ROWS

# row JOB OURS PEER RATIO CPU-RATIO GOAL: one line of the table, GOAL "-" for a reference row. The goal holds
# for the wall-time ratio; the ratio of processor times beside it shows what a loaded machine did to the
# wall times.
row() {
    local verdict goal="<= $6"
    verdict=$(awk -v r="$4" -v g="$6" 'BEGIN { print (r <= g) ? "met" : "NOT met" }')
    [ "$6" != - ] || { goal=""; verdict="(reference)"; }
    ROWS+=("$(printf '%-42s %11s %11s %8.2f x %9s  %-7s %s' "$1" "$2" "$3" "$4" "$5" "$goal" "$verdict")")
}
quotient() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.001; printf "%.4f", a / b }'; }
# time_row JOB OURS-LABEL PEER-LABEL GOAL
time_row() {
    row "$1" "$(printf '%.3f s' "${BEST_SECONDS[$2]}")" "$(printf '%.3f s' "${BEST_SECONDS[$3]}")" \
        "$(quotient "${BEST_SECONDS[$2]}" "${BEST_SECONDS[$3]}")" \
        "$(printf '%.2f x' "$(quotient "${BEST_CPU[$2]}" "${BEST_CPU[$3]}")")" "$4"
}

if wanted import || wanted match; then
    generate 200000 "$BENCH_DIR/raw.txt" --timestamps
    # The importer refuses more than 200,000 physical lines; keep the file within that.
    head -n 199999 "$BENCH_DIR/raw.txt" >"$BENCH_DIR/deposition.txt"
    echo "transcript: $(wc -l <"$BENCH_DIR/deposition.txt") lines, $(wc -c <"$BENCH_DIR/deposition.txt") bytes"
fi

if wanted import; then
    for _ in $(seq "$rounds"); do
        best "import --dom" "$KAPMAKER" -q import "$BENCH_DIR/deposition.txt" --dom "$BENCH_DIR/dom.xml" \
            --log "$BENCH_DIR/log.html"
        best "xmllint --noout" xmllint --noout "$BENCH_DIR/dom.xml"
        best "DOM parse" "$PARSE_DOM" "$BENCH_DIR/dom.xml"
    done
    dom_bytes=$(stat -c %s "$BENCH_DIR/dom.xml")
    time_row "kapmaker import --dom / xmllint --noout" "import --dom" "xmllint --noout" 3
    row "import peak memory / DOM file size" "$((BEST_KB[import --dom] / 1024)) MB" \
        "$((dom_bytes / 1048576)) MB" "$(quotient "$((BEST_KB[import --dom] * 1024))" "$dom_bytes")" - 8
    # The importer's own XML library parsing that same DOM, and nothing else: what holding the result in
    # that library costs before any import work.
    time_row "  (XML library's DOM parse / xmllint)" "DOM parse" "xmllint --noout" -
    row "  (DOM parse peak memory / DOM file size)" "$((BEST_KB[DOM parse] / 1024)) MB" \
        "$((dom_bytes / 1048576)) MB" "$(quotient "$((BEST_KB[DOM parse] * 1024))" "$dom_bytes")" - -
fi

if wanted match; then
    "$KAPMAKER" -q import "$BENCH_DIR/deposition.txt" --body-text "$BENCH_DIR/text.txt" >/dev/null
    mkdir -p "$BENCH_DIR/named"
    exhibits=()
    for n in $(seq 1 100); do
        primary="Exhibit $n"
        [ $((n % 7)) -eq 0 ] && primary="Exhibit $n-A"
        : >"$BENCH_DIR/named/exhibit$n.pdf"
        exhibits+=(--exhibit "$BENCH_DIR/named/exhibit$n.pdf=$primary|Ex. $n|Plaintiff's Exhibit $n")
        printf '%s\nEx. %d\nPlaintiff'"'"'s Exhibit %d\n' "$primary" "$n" "$n"
    done >"$BENCH_DIR/names.txt"
    for _ in $(seq "$rounds"); do
        best "kapmaker match" "$KAPMAKER" -q match "$BENCH_DIR/deposition.txt" "${exhibits[@]}"
        best "kapmaker import" "$KAPMAKER" -q import "$BENCH_DIR/deposition.txt"
        best "grep -o -i -w -F" grep -o -i -w -F -f "$BENCH_DIR/names.txt" "$BENCH_DIR/text.txt"
    done
    echo "kapmaker match: $("$KAPMAKER" -q match "$BENCH_DIR/deposition.txt" "${exhibits[@]}" | tail -n 1);" \
        "grep -o -i -w -F: $(grep -o -i -w -F -f "$BENCH_DIR/names.txt" "$BENCH_DIR/text.txt" | wc -l) matches"
    difference() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; printf "%.4f", d < 0 ? 0 : d }'; }
    extra=$(difference "${BEST_SECONDS[kapmaker match]}" "${BEST_SECONDS[kapmaker import]}")
    extra_cpu=$(difference "${BEST_CPU[kapmaker match]}" "${BEST_CPU[kapmaker import]}")
    row "kapmaker match - kapmaker import / grep" "$(printf '%.3f s' "$extra")" \
        "$(printf '%.3f s' "${BEST_SECONDS[grep -o -i -w -F]}")" \
        "$(quotient "$extra" "${BEST_SECONDS[grep -o -i -w -F]}")" \
        "$(printf '%.2f x' "$(quotient "$extra_cpu" "${BEST_CPU[grep -o -i -w -F]}")")" 1
fi

if wanted package; then
    files=${PACKAGE_BENCH_FILES:-100}
    mkdir -p "$BENCH_DIR/exhibits" "$BENCH_DIR/opened" "$BENCH_DIR/unzipped"
    transcript="$KAP_TOP/share/Sample/Deposition of Jane Roe.txt"
    for _ in $(seq 40); do cat "$transcript"; done >"$BENCH_DIR/seed.txt"
    args=()
    for i in $(seq 1 "$files"); do
        f="$BENCH_DIR/exhibits/Exhibit $i.pdf"
        if ((i % 2)); then head -c 2097152 "$BENCH_DIR/seed.txt" >"$f"; else head -c 2097152 /dev/urandom >"$f"; fi
        args+=(--exhibit "$f=Exhibit $i")
    done
    echo "exhibits: $files files, $(du -sh "$BENCH_DIR/exhibits" | cut -f1) in all"
    for _ in $(seq "$rounds"); do
        rm -f "$BENCH_DIR/bench.kap" "$BENCH_DIR/bench.zip"
        best "kapmaker create" "$KAPMAKER" -q create "$transcript" "${args[@]}" -o "$BENCH_DIR/bench.kap"
        best "zip -q -e -P" zip -q -j -e -P "$kKapPassword" "$BENCH_DIR/bench.zip" "$transcript" \
            "$BENCH_DIR"/exhibits/*
    done
    printf 'package %d bytes, zip archive %d bytes\n' "$(stat -c %s "$BENCH_DIR/bench.kap")" \
        "$(stat -c %s "$BENCH_DIR/bench.zip")"
    archive_part "$BENCH_DIR/bench.kap" "$BENCH_DIR/archive.zip"
    unzip -tq -P "$kKapPassword" "$BENCH_DIR/archive.zip" >/dev/null && echo "unzip -t on the package: OK"
    for _ in $(seq "$rounds"); do
        rm -rf "$BENCH_DIR/opened" && mkdir "$BENCH_DIR/opened"
        best "kapmaker open" "$KAPMAKER" -q open "$BENCH_DIR/bench.kap" -d "$BENCH_DIR/opened"
        best "unzip -q -P" unzip -q -o -P "$kKapPassword" "$BENCH_DIR/archive.zip" -d "$BENCH_DIR/unzipped"
    done
    time_row "kapmaker create / zip -q -e -P" "kapmaker create" "zip -q -e -P" 0.8
    time_row "kapmaker open / unzip -q -P" "kapmaker open" "unzip -q -P" 1
fi

echo
echo "fastest of $rounds runs, each taken in turn with its peer:"
printf '%-42s %11s %11s %10s %9s  %-7s %s\n' "job / peer" "ours" "peer" "ratio" "cpu ratio" "goal" ""
printf '%s\n' "${ROWS[@]}"
