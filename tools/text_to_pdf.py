#!/usr/bin/env python3
"""Prints a text transcript to PDF the way court-reporting programs do: one PDF page for every page of the
text (pages end at form feeds), Courier 12 pt at 10 characters an inch, one text line per row, and each run of
words placed on its own at the column where the text has it (line numbers, text, page numbers and footers
are separate text objects, as in reporters' PDFs).

    text_to_pdf.py [--scan] [--encoding cp1252|utf-8] INPUT.txt OUTPUT.pdf

--scan writes the same pages as grey images without any text, as a scanner would.
"""
import argparse
import re
import zlib

PAGE_WIDTH, PAGE_HEIGHT = 612, 792  # US Letter in points
LEFT, TOP = 54, 54
FONT_SIZE, CHAR_WIDTH = 12, 7.2
LINE_PITCH = 23.4


def pages_of(text):
    text = text.replace("\r\n", "\n").replace("\r", "\n")
    pages = text.split("\f")
    if pages and pages[-1].strip() == "":
        pages.pop()
    # the line end after a form feed belongs to the form feed's line, not to the next page
    return [(page[1:] if i and page.startswith("\n") else page).split("\n") for i, page in enumerate(pages)]


def pdf_string(text):
    data = text.encode("cp1252", errors="replace")
    return b"(" + data.replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)") + b")"


def text_page(lines):
    out = [b"BT /F1 %d Tf" % FONT_SIZE]
    for row, line in enumerate(lines):
        y = PAGE_HEIGHT - TOP - row * LINE_PITCH
        for match in re.finditer(r"\S+(?: \S+)*", line.expandtabs(6)):
            x = LEFT + match.start() * CHAR_WIDTH
            out.append(b"1 0 0 1 %.2f %.2f Tm %s Tj" % (x, y, pdf_string(match.group())))
    out.append(b"ET")
    return b"\n".join(out)


def scan_page(_lines):
    return b"q %d 0 0 %d 0 0 cm /Im1 Do Q" % (PAGE_WIDTH, PAGE_HEIGHT)


def write_pdf(path, contents, scan):
    objects = []  # bodies; object n is objects[n - 1]

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    pages = add(None)
    if scan:
        pixels = zlib.compress(bytes(range(16)) * 64)  # a 32 x 32 grey pattern
        resource = add(b"<< /Type /XObject /Subtype /Image /Width 32 /Height 32 /ColorSpace /DeviceGray "
                       b"/BitsPerComponent 8 /Filter /FlateDecode /Length %d >>\nstream\n" % len(pixels) +
                       pixels + b"\nendstream")
        resources = b"<< /XObject << /Im1 %d 0 R >> >>" % resource
    else:
        font = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>")
        resources = b"<< /Font << /F1 %d 0 R >> >>" % font
    kids = []
    for content in contents:
        data = zlib.compress(content)
        stream = add(b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(data) + data + b"\nendstream")
        kids.append(add(b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] /Resources %s /Contents %d 0 R >>"
                        % (pages, PAGE_WIDTH, PAGE_HEIGHT, resources, stream)))
    objects[catalog - 1] = b"<< /Type /Catalog /Pages %d 0 R >>" % pages
    objects[pages - 1] = b"<< /Type /Pages /Count %d /Kids [%s] >>" % (
        len(kids), b" ".join(b"%d 0 R" % kid for kid in kids))

    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, catalog, xref)
    with open(path, "wb") as file:
        file.write(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("--scan", action="store_true", help="pages as images, without text")
    parser.add_argument("--encoding", default="cp1252")
    args = parser.parse_args()
    with open(args.input, encoding=args.encoding) as file:
        text = file.read()
    make = scan_page if args.scan else text_page
    write_pdf(args.output, [make(lines) for lines in pages_of(text)], args.scan)


if __name__ == "__main__":
    main()
