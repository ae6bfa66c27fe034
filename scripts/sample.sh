#!/usr/bin/env bash
# The main job on the bundled sample data: import the sample transcript and report what was found.
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d "${TMPDIR:-/tmp}/kapmaker-sample.XXXXXX")
sample="$top/share/Sample"
"$top/$build/apps/kapmaker" import "$sample/Deposition of Jane Roe.txt" \
    --dom "$out/transcript-dom.xml" --log "$out/transcript-log.html" --body-text "$out/transcript.txt"
echo "Output in $out"
