#!/usr/bin/env python3
"""Writes the transcript layout fixtures of tests/data/importer/layouts.

Each fixture is a transcript printed the way court reporters print it (filed federal trial transcripts
with their filing stamps, depositions with word-index pages, caption headers, right-hand time columns,
hearings without line numbers) and, beside it, a .expected file that says what the importer must find:

    P <label>          a printed page begins; label is the page number printed on it
    L <n>\t<text>      a line printed with line number n (blank numbered lines are not listed)
    U\t<text>          a line printed without a line number (index entries, wrapped text, hearings)
    F\t<text>          page furniture (stamp, header, footer, page number): never a line of the text
    W <name>           a witness sworn in the transcript
    E <name>           an exhibit mentioned in the body

Texts are listed with runs of spaces closed up. Every file is drawn from its own seed, so running this
again writes the same bytes.

    tools/make_layout_fixtures.py [--out DIR] [--variant N]
"""

import argparse
import os
import random

# Added to every fixture's seed: 0 writes the committed fixtures, any other value a variant of each layout
# (other words, exhibits, wrapped lines, times and blank lines) to score the importer beyond them.
SEED_SHIFT = 0

WORDS = (
    "the contract meeting invoice shipment office report email schedule account you remember were present "
    "when signed document company board minutes payment warehouse delivery manager said that was not sure "
    "about whether anyone else there after before during call telephone spreadsheet numbers budget quarter "
    "audit records file copy draft patent claim figure product sales engineer design prototype license "
    "royalty market customer supplier agreement notice letter review memo version server software code "
    "release testing launch forecast revenue margin competitor price term renewal dispute response team"
).split()

FIRST_NAMES = ["JANE", "JOHN", "MARY", "ROBERT", "LINDA", "DAVID", "SUSAN", "MICHAEL", "KAREN", "THOMAS"]
LAST_NAMES = ["ROE", "DOE", "MILES", "MAJOR", "HOLLOWAY", "O'BRIEN", "MCALLISTER", "PEREZ", "NAKAMURA"]


# The exhibit forms that mention one exhibit: as printed, and the name the importer gives it.
SINGLE_FORMS = {
    "plain": ("Exhibit {n}", "Exhibit {n}"),
    "lower": ("exhibit {n}", "Exhibit {n}"),
    "number-word": ("Exhibit Number {n}", "Exhibit {n}"),
    "no-caps": ("EXHIBIT NO. {n}", "Exhibit {n}"),
    "decimal": ("Exhibit {n}.1", "Exhibit {n}.1"),
    "letter": ("Exhibit {n}-A", "Exhibit {n}-A"),
    "plaintiff": ("Plaintiff's Exhibit No. {n}", "Plaintiff's Exhibit {n}"),
    "defendant": ("Defendant's Exhibit {n}", "Defendant's Exhibit {n}"),
    "joint": ("Joint Exhibit No. {n}", "Joint Exhibit {n}"),
}


def closed(text):
    return " ".join(text.split())


def title_case(name):
    words = []
    for word in name.split(" "):
        out = ""
        for i, c in enumerate(word):
            out += c.lower() if i > 0 and word[i - 1].isalpha() else c
        words.append(out)
    return " ".join(words)


class Line:
    """One printed body line: its text (without line number or time column) and whether it is numbered."""

    def __init__(self, text, numbered=True):
        self.text = text
        self.numbered = numbered


class Story:
    """The words of a deposition or trial: front matter, witnesses, questions and answers, exhibits."""

    def __init__(self, rnd, trial, exhibit_forms, width=58):
        self.rnd = rnd
        self.trial = trial
        self.forms = exhibit_forms
        self.width = width
        self.mentions = []  # (index of the line that ends the mention, exhibit name)
        self.witnesses = []
        self.lines = []
        self.next_number = 1 + rnd.randrange(0, 20)
        self.marked = []

    # ---- helpers -------------------------------------------------------------------------------------
    def sentence(self, lo, hi, capital=True):
        words = [self.rnd.choice(WORDS) for _ in range(self.rnd.randint(lo, hi))]
        text = " ".join(words)
        return text[0].upper() + text[1:] if capital else text

    def add(self, text, numbered=True):
        self.lines.append(Line(text, numbered))

    def blank(self):
        self.add("")

    def centred(self, text, width=62):
        return " " * max(0, (width - len(text)) // 2) + text

    def speak(self, lead, text, hang="     "):
        """Wraps a speech over lines as the reporter's software does: the lead on the first line."""
        line = lead
        for word in text.split():
            if len(line) + len(word) + 1 > self.width and line.strip():
                self.add(line.rstrip())
                line = hang
            line += word if line.endswith(" ") or not line else " " + word
        self.add(line.rstrip())

    def mention(self, names, phrase, start):
        """Records the names a phrase mentions at the line where the phrase ends: a transcript cut after that
        line still mentions them, even when the answer below was cut off."""
        end = len(self.lines) - 1
        for k in range(start, len(self.lines)):
            if closed(phrase) in closed(" ".join(line.text for line in self.lines[start:k + 1])):
                end = k
                break
        for name in names:
            self.mentions.append((end, name))

    def cut(self, length):
        """Drops the lines from length on, and the mentions they held."""
        self.lines = self.lines[:length]
        self.mentions = [(index, name) for index, name in self.mentions if index < length]

    def exhibits(self, printed_lines):
        """The exhibits mentioned within the first printed_lines lines, in order of first mention."""
        names = []
        for index, name in self.mentions:
            if index < printed_lines and name not in names:
                names.append(name)
        return names

    # ---- exhibit mentions ----------------------------------------------------------------------------
    def exhibit_phrase(self):
        """A phrase that mentions exhibits, and the names it mentions."""
        n = self.next_number
        self.next_number += self.rnd.randint(1, 3)
        form = self.rnd.choice(self.forms)
        if form in SINGLE_FORMS:
            printed, named = SINGLE_FORMS[form]
            return printed.format(n=n), [named.format(n=n)]
        if form == "pair":
            return f"Exhibits {n} and {n + 1}", [f"Exhibit {n}", f"Exhibit {n + 1}"]
        if form == "range":
            self.next_number += 2
            return f"Exhibits {n} through {n + 2}", [f"Exhibit {n}", f"Exhibit {n + 1}", f"Exhibit {n + 2}"]
        if form == "two":
            m = n * 10 + self.rnd.randint(0, 9)
            return f"Exhibit {n} and Exhibit {m}", [f"Exhibit {n}", f"Exhibit {m}"]
        prefix = form.upper()
        separator = self.rnd.choice([" ", "-"])
        return f"{prefix}{separator}{n}", [f"{prefix} {n}"]

    def exhibit_question(self):
        phrase, names = self.exhibit_phrase()
        start = len(self.lines)
        self.ask_about(phrase)
        self.mention(names, phrase, start)

    def ask_about(self, phrase):
        kind = self.rnd.randrange(6)
        if kind == 0:
            self.speak("     Q.   ", f"I'm handing you what has been marked as {phrase}. Do you recognize it?")
            self.speak("     A.   ", self.sentence(2, 6) + ".")
        elif kind == 1:
            self.speak("     Q.   ", f"If you would turn to {phrase}; {self.sentence(4, 9, False)}?")
            self.speak("     A.   ", self.sentence(1, 5) + ".")
        elif kind == 2:
            self.speak("          ", f"({phrase} marked for identification.)", "          ")
        elif kind == 3:
            speaker = self.rnd.choice(["MR. SMITH", "MS. JONES"])
            self.speak(f"          {speaker}:  ", f"We move to admit {phrase}, Your Honor."
                       if self.trial else f"Let's look at {phrase} now.")
            if self.trial:
                self.speak("          THE COURT:  ", "It's admitted.")
        elif kind == 4:
            self.speak("     Q.   ", f"And {phrase} is the {self.sentence(2, 5, False)} you sent?")
            self.speak("     A.   ", "Yes.")
        else:
            self.speak("     Q.   ", f"Is {phrase} the document you reviewed before the {self.sentence(1, 3, False)}?")
            self.speak("     A.   ", self.sentence(2, 8) + ".")

    # ---- parts of the transcript ---------------------------------------------------------------------
    def swear(self, name, wording):
        self.witnesses.append(title_case(name))
        if wording == "called":
            self.speak("          ", f"{name}, called as a witness, having been", "          ")
            self.add("     first duly sworn, testified as follows:")
        elif wording == "sworn":
            self.add(self.centred(f"{name}, PLAINTIFF'S WITNESS, SWORN"))
        else:
            self.add(self.centred(f"{name},"))
            self.add("     having been duly sworn, testified as follows:")

    def examination(self, heading, counsel, pages_of_lines):
        self.blank()
        self.add(self.centred(heading))
        self.add(f"     BY {counsel}:")
        end = len(self.lines) + pages_of_lines
        while len(self.lines) < end:
            roll = self.rnd.randrange(10)
            if roll < 2:
                self.exhibit_question()
            elif roll == 2:
                self.speak("          MR. SMITH:  ", "Objection, form.")
                self.speak("     A.   ", self.sentence(2, 10) + ".")
            else:
                self.speak("     Q.   ", self.sentence(5, 16) + "?")
                self.speak("     A.   ", self.sentence(1, 14) + ".")


# ---- the pages ----------------------------------------------------------------------------------------
def paginate(lines, per_page, rnd, wrap_chance=0.0):
    """Cuts numbered lines into pages of per_page lines; some long lines spill onto an unnumbered line."""
    pages, page = [], []
    for line in lines:
        page.append(line)
        if wrap_chance and len(line.text) > 40 and rnd.random() < wrap_chance:
            cut = line.text.rfind(" ", 0, len(line.text) - 12)
            if cut > len(line.text) - len(line.text.lstrip()) + 10:
                spill = Line("           " + line.text[cut + 1:], numbered=False)
                line.text = line.text[:cut]
                page.append(spill)
        if sum(1 for entry in page if entry.numbered) == per_page:
            pages.append(page)
            page = []
    if page:
        while sum(1 for entry in page if entry.numbered) < per_page:
            page.append(Line(""))
        pages.append(page)
    return pages


class Fixture:
    def __init__(self, name, layout):
        self.name = name
        self.layout = layout
        self.out = []
        self.expected = [f"# layout: {layout}"]

    def emit(self, text=""):
        self.out.append(text)

    def furniture(self, text=""):
        self.emit(text)
        if text.strip():
            self.expected.append(f"F\t{closed(text)}")

    def expect_page(self, label):
        self.expected.append(f"P {label}")

    def expect_line(self, number, text):
        if text.strip():
            self.expected.append(f"L {number}\t{closed(text)}" if number else f"U\t{closed(text)}")

    def write(self, directory, eol):
        with open(os.path.join(directory, self.name + ".txt"), "w", newline="") as out:
            out.write(eol.join(self.out) + eol)
        with open(os.path.join(directory, self.name + ".expected"), "w") as out:
            out.write("\n".join(self.expected) + "\n")


def body_lines(fixture, page, number_format, time_column=None, double=False, right_time=None, shift=0):
    """Prints one page's numbered lines and records them."""
    number = 0
    for line in page:
        if line.numbered:
            number += 1
            label = number_format % number
        else:
            label = " " * len(number_format % 1)
        text = line.text
        row = label + ("   " + text if text else "")
        if time_column:
            stamp = time_column() if line.numbered and text else ""
            row = (stamp or " " * (8 - shift)) + "    " + row
        if right_time and line.numbered and text.strip() and text.lstrip()[:2] in ("Q.", "A.", "MR", "MS", "TH"):
            row = row.ljust(70) + right_time()
        fixture.emit(row.rstrip())
        fixture.expect_line(number if line.numbered else None, text)
        if double:
            fixture.emit("")


class Clock:
    def __init__(self, rnd, start, seconds=True):
        self.rnd = rnd
        self.t = start
        self.seconds = seconds

    def tick(self):
        self.t += self.rnd.randint(2, 25)
        h, m, s = self.t // 3600 % 24, self.t // 60 % 60, self.t % 60
        return f"{h:02d}:{m:02d}:{s:02d}" if self.seconds else f"{h:2d}:{m:02d}"


# ---- stories ------------------------------------------------------------------------------------------
def trial_story(rnd, forms, pages, per_page):
    story = Story(rnd, True, forms)
    add, c = story.add, story.centred
    for text in ["IN THE UNITED STATES DISTRICT COURT", "FOR THE EASTERN DISTRICT OF TEXAS", "MARSHALL DIVISION"]:
        add(c(text))
    story.blank()
    add("ACME WIDGETS, LLC,              )(    CIVIL ACTION NO.")
    add("                                )(    2:15-CV-417-ABC")
    add("VS.                             )(    MARSHALL, TEXAS")
    add("                                )(")
    add("ORBITAL SYSTEMS, INC., ET AL.   )(    MARCH 4, 2016")
    add("                                )(    8:30 A.M.")
    story.blank()
    add(c("TRANSCRIPT OF JURY TRIAL"))
    add(c("MORNING SESSION"))
    add(c("BEFORE THE HONORABLE ANNA B. CLARK"))
    add(c("UNITED STATES DISTRICT JUDGE"))
    story.blank()
    add("APPEARANCES:")
    story.blank()
    add("FOR THE PLAINTIFF:      MR. ROBERT SMITH")
    add("                        SMITH & PARTNERS LLP")
    add("                        100 Main Street")
    add("                        Dallas, Texas 75201")
    story.blank()
    add("FOR THE DEFENDANTS:     MS. ANNA JONES")
    while len(story.lines) % per_page:
        story.blank()
    add("                        JONES LEGAL GROUP")
    add("                        200 Elm Street")
    add("                        Houston, Texas 77002")
    story.blank()
    add("COURT REPORTER:         MS. PAT EXAMPLE, CSR")
    add("                        OFFICIAL REPORTER")
    story.blank()
    add("PROCEEDINGS RECORDED BY MECHANICAL STENOGRAPHY,")
    add("TRANSCRIPT PRODUCED BY COMPUTER-AIDED TRANSCRIPTION.")
    while len(story.lines) % per_page:
        story.blank()
    add(c("P R O C E E D I N G S"))
    story.blank()
    add("          (Jury out.)")
    story.blank()
    add("          COURT SECURITY OFFICER:  All rise.")
    story.blank()
    story.speak("          THE COURT:  ", "Please be seated. Good morning. " + story.sentence(8, 20) + ".")
    story.speak("          MR. SMITH:  ", "Good morning, Your Honor. " + story.sentence(6, 14) + ".")
    story.speak("          THE COURT:  ", "All right. Bring in the jury.")
    add("          (Jury in.)")
    total = pages * per_page
    names = rnd.sample([f"{f} {l}" for f in FIRST_NAMES for l in LAST_NAMES], 3)
    wordings = ["sworn", "called", "plain"]
    rnd.shuffle(wordings)
    share = (total - len(story.lines) - per_page * 2) // 3
    for i, name in enumerate(names):
        story.speak("          THE COURT:  ", "Call your next witness.")
        story.swear(name, wordings[i])
        story.examination("DIRECT EXAMINATION", "MR. SMITH", share * 2 // 3)
        story.examination("CROSS-EXAMINATION", "MS. JONES", share // 3)
        story.speak("          THE COURT:  ", "You may step down.")
    while len(story.lines) < total - per_page:
        story.speak("     Q.   ", story.sentence(5, 16) + "?")
        story.speak("     A.   ", story.sentence(1, 14) + ".")
    story.cut(total - per_page)
    while len(story.lines) % per_page:
        story.blank()
    add(c("CERTIFICATION"))
    story.blank()
    add("          I HEREBY CERTIFY that the foregoing is a true and")
    add("correct transcript from the stenographic notes of the")
    add("proceedings in the above-entitled matter to the best of my")
    add("ability.")
    story.blank()
    add("          /s/ Pat Example")
    add("          PAT EXAMPLE, CSR")
    add("          OFFICIAL REPORTER")
    while len(story.lines) % per_page:
        story.blank()
    return story


def deposition_story(rnd, forms, pages, per_page, witness, wording="plain", index_heading=True):
    story = Story(rnd, False, forms)
    add, c = story.add, story.centred
    add(c("UNITED STATES DISTRICT COURT"))
    add(c("NORTHERN DISTRICT OF CALIFORNIA"))
    story.blank()
    add("JOHN DOE,                          )")
    add("               Plaintiff,          )")
    add("     vs.                           )  Case No. 24-cv-01234")
    add("ACME CORPORATION,                  )")
    add("               Defendant.          )")
    story.blank()
    add(c(f"DEPOSITION OF {witness}"))
    add(c("San Francisco, California"))
    add(c("Tuesday, March 12, 2024"))
    story.blank()
    add("Reported by: Pat Example, CSR No. 12345")
    while len(story.lines) % per_page:
        story.blank()
    add(c("A P P E A R A N C E S"))
    story.blank()
    add("For the Plaintiff:")
    add("     MR. ROBERT SMITH, Smith & Partners LLP")
    story.blank()
    add("For the Defendant:")
    add("     MS. ANNA JONES, Jones Legal Group")
    while len(story.lines) % per_page:
        story.blank()
    if index_heading:
        add(c("I N D E X"))
        add("WITNESS                                      PAGE")
        add(witness)
        add("   Examination by Mr. Smith                     4")
        while len(story.lines) % per_page:
            story.blank()
    story.speak("          THE VIDEOGRAPHER:  ", "We are on the record at 9:32 a.m. " + story.sentence(5, 10) + ".")
    story.swear(witness, wording)
    total = pages * per_page
    story.examination("EXAMINATION", "MR. SMITH", (total - len(story.lines)) * 2 // 3)
    story.examination("EXAMINATION", "MS. JONES", total - len(story.lines) - per_page * 2)
    story.cut(total - per_page)
    while len(story.lines) % per_page:
        story.blank()
    add(c("CERTIFICATE OF REPORTER"))
    story.blank()
    add("     I, Pat Example, a Certified Shorthand Reporter, certify")
    add("that the witness was duly sworn and that the foregoing is a")
    add("true record of the testimony given.")
    story.blank()
    add("          ______________________________")
    add("          Pat Example, CSR No. 12345")
    while len(story.lines) % per_page:
        story.blank()
    return story


def word_index_pages(rnd, story_pages, columns, lines_per_page, page_count):
    """Concordance pages: columns of 'word page:line' entries, wrapped within their column."""
    syllables = "ab ac ad al an ar ba be bo ca ce co da de di en ex fa fi fo ga ge ha he in la le li lo " \
                "ma me mi mo na ne no pa pe pi po ra re ri ro sa se si so ta te ti to un va ve vi".split()
    made = {"".join(rnd.choice(syllables) for _ in range(rnd.randint(2, 4))) for _ in range(900)}
    words = sorted(set(WORDS + [w.lower() for w in FIRST_NAMES]) | made)
    words += [str(rnd.randint(1, 2020)) for _ in range(40)]
    entries = []
    for word in words:
        refs = sorted({(rnd.randint(4, story_pages), rnd.randint(1, 25)) for _ in range(rnd.randint(1, 7))})
        entries.append([word] + [f"{p}:{l}" for p, l in refs])
    width = 78 // columns
    cells = []
    for entry in entries:
        row = entry[0]
        for ref in entry[1:]:
            if len(row) + len(ref) + 1 > width - 2:
                cells.append(row)
                row = "  " + ref
            else:
                row += " " + ref
        cells.append(row)
    pages = []
    per_page = lines_per_page * columns
    for start in range(0, len(cells), per_page):
        chunk = cells[start:start + per_page]
        rows = []
        for r in range(lines_per_page):
            row = ""
            for col in range(columns):
                i = col * lines_per_page + r
                if i < len(chunk):
                    row = row.ljust(col * width) + chunk[i]
            if row.strip():
                rows.append(row)
        pages.append(rows)
        if len(pages) == page_count:
            break
    return pages


# ---- layouts ------------------------------------------------------------------------------------------
def filing_stamp(style, page, total, page_id, wrap_id, plain):
    """The stamp a court's filing system prints at the top of a page, in one of the district styles."""
    if style == "colon":
        stamp = f"Case: 1:17-cv-01234 Document #: 145 Filed: 05/03/19 Page {page} of {total}"
        return stamp if plain else stamp + f" PageID #:{page_id}"
    if style == "ecf":
        return f"Case 1:17-cv-00123-PLM ECF No. 45, PageID.{page_id} Filed 01/02/18 Page {page} of {total}"
    stamp = f"Case 2:15-cv-00417-ABC Document 212 Filed 03/04/16 Page {page} of {total}"
    if not plain:
        stamp += f" PageID #:" if wrap_id else f" PageID #: {page_id}"
    return stamp


def federal(name, seed, pages=46, first_page=1, stamp_offset=0, indent=0, wrap_id=False, number_at="right",
            time=False, double=False, plain_stamp=False, forms=None, page_id=31877, spill=0.04, cover=False,
            untimed_shift=0, stamp_style="default", index=None):
    """A federal trial transcript as filed: the filing stamp, the reporter's page number, 25 lines, and
    optionally word-index pages at the end."""
    rnd = random.Random(seed + SEED_SHIFT)
    fixture = Fixture(name, "federal-filed")
    forms = forms or ["px", "dx", "ptx", "dtx", "jx", "plaintiff", "defendant", "joint"]
    story = trial_story(rnd, forms, pages, 25)
    clock = Clock(rnd, 8 * 3600 + 31 * 60)
    paged = paginate(story.lines, 25, rnd, spill)
    if cover:  # the caption page printed without line numbers
        paged[0] = [Line(line.text, numbered=False) for line in paged[0] if line.text.strip()]
    if index:
        paged += [[Line(row, numbered=False) for row in rows]
                  for rows in word_index_pages(rnd, len(paged), index["columns"], index["lines"], index["pages"])]
    total = len(paged) + stamp_offset + rnd.randint(0, 30)
    for p, page in enumerate(paged):
        reporter = first_page + p
        stamp_page = p + 1 + stamp_offset
        stamp = filing_stamp(stamp_style, stamp_page, total, page_id + p, wrap_id, plain_stamp)
        if number_at == "stamp":
            stamp = stamp.ljust(88) + f"{reporter}"
        fixture.expect_page(reporter)
        fixture.furniture(" " * indent + stamp)
        if wrap_id and not plain_stamp:
            fixture.furniture(" " * indent + f"{page_id + p}")
        fixture.emit("")
        if number_at == "right":
            fixture.furniture(f"{reporter:>76}")
            fixture.emit("")
        elif number_at == "left":
            fixture.furniture(f"{reporter}")
            fixture.emit("")
        timed = time and p >= 2
        if page and not page[0].numbered and index and p >= len(paged) - index["pages"]:
            for line in page:
                fixture.emit(line.text)
                fixture.expect_line(None, line.text)
        else:
            body_lines(fixture, page, "%2d", clock.tick if timed else (lambda: "") if time else None, double,
                       shift=0 if timed else untimed_shift)
        if number_at == "footer":
            fixture.emit("")
            fixture.furniture(f"{reporter:^70}".rstrip())
        for _ in range(rnd.randint(0, 2)):
            fixture.emit("")
    for name_ in story.exhibits(len(story.lines)):
        fixture.expected.append(f"E {name_}")
    for witness in story.witnesses:
        fixture.expected.append(f"W {witness}")
    return fixture


def deposition(name, layout, seed, pages, header, footer, index=None, form_feed=True, time=None, caption=False,
               forms=None, witness="JANE ROE", wording="plain", number_format="%2d", right_time=False, top_margin=0,
               time_seconds=False):
    """A deposition with form feeds: header and footer furniture with the page number, 25 numbered lines,
    and optionally word-index pages at the end."""
    rnd = random.Random(seed + SEED_SHIFT)
    fixture = Fixture(name, layout)
    forms = forms or ["plain", "lower", "number-word", "no-caps", "pair", "range", "two", "decimal", "letter",
                      "plaintiff"]
    story = deposition_story(rnd, forms, pages, 25, witness, wording)
    paged = paginate(story.lines, 25, rnd)
    clock = Clock(rnd, 9 * 3600 + 30 * 60, seconds=time_seconds)
    index_pages = word_index_pages(rnd, len(paged), index["columns"], index["lines"], index["pages"]) if index else []
    label = 0
    for p, page in enumerate(paged + index_pages):
        is_index = p >= len(paged)
        label = (p - len(paged) + 1) if is_index and index.get("restart") else p + 1
        if p > 0 and form_feed:
            fixture.emit("\f")
        elif p == 0:
            for _ in range(top_margin):
                fixture.emit("")
        fixture.expect_page(label)
        for row in header(label):
            fixture.furniture(row)
        if is_index:
            for row in page:
                fixture.emit(row)
                fixture.expect_line(None, row)
        else:
            body_lines(fixture, page, number_format,
                       right_time=(clock.tick if right_time and p >= 3 else None))
        for row in footer(label):
            fixture.furniture(row)
    for name_ in story.exhibits(len(story.lines)):
        fixture.expected.append(f"E {name_}")
    for witness_ in story.witnesses:
        fixture.expected.append(f"W {witness_}")
    return fixture


def hearing(name, seed, pages, form_feed, number_place, min_lines=18, max_lines=40, running_head=None,
            total_pages=False):
    """A hearing transcript without line numbers: pages of varying length, the page number printed."""
    rnd = random.Random(seed + SEED_SHIFT)
    fixture = Fixture(name, "hearing-unnumbered")
    story = Story(rnd, True, ["plain", "lower", "plaintiff", "defendant"], width=66)
    story.add(story.centred("IN THE CIRCUIT COURT OF COOK COUNTY, ILLINOIS", 72))
    story.add(story.centred("COUNTY DEPARTMENT, CHANCERY DIVISION", 72))
    story.blank()
    story.add("   GREENFIELD HOLDINGS, INC.,        )")
    story.add("                Plaintiff,           )   No. 2019 CH 04417")
    story.add("        v.                           )")
    story.add("   LAKESHORE PARTNERS LP,            )")
    story.add("                Defendant.           )")
    story.blank()
    story.add(story.centred("REPORT OF PROCEEDINGS had at the hearing of the above-entitled", 72))
    story.add(story.centred("cause before the HONORABLE MARIA T. NUNEZ, Judge of said Court,", 72))
    story.add(story.centred("on the 14th day of June, 2021, at 10:00 a.m.", 72))
    story.blank()
    target = pages * (min_lines + max_lines) // 2
    while len(story.lines) < target:
        roll = rnd.randrange(12)
        if roll == 0:
            phrase, names = story.exhibit_phrase()
            start = len(story.lines)
            story.speak("        MS. JONES:  ", f"Your Honor, I would direct the Court to {phrase} in the binder.",
                        "   ")
            story.mention(names, phrase, start)
        elif roll < 5:
            story.speak("        THE COURT:  ", story.sentence(6, 30) + ".", "   ")
        else:
            speaker = rnd.choice(["MR. SMITH", "MS. JONES"])
            story.speak(f"        {speaker}:  ", story.sentence(10, 45) + ".", "   ")
        if rnd.random() < 0.3:
            story.blank()
    lines = [line for line in story.lines]
    at = 0
    printed = 0
    for p in range(pages):
        length = rnd.randint(min_lines, max_lines)
        page = lines[at:at + length]
        at += length
        printed = min(at, len(lines))
        if not page:
            break
        label = p + 1
        if p > 0 and form_feed:
            fixture.emit("\f")
        fixture.expect_page(label)
        if running_head:
            fixture.furniture(running_head)
        number = f"Page {label} of {pages}" if total_pages else f"- {label} -"
        if number_place == "top":
            fixture.furniture(f"{number:>72}" if total_pages else f"{number:^72}".rstrip())
            fixture.emit("")
        for line in page:
            fixture.emit(line.text)
            fixture.expect_line(None, line.text)
        if number_place == "bottom":
            fixture.emit("")
            fixture.furniture(f"{'Page ' + str(label):>74}")
        if not form_feed:
            for _ in range(rnd.randint(2, 4)):
                fixture.emit("")
    for name_ in story.exhibits(printed):
        fixture.expected.append(f"E {name_}")
    return fixture


def deposition_without_form_feeds(name, seed, pages, witness):
    """A deposition exported without form feeds: a running head that carries the page number inside a line
    of text, an unnumbered cover page, and one or two blank lines between pages."""
    rnd = random.Random(seed + SEED_SHIFT)
    fixture = Fixture(name, "caption-header")
    story = deposition_story(rnd, ["plain", "pair", "lower", "plaintiff", "defendant"], pages, 25, witness,
                             "called", index_heading=False)
    paged = paginate(story.lines, 25, rnd)
    paged[0] = [Line(line.text, numbered=False) for line in paged[0] if line.text.strip()][:12]
    for p, page in enumerate(paged):
        label = p + 1
        fixture.expect_page(label)
        if p > 0:
            fixture.furniture(f"  Doe v. Acme Corporation - Deposition of {title_case(witness)}{'Page ' + str(label):>18}")
            fixture.emit("")
        body_lines(fixture, page, "%2d")
        fixture.emit("")
        fixture.furniture("      Northern California Reporters  (415) 555-0199")
        for _ in range(rnd.randint(1, 2)):
            fixture.emit("")
    for name_ in story.exhibits(len(story.lines)):
        fixture.expected.append(f"E {name_}")
    for witness_ in story.witnesses:
        fixture.expected.append(f"W {witness_}")
    return fixture


def right_number(width=70):
    return lambda label: [f"{label:>{width}}", ""]


def footer_line(text):
    return lambda label: ["", text]


def fixtures():
    made = [
        federal("federal-stamp-right", 11, pages=46, number_at="right"),
        federal("federal-stamp-wrapped-times", 12, pages=44, first_page=87, stamp_offset=0, indent=3,
                wrap_id=True, number_at="left", time=True, double=True, page_id=4512, untimed_shift=1),
        federal("federal-stamp-number-at-end", 13, pages=48, first_page=60, stamp_offset=59,
                number_at="stamp", page_id=31818, spill=0.08, cover=True,
                forms=["px", "ptx", "dtx", "plaintiff", "defendant", "plain"]),
        federal("federal-stamp-plain-double", 14, pages=42, number_at="left", double=True, plain_stamp=True,
                indent=6, forms=["plain", "lower", "jx", "dx", "joint"]),
        deposition("word-index-header", "word-index", 21, pages=38, header=right_number(),
                   footer=footer_line("                   Acme Court Reporting, Inc.  (555) 123-4567"),
                   index={"columns": 4, "lines": 30, "pages": 5}),
        deposition("word-index-restart-footer", "word-index", 22, pages=36,
                   header=lambda label: ["  Doe v. Acme Corporation                              Jane Roe",
                                         ""],
                   footer=lambda label: ["", f"{'Page ' + str(label):^64}".rstrip()],
                   index={"columns": 5, "lines": 46, "pages": 6, "restart": True}, witness="MARY MAJOR",
                   wording="called"),
        deposition("caption-header", "caption-header", 31, pages=42,
                   header=lambda label: [
                       "     DOE v. ACME CORPORATION               DEPOSITION OF JANE ROE",
                       f"     MARCH 12, 2024{'Page ' + str(label):>52}", ""],
                   footer=footer_line("          Acme Court Reporting, Inc. - www.acmereporting.example"),
                   wording="called", witness="ROBERT O'BRIEN", top_margin=2),
        deposition("right-time-column", "right-time", 41, pages=40, header=lambda label: [""],
                   footer=lambda label: ["", f"{label:>40}"], right_time=True, witness="SUSAN PEREZ"),
        federal("federal-colon-stamp-footer-number", 15, pages=40, first_page=212, stamp_offset=211,
                number_at="footer", stamp_style="colon", page_id=2345, index={"columns": 4, "lines": 25, "pages": 4},
                forms=["plain", "plaintiff", "defendant", "px", "dx"]),
        federal("federal-ecf-stamp-times", 16, pages=41, number_at="right", stamp_style="ecf", page_id=1180,
                time=True, indent=2, forms=["jx", "ptx", "dtx", "lower", "pair", "range"]),
        hearing("hearing-form-feeds", 51, pages=45, form_feed=True, number_place="top"),
        hearing("hearing-printed-numbers", 52, pages=42, form_feed=False, number_place="bottom"),
        hearing("hearing-running-head", 53, pages=41, form_feed=False, number_place="top", min_lines=22,
                max_lines=34, running_head="     GREENFIELD v. LAKESHORE - HEARING - JUNE 14, 2021", total_pages=True),
        deposition("right-time-column-seconds", "right-time", 42, pages=41, header=right_number(74),
                   footer=footer_line("              Certified Shorthand Reporters of Ohio"), right_time=True,
                   witness="DAVID NAKAMURA", wording="called", time_seconds=True),
        deposition("word-index-page-of-footer", "word-index", 23, pages=37,
                   header=lambda label: [""],
                   footer=lambda label: ["", f"{'Page ' + str(label) + ' of 43':>70}"],
                   index={"columns": 5, "lines": 40, "pages": 6}, witness="KAREN PEREZ", top_margin=1),
        deposition_without_form_feeds("caption-header-no-form-feeds", 32, pages=40, witness="LINDA MILES"),
    ]
    return made


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "tests", "data", "importer", "layouts"))
    parser.add_argument("--variant", type=int, default=0,
                        help="write variant N of every fixture (other words, exhibits and spacing) in place of the committed ones")
    args = parser.parse_args()
    global SEED_SHIFT
    SEED_SHIFT = args.variant * 1000
    os.makedirs(args.out, exist_ok=True)
    for i, fixture in enumerate(fixtures()):
        fixture.write(args.out, "\r\n" if i % 2 == 0 else "\n")


if __name__ == "__main__":
    main()
