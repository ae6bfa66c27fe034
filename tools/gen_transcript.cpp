// Writes realistic synthetic deposition transcripts of any length, in the layouts court reporters print:
// caption and front matter, numbered lines, page headers or footers with page numbers, an optional
// timestamp column, form feeds or blank-line page gaps, Q and A, witnesses sworn, examinations and exhibit
// mentions. Also the New South Wales tagged layout and Timaro transcripts with video tags.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Command-line choices for one transcript; these defaults are what main uses when an option is
// absent.
struct SLayout {
    int iPages = 40;
    int iLinesPerPage = 25;
    int iExhibits = 12;
    unsigned uSeed = 1;
    bool bTimestamps = false;
    bool bFormFeeds = true;
    bool bNumberInFooter = false;
    bool bRomanFrontMatter = false;
    bool bLetterSpaced = true;
    bool bDosLineEnds = true;
    bool bNsw = false;
    std::string szVideo;  // Timaro: video file named in tags
    int iVideoSeconds = 0;
    std::string szWitness = "JANE ROE";
};

// The vocabulary Sentence draws from; its size is taken with sizeof, so words can be added without
// changing other code.
const char* const kWords[] = {
    "the",       "contract",    "meeting", "invoice",  "shipment", "office",  "report",  "email",
    "schedule",  "account",     "you",     "remember", "were",     "present", "when",    "signed",
    "document",  "company",     "board",   "minutes",  "payment",  "March",   "April",   "warehouse",
    "delivery",  "manager",     "said",    "that",     "was",      "not",     "sure",    "about",
    "whether",   "anyone",      "else",    "there",    "after",    "before",  "during",  "call",
    "telephone", "spreadsheet", "numbers", "budget",   "quarter",  "audit",   "records", "file",
    "copy",      "draft"};

// Holds the layout and stream by reference, so both must outlive Write. Body lines are buffered in
// m_page and written a page at a time by FlushPage, which adds header, line numbers, footer and
// page separators; the NSW layout bypasses the buffer. The generator is seeded from the layout, so
// the same options and seed give the same text.
class CTranscriptWriter {
public:
    CTranscriptWriter(const SLayout& layout, std::ostream& out)
        : m_layout(layout), m_out(out), m_random(layout.uSeed)
    {
    }

    // Order matters: the front matter sets m_pagesWritten, which WriteProceedings uses to size the
    // body, and the final FlushPage writes any partly filled page.
    void Write()
    {
        if (m_layout.bNsw) {
            WriteNsw();
            return;
        }
        // A video tag, when named, goes out before the first page header.
        if (!m_layout.szVideo.empty()) {
            Emit("[" + m_layout.szVideo + "]");
        }
        WriteFrontMatter();
        WriteProceedings();
        WriteCertificate();
        FlushPage(true);
    }

private:
    // ---- page assembly ----------------------------------------------------------------------------
    void AddBodyLine(const std::string& text)
    {
        m_page.push_back(text);
        if (static_cast<int>(m_page.size()) == m_layout.iLinesPerPage) {
            FlushPage(false);
        }
    }

    // Pads with blank numbered lines until AddBodyLine flushes the page, so the next content
    // starts on a fresh page; on an empty buffer it adds nothing.
    void FinishPage()
    {
        while (!m_page.empty()) {
            AddBodyLine("");
        }
    }

    // Front page 3 in roman mode gives "iii"; other pages give the decimal m_pageNumber.
    std::string PageLabel() const
    {
        if (m_layout.bRomanFrontMatter && m_inFrontMatter) {
            static const char* const roman[] = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x"};
            return roman[(m_frontPage - 1) % 10];
        }
        return std::to_string(m_pageNumber);
    }

    // Pages after the first are separated by a form feed or two blank lines. The number goes in a
    // header indented by 70 spaces unless footer numbering is on. Front-matter pages in roman mode
    // advance m_frontPage instead of m_pageNumber, so the first body page is still numbered 1.
    void FlushPage(bool last)
    {
        if (m_page.empty()) {
            return;
        }
        if (m_pagesWritten > 0) {
            if (m_layout.bFormFeeds) {
                Emit("\f");
            } else {
                Emit("");
                Emit("");
            }
        }
        std::string label = PageLabel();
        if (!m_layout.bNumberInFooter) {
            Emit(std::string(70, ' ') + label);
            Emit("");
        }
        for (size_t i = 0; i < m_page.size(); ++i) {
            EmitNumbered(static_cast<int>(i) + 1, m_page[i]);
        }
        Emit("");
        if (m_layout.bNumberInFooter) {
            Emit(std::string(36, ' ') + "Page " + label);
        }
        Emit("                   Acme Court Reporting, Inc.  (555) 123-4567");
        m_page.clear();
        ++m_pagesWritten;
        if (m_inFrontMatter && m_layout.bRomanFrontMatter) {
            ++m_frontPage;
        } else {
            ++m_pageNumber;
        }
        (void)last;
    }

    // Line numbers are right-aligned in two columns ("%2d": 7 gives " 7"), and blank body lines
    // print only their number; with timestamps each line shows the clock and then advances it by 2
    // to 10 seconds.
    void EmitNumbered(int lineNumber, const std::string& text)
    {
        char number[16];
        std::snprintf(number, sizeof number, "%2d", lineNumber);
        std::string line;
        if (m_layout.bTimestamps) {
            line = Clock() + "  ";
            m_seconds += 2 + static_cast<int>(m_random() % 9);
        }
        line += number;
        if (!text.empty()) {
            line += "   " + text;
        }
        Emit(line);
    }

    // Starts at 09:32:00 and adds m_seconds: 95 gives 09:33:35; hours wrap at 24.
    std::string Clock() const
    {
        int total = 9 * 3600 + 32 * 60 + m_seconds;
        char clock[16];
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", total / 3600 % 24, total / 60 % 60, total % 60);
        return clock;
    }

    // Every output line, form feeds included, ends with CR LF unless --unix turned DOS line ends
    // off.
    void Emit(const std::string& text) { m_out << text << (m_layout.bDosLineEnds ? "\r\n" : "\n"); }

    // ---- content ----------------------------------------------------------------------------------
    std::string Heading(const std::string& word) const
    {
        if (!m_layout.bLetterSpaced) {
            return word;
        }
        std::string spaced;
        for (char c : word) {
            if (!spaced.empty()) {
                spaced += ' ';
            }
            spaced += c;
        }
        return spaced;
    }

    // Centres in a 60-column field by left padding only: "INDEX" (5 characters) gets (60-5)/2 = 27
    // spaces, and text of 60 or more characters gets none.
    static std::string Centred(const std::string& text)
    {
        int pad = (60 - static_cast<int>(text.size())) / 2;
        return std::string(pad > 0 ? pad : 0, ' ') + text;
    }

    // Writes three front-matter pages, each closed with FinishPage; m_inFrontMatter stays set
    // across them so PageLabel and FlushPage apply roman numbering when it is asked for.
    void WriteFrontMatter()
    {
        m_inFrontMatter = true;
        AddBodyLine(Centred("UNITED STATES DISTRICT COURT"));
        AddBodyLine(Centred("NORTHERN DISTRICT OF CALIFORNIA"));
        AddBodyLine("");
        AddBodyLine("JOHN DOE,                          )");
        AddBodyLine("               Plaintiff,          )");
        AddBodyLine("     vs.                           )  Case No. 24-cv-01234");
        AddBodyLine("ACME CORPORATION,                  )");
        AddBodyLine("               Defendant.          )");
        AddBodyLine("");
        AddBodyLine(Centred("DEPOSITION OF " + m_layout.szWitness));
        AddBodyLine(Centred("San Francisco, California"));
        AddBodyLine(Centred("Tuesday, March 12, 2024"));
        AddBodyLine("");
        AddBodyLine("Reported by: Pat Example, CSR No. 12345");
        FinishPage();

        AddBodyLine(Centred(Heading("APPEARANCES")));
        AddBodyLine("");
        AddBodyLine("For the Plaintiff:");
        AddBodyLine("     MR. ROBERT SMITH, Smith & Partners LLP");
        AddBodyLine("");
        AddBodyLine("For the Defendant:");
        AddBodyLine("     MS. ANNA JONES, Jones Legal Group");
        FinishPage();

        AddBodyLine(Centred(Heading("INDEX")));
        AddBodyLine("WITNESS                                   PAGE");
        AddBodyLine(m_layout.szWitness);
        AddBodyLine("   Examination by Mr. Smith                  4");
        AddBodyLine("   Cross-Examination by Ms. Jones           20");
        AddBodyLine("");
        AddBodyLine(Centred(Heading("EXHIBITS")));
        // The index lists at most 12 exhibits whatever --exhibits says, with page numbers from 5
        // upward.
        for (int e = 1; e <= m_layout.iExhibits && e <= 12; ++e) {
            AddBodyLine("   " + ExhibitName(e) + "  Document                  " + std::to_string(4 + e));
        }
        FinishPage();
        m_inFrontMatter = false;
    }

    // Every seventh number gets a "-A" suffix: 7 gives "Exhibit 7-A", 14 gives "Exhibit 14-A".
    static std::string ExhibitName(int number)
    {
        return "Exhibit " + std::to_string(number) + (number % 7 == 0 ? "-A" : "");
    }

    // Each word advances the shared generator, so any extra call shifts all the random text that
    // follows for the same seed.
    std::string Sentence(int words, bool capitalise = true)
    {
        std::string text;
        for (int i = 0; i < words; ++i) {
            if (i > 0) {
                text += ' ';
            }
            text += kWords[m_random() % (sizeof kWords / sizeof kWords[0])];
        }
        if (capitalise) {
            text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        }
        return text;
    }

    // Splits a long speech over numbered lines the way a reporter's software wraps it.
    void Speak(const std::string& lead, const std::string& text)
    {
        std::string line = lead;
        std::istringstream words(text);
        std::string word;
        while (words >> word) {
            // Wraps before a word that would take the line past 64 characters; continuation lines
            // start with five spaces, and a single longer word still goes on one line.
            if (line.size() + word.size() + 1 > 64) {
                AddBodyLine(line);
                line = "     ";
            }
            // No space is added when the lead or indent already ends in one.
            line += (line.empty() || line.back() == ' ') ? word : " " + word;
        }
        AddBodyLine(line);
    }

    // A roll of 0 marks the next exhibit while any remain, 1 returns to an earlier one once one
    // exists, and every other roll, or a 0 or 1 that cannot apply, asks a plain question; each
    // exchange ends with an answer.
    void WriteQuestionAndAnswer()
    {
        int roll = static_cast<int>(m_random() % 10);
        if (roll == 0 && m_nextExhibit <= m_layout.iExhibits) {
            AddBodyLine("        (" + ExhibitName(m_nextExhibit) + " was marked for identification.)");
            Speak("     Q.   ", "I am handing you what has been marked as " + ExhibitName(m_nextExhibit) +
                                    ". Do you recognise it?");
            ++m_nextExhibit;
        } else if (roll == 1 && m_nextExhibit > 1) {
            // Picks from 1 to m_nextExhibit-1: with m_nextExhibit 4 it gives 1, 2 or 3.
            int earlier = 1 + static_cast<int>(m_random() % (m_nextExhibit - 1));
            Speak("     Q.   ", "Looking again at " + ExhibitName(earlier) + ", " + Sentence(6, false) + "?");
        } else {
            Speak("     Q.   ", Sentence(5 + static_cast<int>(m_random() % 12)) + "?");
        }
        Speak("     A.   ", Sentence(2 + static_cast<int>(m_random() % 14)) + ".");
    }

    void StartExamination(const char* heading, const char* byLine)
    {
        AddBodyLine("");
        AddBodyLine(Centred(heading));
        AddBodyLine("     " + std::string(byLine));
    }

    // Body pages are what remains of --pages after the front matter and one certificate page; with
    // 40 pages and 3 front pages there are 36 body pages, and cross-examination starts once 3 +
    // 36*2/3 = 27 pages are written.
    void WriteProceedings()
    {
        int frontPages = m_pagesWritten;
        int bodyPages = m_layout.iPages - frontPages - 1;
        int crossStart = frontPages + bodyPages * 2 / 3;
        AddBodyLine(Centred(Heading("PROCEEDINGS")));
        AddBodyLine("");
        AddBodyLine("          THE COURT REPORTER:  Please raise your right hand.");
        AddBodyLine("                         " + m_layout.szWitness + ",");
        AddBodyLine("     having been duly sworn, testified as follows:");
        StartExamination("EXAMINATION", "BY MR. SMITH:");
        bool crossed = false;
        // The count is checked only between exchanges, so the last exchange may run onto a further
        // page, which FinishPage then pads out.
        while (m_pagesWritten < frontPages + bodyPages) {
            if (!crossed && m_pagesWritten >= crossStart) {
                StartExamination("CROSS-EXAMINATION", "BY MS. JONES:");
                crossed = true;
            }
            WriteQuestionAndAnswer();
        }
        FinishPage();
    }

    void WriteCertificate()
    {
        AddBodyLine(Centred(Heading("CERTIFICATE")));
        AddBodyLine("");
        AddBodyLine("     I, Pat Example, a Certified Shorthand Reporter, certify that the");
        AddBodyLine("witness was duly sworn and that the foregoing is a true record.");
        AddBodyLine("");
        AddBodyLine("          ______________________________");
        AddBodyLine("          Pat Example, CSR No. 12345");
        FinishPage();
    }

    // New South Wales tagged text: a <DAY tag, page markers, form feeds and the local witness wording.
    void WriteNsw()
    {
        Emit("<DAY 1>");
        int page = 1;
        int line = 0;
        auto endPage = [&] {
            char marker[32];
            // The marker holds the page number followed by two fixed fields.
            std::snprintf(marker, sizeof marker, " .%d/%d/%d", page, 3, 2024);
            Emit(marker);
            Emit("Transcript produced by Acme Court Reporting");
            Emit("\f");
            ++page;
            line = 0;
        };
        auto say = [&](const std::string& text) {
            Emit(text);
            if (++line == m_layout.iLinesPerPage) {
                endPage();
            }
        };
        say("HIS HONOUR: Yes, call the next witness.");
        say(m_layout.szWitness + " (affirmed)");
        say("SWORN AND EXAMINED");
        say("");
        say("MR SMITH");
        int exhibit = 1;
        // Exchanges continue until endPage has moved the page counter past --pages.
        while (page <= m_layout.iPages) {
            int roll = static_cast<int>(m_random() % 12);
            if (roll == 0) {
                say("EXHIBIT #" + std::to_string(exhibit++) + " LETTER DATED 12 MARCH 2024");
                say("");
            } else if (roll == 1) {
                // The letter comes from the exhibit counter modulo 26: counter 3 gives "MFI #D".
                say("MFI #" + std::string(1, static_cast<char>('A' + exhibit % 26)) + " DRAFT REPORT");
                say("");
            } else {
                say("Q. " + Sentence(4 + static_cast<int>(m_random() % 8)) + "?");
                say("A. " + Sentence(2 + static_cast<int>(m_random() % 8)) + ".");
            }
            if (page == m_layout.iPages / 2 && line == 3) {
                say("CROSS-EXAMINATION");
                say("");
                say("MS JONES");
            }
        }
        Emit("WITNESS RETIRED AND EXCUSED");
    }

    const SLayout& m_layout;
    std::ostream& m_out;
    std::mt19937 m_random;
    std::vector<std::string> m_page;
    int m_pagesWritten = 0;
    int m_pageNumber = 1;
    int m_frontPage = 1;
    bool m_inFrontMatter = false;
    int m_nextExhibit = 1;
    int m_seconds = 0;
};

}  // namespace

// Parses options with CLI11, turns --lines into a page count, then writes to standard output or to
// the named file.
int main(int argc, char** argv)
{
    SLayout layout;
    std::string output;
    int lines = 0;
    CLI::App app{"Writes a synthetic deposition transcript", "kap-gen-transcript"};
    app.add_option("-o,--output", output, "Output file (default: standard output)");
    app.add_option("--pages", layout.iPages, "Number of pages")->check(CLI::Range(5, 1000000));
    app.add_option("--lines", lines, "Approximate number of text lines (overrides --pages)");
    app.add_option("--lines-per-page", layout.iLinesPerPage, "Numbered lines a page")
        ->check(CLI::Range(5, 80));
    app.add_option("--exhibits", layout.iExhibits, "Exhibits mentioned")->check(CLI::Range(0, 10000));
    app.add_option("--seed", layout.uSeed, "Random seed");
    app.add_option("--witness", layout.szWitness, "Witness name (in capitals)");
    app.add_flag("--timestamps", layout.bTimestamps, "Add a timestamp column");
    // The "!" prefix makes the flag clear a field whose default is true.
    app.add_flag("!--blank-line-pages", layout.bFormFeeds, "Separate pages by blank lines, not form feeds");
    app.add_flag("--footer-numbers", layout.bNumberInFooter, "Print page numbers in the footer");
    app.add_flag("--roman-front-matter", layout.bRomanFrontMatter, "Number front-matter pages i, ii, iii");
    app.add_flag("!--plain-headings", layout.bLetterSpaced, "Do not letter-space headings");
    app.add_flag("!--unix", layout.bDosLineEnds, "LF line ends (default CR LF)");
    app.add_flag("--nsw", layout.bNsw, "New South Wales tagged layout");
    app.add_option("--video", layout.szVideo, "Timaro: name this video file in a tag before the first line");
    CLI11_PARSE(app, argc, argv);
    if (lines > 0) {
        layout.iPages = std::max(5, lines / (layout.iLinesPerPage + 4));
    }

    if (output.empty()) {
        CTranscriptWriter(layout, std::cout).Write();
        return 0;
    }
    // Binary mode writes the CR LF line ends exactly as Emit produces them.
    std::ofstream file(output, std::ios::binary);
    if (!file) {
        std::cerr << "kap-gen-transcript: cannot write '" << output << "'\n";
        return 1;
    }
    CTranscriptWriter(layout, file).Write();
    // Returns 1 if the stream reported a failure while writing.
    return file.good() ? 0 : 1;
}
