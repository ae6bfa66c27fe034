#!/usr/bin/env bash
# PTF reading and writing for a 200,000-line transcript, beside cp of the same PTF file and xmllint --noout
# of the same transcript's DOM, in one run. The PTF holds 8,000 pages of 25 numbered lines whose text comes
# from a generated deposition.
#   kapmaker import PTF          the PTF read (reader and the importer's later stages)
#   kapmaker import PTF --ptf    the same, then the PTF written again (the difference is the write)
#   kapmaker import DOM          the transcript's DOM read as Verbatix XML
source "$(dirname "$0")/lib.sh"
lines=${PTF_BENCH_LINES:-200000}
generate 190000 "$BENCH_DIR/deposition.txt"
ptf="$BENCH_DIR/deposition.ptf"
dom="$BENCH_DIR/deposition.xml"
python3 - "$BENCH_DIR/deposition.txt" "$ptf" "$lines" <<'PY'
import sys
source, target, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
texts = [line.strip() for line in open(source, encoding="cp1252", errors="replace") if line.strip()]
per_page = 25
pages = count // per_page
out = ["begin=Head", "type=ptf", "version=1.4", "end=Head", "begin=CaseInfo", "path=", "name=", "end=CaseInfo",
       "begin=TranscriptInfo", "datetime=2024 3 12 9 30 0", "name=Generated deposition", "guid=", "fp=",
       "depolines=0", "restartid=",
       "pagenames=" + "".join(f"{p},"for p in range(1, pages + 1)),
       "linenames=" + ",".join(str(i % per_page + 1) for i in range(count)),
       "linetimestamps=" + "," * (count - 1), "firstpage=1", "pagelen=0", "end=TranscriptInfo",
       "begin=ActiveIssues", "end=ActiveIssues", "begin=DeletedIssues", "end=DeletedIssues",
       "begin=Annotations", "end=Annotations", "begin=Text"]
for i in range(count):
    out.append(f"{i}={texts[i % len(texts)][:129]}")
    if i % per_page == per_page - 1:
        out.append("fmt=pb")
out.append("end=Text")
open(target, "w", encoding="cp1252", newline="").write("\r\n".join(out) + "\r\n")
PY
"$KAPMAKER" -q import "$ptf" --dom "$dom" >/dev/null
printf 'input: PTF of %d text lines, %d bytes; its DOM %d bytes\n' "$lines" "$(stat -c %s "$ptf")" \
    "$(stat -c %s "$dom")"

measure "kapmaker import PTF" "$KAPMAKER" -q import "$ptf"
measure "kapmaker import PTF --ptf" "$KAPMAKER" -q import "$ptf" --ptf "$BENCH_DIR/again.ptf"
measure "cp PTF" cp "$ptf" "$BENCH_DIR/copy.ptf"
measure "kapmaker import DOM (Verbatix XML)" "$KAPMAKER" -q import "$dom"
measure "xmllint --noout DOM" xmllint --noout --huge "$dom"
cmp -s <(grep -v '^pagelen=' "$ptf") <(grep -v '^pagelen=' "$BENCH_DIR/again.ptf") ||
    echo "note: the PTF written back differs from the one read" >&2

awk -v a="${MEASURED_SECONDS[kapmaker import PTF --ptf]}" -v b="${MEASURED_SECONDS[kapmaker import PTF]}" \
    'BEGIN { printf "PTF write (difference of the two imports) = %.2f s\n", a - b }'
ratio "kapmaker import PTF" "cp PTF"
ratio "kapmaker import DOM (Verbatix XML)" "xmllint --noout DOM"
