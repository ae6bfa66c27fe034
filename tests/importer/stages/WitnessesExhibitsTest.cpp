/*
 * Tests the stage that scans transcript lines for sworn witnesses, examiners and exhibit mentions.
 * It marks them as child elements of their lines, records exhibits in the reader state and splits
 * off the front matter. Found flattens those child elements into strings in document order, and
 * ExhibitName replaces a reference's identifier with its exhibit's name. FrontMatterElements
 * counts the lines and page breaks moved into the front matter. One case runs the NSW token stage
 * instead.
 */
#include "importer/stages/StageFixture.h"

namespace {

class WitnessesExhibitsTest : public StageFixture {
protected:
    // "Witness:Wit1:Name:Status" and the like for every person and exhibit reference, in document order.
    std::vector<std::string> Found()
    {
        std::vector<std::string> found;
        for (xercesc::DOMElement* line : Elements(EDomFilter::Lines)) {
            for (auto* e = line->getFirstElementChild(); e; e = e->getNextElementSibling()) {
                // References and people carry different attributes, so this flag picks which ones
                // go into the string.
                const bool reference = IsElementNamed(e, DOMNAME::ExhibitRef);
                std::string item = (IsElementNamed(e, DOMNAME::Witness)    ? "Witness:"
                                    : IsElementNamed(e, DOMNAME::Examiner) ? "Examiner:"
                                                                           : "Ref:") +
                                   ExhibitName(Attribute(e, DOMNAME::ID));
                // For an exhibit reference the third field is its description; for a person it is
                // the name, followed by the status.
                item += ":" + Attribute(e, reference ? DOMNAME::Desc : DOMNAME::Name);
                if (!reference) {
                    item += ":" + Attribute(e, DOMNAME::Status);
                }
                found.push_back(item);
            }
        }
        return found;
    }
    // Exhibit identifiers come from a counter for the whole program: show the exhibit's name instead.
    std::string ExhibitName(const std::string& id)
    {
        // Searches every Exhibit element for the one whose RefID equals the reference's ID. An ID
        // with no match is returned as it stands.
        for (xercesc::DOMElement* exhibit : Elements(EDomFilter::Exhibits)) {
            if (Attribute(exhibit, DOMNAME::RefID) == id) {
                return m_dom.GetText(CTranscriptDom::FirstChildElement(exhibit, DOMNAME::Name));
            }
        }
        return id;
    }
    void Find() { FindWitnessesAndExhibits(m_dom, m_state, m_log); }
    int FrontMatterElements()
    {
        // Counts only Line and page-break elements below the front-matter node.
        return static_cast<int>(CollectElements(m_dom.FrontMatter(), EDomFilter::LinesAndBreaks).size());
    }
};

TEST_F(WitnessesExhibitsTest, SwornWitnessAndExaminationsShareOneSequence)
{
    AddLines({"  JANE ROE,", "     having been first duly sworn, testified as follows:", "",
              "   CROSS-EXAMINATION", "", "   BY MR. JONES:", "   Q. Good morning.",
              "   DIRECT EXAMINATION (CONT'D)", "   BY MS. SMITH:"});
    AddPageBreak();
    Find();
    // The witness and both examiners draw numbers from one counter, hence Wit1, Exa2 and Exa3. The
    // "(CONT'D)" heading becomes a continued direct examination.
    EXPECT_EQ(Found(), (std::vector<std::string>{"Witness:Wit1:Jane Roe:Sworn",
                                                 "Examiner:Exa2:Mr. Jones:Cross examination",
                                                 "Examiner:Exa3:Ms. Smith:Direct examination continued"}));
}

// A centred oath heading wrapped after the party: the role below, the name above.
TEST_F(WitnessesExhibitsTest, AWrappedRoleTakesTheNameAboveIt)
{
    // The line spoken by the court yields no person; only the two-line heading and the examiner
    // do.
    AddLines({"   THE COURT:  Call your next witness.", "              ROBERT PEREZ, PLAINTIFF'S",
              "                WITNESS, SWORN", "", "   DIRECT EXAMINATION", "   BY MR. SMITH:"});
    AddPageBreak();
    Find();
    EXPECT_EQ(Found(), (std::vector<std::string>{"Witness:Wit1:Robert Perez:Sworn",
                                                 "Examiner:Exa2:Mr. Smith:Direct examination"}));
}

TEST_F(WitnessesExhibitsTest, ExhibitMentionsShareARecordByName)
{
    AddLines({"   (Exhibit 5 was marked for identification.)", "   Q. I show you EXHIBIT 5.",
              "   Q. And Exhibit No. 12-A. as well?", "   A. Yes."});
    AddPageBreak();
    Find();
    // Both mentions of Exhibit 5 point to one record, and capitals in the line become title case
    // in the reference's description. "No." and the trailing full stop are dropped from the name
    // 12-A.
    EXPECT_EQ(Found(),
              (std::vector<std::string>{"Ref:Exhibit 5:   (Exhibit 5 was marked for identification.)",
                                        "Ref:Exhibit 5:   Q. I show you Exhibit 5.",
                                        "Ref:Exhibit 12-A:   Q. And Exhibit No. 12-A. as well?"}));
    ASSERT_EQ(m_state.exhibits.size(), 2u);
    EXPECT_EQ(m_state.exhibits[0].references.size(), 2u);
    // The exhibit record is created with an empty Filename.
    EXPECT_EQ(Attribute(Elements(EDomFilter::Exhibits)[0], DOMNAME::Filename), "");
}

TEST_F(WitnessesExhibitsTest, FrontMatterEndsAtThePageOfTheFirstBodyIndicator)
{
    AddLines({"      CAPTION", "      A P P E A R A N C E S", "   For the plaintiff"});
    AddPageBreak();
    AddLines({"      I N D E X", "   EXHIBITS", "   Exhibit 1  Letter   5"});
    AddPageBreak();
    // The body indicator lies on the third page. The stage backs up from it to the preceding page
    // break, so the two earlier pages become front matter.
    AddLines({"      P R O C E E D I N G S", "   THE COURT: Be seated.", "   (Exhibit 1 was marked.)"});
    AddLines(std::vector<std::string>(10, "   Q. Text."));
    AddPageBreak();
    Find();
    EXPECT_EQ(FrontMatterElements(), 9);  // both pages with their breaks
    // The exhibit listed in the index is not recorded; only the mention in the body is.
    EXPECT_EQ(Found(), (std::vector<std::string>{"Ref:Exhibit 1:   (Exhibit 1 was marked.)"}));
    EXPECT_TRUE(LogHas("Backed up 1 line(s) to page break"));
}

TEST_F(WitnessesExhibitsTest, AnIndexAfterTheTestimonyEndsTheScan)
{
    // Forty question lines, with an exhibit index heading and its listing in the last five.
    std::vector<std::string> lines(40, "   Q. Text.");
    lines[35] = "              E X H I B I T S";
    lines[36] = "   Exhibit 9   Letter   12";
    lines[37] = lines[38] = lines[39] = "   Exhibit 10  Memo     14";
    AddLines(lines);
    AddPageBreak();
    Find();
    // Reaching the index ends the scan, so nothing is found and nothing moves to the front matter.
    EXPECT_TRUE(Found().empty());
    EXPECT_EQ(FrontMatterElements(), 0);
    EXPECT_TRUE(LogHas("Stopped looking for examiners and witnesses at this line:"));
}

TEST_F(WitnessesExhibitsTest, NewSouthWalesTokensAndPeople)
{
    AddLines({"SAMUEL WATTS (affirmed)", "SWORN AND EXAMINED", "", "MR SMITH", "EXHIBIT #A2 LETTER OF",
              "12 MARCH", "", "Q. Text.", "EXHIBIT #A2 again, four lines on", "", "MFI #3, DRAFT", "",
              "<WITNESS RETIRED>"});
    AddPageBreak();
    // The NSW type is set before running the NSW token stage, which reads its own forms such as
    // "(affirmed)" and bracketed tokens.
    m_state.iType = TYPE_NSW;
    ProcessNswTokens(m_dom, m_state, m_log);
    // The description of #A2 joins the wrapped next line in title case. "<WITNESS RETIRED>" adds a
    // witness with no name, numbered Wit3 from the same counter.
    EXPECT_EQ(Found(),
              (std::vector<std::string>{"Witness:Wit1:Samuel Watts:Sworn", "Examiner:Exa2:Mr Smith:Examined",
                                        "Ref:EXHIBIT #A2:Letter Of 12 March", "Ref:MFI #3:, Draft",
                                        "Witness:Wit3::Witness retired"}));
}

TEST_F(WitnessesExhibitsTest, WordsOfTheIndexInsideTheTestimonyNeitherEndTheScanNorStartTheBody)
{
    // A short deposition: an exhibit marked on page 2 in capitals, a party's exhibit late in the testimony.
    AddLines({"   MARY JANE ROE, called as a witness, having been",
              "   first duly sworn, testified as follows:", "   Q. Good morning."});
    AddPageBreak();
    // One capitalised line marking two exhibits yields a reference to each of them.
    AddLines({"   (EXHIBITS 6 AND 7 WERE MARKED.)", "   Q. One more."});
    AddLines(std::vector<std::string>(20, "   A. Text."));
    AddLines(
        {"   Q. PLAINTIFF'S EXHIBIT 12 is the letter?", "   A. Yes.", "   MR. O'BRIEN: Nothing further."});
    AddPageBreak();
    Find();
    // None of these lines ends the scan or begins the body, so nothing moves to the front matter.
    EXPECT_EQ(FrontMatterElements(), 0);
    EXPECT_EQ(Found(),
              (std::vector<std::string>{
                  "Witness:Wit1:Mary Jane Roe:Sworn", "Ref:Exhibit 6:   (Exhibits 6 And 7 Were Marked.)",
                  "Ref:Exhibit 7:   (Exhibits 6 And 7 Were Marked.)",
                  "Ref:Plaintiff's Exhibit 12:   Q. Plaintiff's Exhibit 12 is the letter?"}));
}

TEST_F(WitnessesExhibitsTest, TheCertificateAfterTheTestimonySwearsNobody)
{
    AddLines({"   JANE ROE,", "   having been duly sworn, testified as follows:", "   Q. Good morning.",
              "   A. Hello."});
    AddPageBreak();
    // The certificate's "duly sworn" comes after the testimony and adds no witness.
    AddLines({"             CERTIFICATE OF REPORTER", "   I certify that the witness was duly sworn."});
    AddPageBreak();
    Find();
    EXPECT_EQ(Found(), (std::vector<std::string>{"Witness:Wit1:Jane Roe:Sworn"}));
}

}  // namespace
