#!/usr/bin/env bash
# Rewrites the sample transcripts from the generator (build it first: cmake --build build --target kap-gen-transcript).
set -euo pipefail
cd "$(dirname "$0")"
G=${GEN:-../../build/bench/kap-gen-transcript}
$G --pages 40 --exhibits 8 -o "Deposition of Jane Roe.txt"
$G --pages 30 --exhibits 6 --seed 2 --timestamps --footer-numbers --witness "JOHN ROE" -o "Deposition of John Roe (timestamps).txt"
$G --pages 30 --exhibits 5 --seed 3 --blank-line-pages --plain-headings --unix --witness "MARY MAJOR" -o "Deposition of Mary Major (blank-line pages).txt"
$G --pages 30 --exhibits 5 --seed 4 --roman-front-matter --witness "RICHARD MILES" -o "Deposition of Richard Miles (roman front matter).txt"
$G --pages 12 --exhibits 4 --seed 5 --timestamps --video "Hearing video.mpg" --witness "ALEX POE" -o "Hearing of Alex Poe.pts"
$G --pages 12 --seed 6 --nsw --witness "SAMUEL WATTS" -o "NSW hearing.txt"
