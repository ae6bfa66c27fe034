#!/usr/bin/env bash
# Package creation and extraction beside Info-ZIP on the same files: 100 exhibit files of 2 MB each, half
# compressible text and half random bytes, with the sample deposition as transcript.
#   kapmaker create  vs  zip -q -e -P tamvoril   (same files, same run)
#   kapmaker open    vs  unzip -q -P tamvoril    (the package's archive part)
source "$(dirname "$0")/lib.sh"
files=${PACKAGE_BENCH_FILES:-100}
export KAPMAKER_REGISTRY_DIR="$BENCH_DIR/hives" TMP="$BENCH_DIR" TEMP="$BENCH_DIR"
mkdir -p "$KAPMAKER_REGISTRY_DIR" "$BENCH_DIR/exhibits" "$BENCH_DIR/opened" "$BENCH_DIR/unzipped"

transcript="$KAP_TOP/share/Sample/Deposition of Jane Roe.txt"
text_seed="$BENCH_DIR/seed.txt"
for _ in $(seq 40); do cat "$transcript"; done >"$text_seed"
args=()
for i in $(seq 1 "$files"); do
    f="$BENCH_DIR/exhibits/Exhibit $i.pdf"
    if (( i % 2 )); then head -c 2097152 "$text_seed" >"$f"; else head -c 2097152 /dev/urandom >"$f"; fi
    args+=(--exhibit "$f=Exhibit $i")
done
echo "input: $files exhibit files, $(du -sh "$BENCH_DIR/exhibits" | cut -f1) in all"

measure "kapmaker create" "$KAPMAKER" -q create "$transcript" "${args[@]}" -o "$BENCH_DIR/bench.kap"
measure "zip -e (same files)" zip -q -j -e -P tamvoril "$BENCH_DIR/bench.zip" "$transcript" "$BENCH_DIR"/exhibits/*
ratio "kapmaker create" "zip -e (same files)"
printf '%-40s %12d bytes\n' "package size" "$(stat -c %s "$BENCH_DIR/bench.kap")" \
    "zip archive size" "$(stat -c %s "$BENCH_DIR/bench.zip")"

# The archive part starts after the first 0x1A byte, which ends the comments part (a few hundred bytes).
end=$( { head -c 4096 "$BENCH_DIR/bench.kap" | od -An -v -tu1 -w1 | awk '$1 == 26 { print NR; exit }'; } || true)
tail -c +"$((end + 1))" "$BENCH_DIR/bench.kap" >"$BENCH_DIR/archive.zip"
unzip -tq -P tamvoril "$BENCH_DIR/archive.zip" >/dev/null && echo "unzip -t on the package's archive part: OK"

measure "kapmaker open" "$KAPMAKER" -q open "$BENCH_DIR/bench.kap" -d "$BENCH_DIR/opened"
measure "unzip (package archive part)" unzip -q -o -P tamvoril "$BENCH_DIR/archive.zip" -d "$BENCH_DIR/unzipped"
ratio "kapmaker open" "unzip (package archive part)"
