#!/usr/bin/env python3
"""Writes a text transcript as a Word 2007 document the way Word saves one: a paragraph for every line, a
manual page break ending every page of the text (pages end at form feeds), and the page break that Word
records where it last laid out a new page at the start of the next page's first run.

    text_to_docx.py [--encoding cp1252|utf-8] INPUT.txt OUTPUT.docx
"""
import argparse
import zipfile
from xml.sax.saxutils import escape

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
</Types>"""

RELATIONSHIPS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>"""


def run(text="", rendered_break=False, page_break=False):
    parts = ["<w:r>"]
    if rendered_break:
        parts.append("<w:lastRenderedPageBreak/>")
    if text:
        parts.append('<w:t xml:space="preserve">%s</w:t>' % escape(text))
    if page_break:
        parts.append('<w:br w:type="page"/>')
    parts.append("</w:r>")
    return "".join(parts)


def document(pages):
    body = []
    for number, lines in enumerate(pages):
        for index, line in enumerate(lines):
            first = index == 0 and number > 0
            last = index == len(lines) - 1 and number < len(pages) - 1
            runs = run(line, rendered_break=first) if line or first else ""
            if last:
                runs += run(page_break=True)
            body.append("<w:p>%s</w:p>" % runs)
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document xmlns:w="%s"><w:body>%s'
            '<w:sectPr><w:pgSz w:w="12240" w:h="15840"/></w:sectPr></w:body></w:document>' % (W, "".join(body)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("--encoding", default="cp1252")
    args = parser.parse_args()
    with open(args.input, encoding=args.encoding, newline="") as file:
        text = file.read().replace("\r\n", "\n")
    pages = [page[1:] if i and page.startswith("\n") else page for i, page in enumerate(text.split("\f"))]
    if len(pages) > 1 and pages[-1].strip() == "":
        pages.pop()
    with zipfile.ZipFile(args.output, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in (("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", RELATIONSHIPS),
                           ("word/document.xml", document([page.rstrip("\n").split("\n") for page in pages]))):
            info = zipfile.ZipInfo(name, date_time=(2024, 3, 12, 9, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)


if __name__ == "__main__":
    main()
