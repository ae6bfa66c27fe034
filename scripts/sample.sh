#!/usr/bin/env bash
# The main job on the bundled sample data: import the sample deposition, attach the sample exhibits, report
# where the transcript mentions each of them, write the package (.kap), and then check it with kapmaker info.
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
kapmaker="$top/$build/apps/kapmaker"
sample="$top/share/Sample"
out=$(mktemp -d "${TMPDIR:-/tmp}/kapmaker-sample.XXXXXX")
package="$out/Deposition of Jane Roe.kap"

exhibits=()
for n in 1 2 3 4; do exhibits+=(--exhibit "$sample/Exhibits/Exhibit $n.pdf=Exhibit $n"); done
exhibits+=(--exhibit "$sample/Exhibits/Exhibit 5.tif=Exhibit 5")
exhibits+=(--exhibit "$sample/Exhibits/Exhibit 6.jpg=Exhibit 6")

echo "== kapmaker create"
"$kapmaker" create "$sample/Deposition of Jane Roe.txt" "${exhibits[@]}" \
    --name "Deposition of Jane Roe" --date "2024/03/05 09:30" -o "$package"
echo
echo "== kapmaker info"
"$kapmaker" info "$package"
echo
echo "Package written to $package"
