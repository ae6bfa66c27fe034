#!/usr/bin/env bash
# Whole-process import of a generated Sanction database (Main rows with page numbers, text and time codes,
# two videos) beside mdb-export dumping the same Main table, in one run. Nothing on Debian writes Access
# files, so the database is made by the developer tool named in MAKE_MDB (default: the team's make_mdb.py).
source "$(dirname "$0")/lib.sh"
rows=${SANCTION_BENCH_ROWS:-100000}
make_mdb=${MAKE_MDB:-/work/shared/tools/make_mdb.py}
if [ ! -f "$make_mdb" ]; then
    echo "bench sanction: set MAKE_MDB to a writer of Access files (make_mdb.py)" >&2
    exit 2
fi
python3 - "$rows" "$BENCH_DIR/rows.json" <<'PY'
import json, sys
rows = int(sys.argv[1])
main = [[i + 1, 1 + i // 25, "%2d   Q. Line %d of the deposition, asked at some length." % (i % 25 + 1, i), i * 2.5]
        for i in range(rows)]
json.dump({"Info": [["3/4/2005 10:30:00", 1, rows // 25, 25, "Smith", "Jane"]],
           "MPEGS": [["C:\\Depo\\tape1.mpg", 0.0, rows * 1.25], ["C:\\Depo\\tape2.mpg", rows * 1.25, rows * 1.25]],
           "Main": main}, open(sys.argv[2], "w"))
PY
python3 "$make_mdb" jet4 "$BENCH_DIR/deposition.mdb" "$BENCH_DIR/rows.json" >/dev/null
echo "input: $rows rows, $(stat -c %s "$BENCH_DIR/deposition.mdb") bytes"

measure "kapmaker import (Sanction MDB)" "$KAPMAKER" -q import "$BENCH_DIR/deposition.mdb"
measure "mdb-export Main (same file)" mdb-export "$BENCH_DIR/deposition.mdb" Main
ratio "kapmaker import (Sanction MDB)" "mdb-export Main (same file)"

echo "stages (from the import log):"
"$KAPMAKER" -q import "$BENCH_DIR/deposition.mdb" --log "$BENCH_DIR/log.html" >/dev/null
python3 - "$BENCH_DIR/log.html" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="latin-1").read()
for name, secs, share in re.findall(r"<tr><td>([^<]*)</td><td align=right>([0-9.]+)</td><td align=right>([0-9.]+)%", text):
    print(f"  {name:<50} {float(secs):7.2f} s {float(share):5.1f}%")
PY
