#!/usr/bin/env bash
# Rewrites the document fixtures from the sample transcripts (needs python3 and qpdf).
set -euo pipefail
cd "$(dirname "$0")"
tools=../../../../tools
sample=../../../../share/Sample
python3 $tools/text_to_pdf.py "$sample/Deposition of Jane Roe.txt" jane-roe.pdf
python3 $tools/text_to_docx.py "$sample/Deposition of Jane Roe.txt" jane-roe.docx
head -c 3000 "$sample/Deposition of Jane Roe.txt" >opening.txt
python3 $tools/text_to_pdf.py --scan opening.txt scanned.pdf
python3 $tools/text_to_pdf.py opening.txt opening.pdf
qpdf --encrypt user-secret owner-secret 256 -- opening.pdf encrypted.pdf
qpdf --encrypt "" owner-secret 256 --extract=n --print=none -- opening.pdf copy-protected.pdf
printf '%%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R\nthis file was cut off here' >damaged.pdf
rm opening.txt opening.pdf
