/*
 * Runs an import from start to finish. Import prepares fresh state and an empty document.
 * RunPipeline then opens the optional HTML log, assesses the file type and builds the DOM with
 * that type's reader. Structure stages, page numbering and later stages follow in a fixed order;
 * the structure and later stages are skipped for XML types. Announce between stages reports a
 * rising percentage, logs a timed stage and throws when the user cancels. Any CException becomes
 * the result code and an "Exception:" text, and the log is closed either way.
 */
#include "control/CProgressDlgIntf.h"
#include "importer/CException.h"
#include "importer/CImporter.h"
#include "importer/DomNames.h"
#include "importer/DomWriter.h"
#include "importer/ResultCodes.h"
#include "importer/SourceTypes.h"
#include "importer/TypeAssessment.h"
#include "importer/stages/Stages.h"

namespace {

// Null C strings become empty strings, which the pipeline treats as not given.
std::string Text(const char* text)
{
    return text ? text : "";
}

}  // namespace

int CImporter::Import(const char* inputPath, const char* domOutputPath, const char* logPath,
                      const char* supportDirectory, CLocateVideoDlgIntf* videoLocator,
                      CProgressDlgIntf* progress)
{
    m_pProgress = progress;
    std::string input = Text(inputPath);
    std::string support = Text(supportDirectory);
    try {
        // The log is not open yet, so a cancel or failure here is reported only through the
        // result.
        Prepare();
    } catch (const IMPORTER::CException& error) {
        m_state.SetResult(error.Code(), "Exception: %s", error.Message());
        // The progress pointer is cleared on both exits, so Announce outside an import never
        // reaches the caller's dialog.
        m_pProgress = nullptr;
        return m_state.iResultCode;
    }
    m_state.szInputPath = input;
    m_state.szSupportDirectory = support;
    m_state.pVideoLocator = videoLocator;
    RunPipeline(Text(domOutputPath), Text(logPath));
    m_pProgress = nullptr;
    return m_state.iResultCode;
}

void CImporter::Announce(int percent, const char* text)
{
    if (m_pProgress) {
        m_pProgress->SetPercent(percent);
        m_pProgress->SetStatusText(text);
    }
    m_log.Stage(text);
    // Cancel is checked only after the stage line is logged, so the log shows the stage that was
    // interrupted.
    if (m_pProgress && m_pProgress->TestAndClearCancel()) {
        throw IMPORTER::CException(RESULT_CANCELLED, "Import was cancelled by user");
    }
}

void CImporter::Prepare()
{
    Announce(0, "Preparing for new import");
    // Cursors are dropped before NewDocument replaces the DOM that their element pointers refer
    // to.
    DestroyCursors();
    m_state.ResetForImport();
    m_dom.NewDocument();
}

void CImporter::RunPipeline(const std::string& domOutputPath, const std::string& logPath)
{
    // Without a log path, or when the file cannot be created, the import still runs and every log
    // write is skipped.
    if (!logPath.empty() && m_log.Open(logPath)) {
        // Start resets the stage events, so the performance summary covers only this import.
        m_log.Start();
        m_log.Paragraph(
            "<html><head><title>Log file for Parser 2.1</title></head><body><h4>Log file for Parser 2.1</h4>");
    }
    try {
        m_log.ParagraphF("Reading transcript from file '%s'", m_state.szInputPath.c_str());
        Announce(2, "Assessing transcript type");
        STypeAssessment assessment = AssessTranscriptType(m_state.szInputPath, m_log);
        m_state.iType = assessment.iType;
        m_state.iEolConvention = assessment.iEolConvention;
        m_state.iTextEncoding = assessment.iTextEncoding;
        m_state.szNotATranscript = assessment.szNotATranscript;
        m_state.szDrive = assessment.parts.szDrive;
        m_state.szDirectory = assessment.parts.szDirectory;
        m_state.szFileName = assessment.parts.szFileName;
        m_state.szExtension = assessment.parts.szExtension;
        if (m_state.Source().bNswRules) {
            Announce(4, "Pre-processing tokens for New South Wales");
            m_log.Paragraph("CImporter::nsw() not implemented yet");
        }
        Announce(6, "Building transcript from file");
        // A failed build skips every later stage and the DOM write; BuildDocument has already
        // stored its result code.
        if (BuildDocument() != 0) {
            m_log.Paragraph("Build DOM document failed.");
        } else {
            m_dom.SetAttribute(m_dom.Root(), DOMNAME::Filename, m_state.szInputPath);
            RunStructureStages();
            RunPageNumbering();
            RunLaterStages();
            LogSummary();
            if (!domOutputPath.empty()) {
                Announce(85, "Writing DOM to disk");
                // A failing write throws and becomes the result like a failing stage.
                WriteDomFile(m_dom, domOutputPath, "");
            }
            Announce(100, "Finished processing transcript");
        }
    } catch (const IMPORTER::CException& error) {
        m_state.SetResult(error.Code(), "Exception: %s", error.Message());
        m_log.Paragraph(m_state.szErrorText);
    }
    // Close appends the closing HTML tags and does nothing when no file is open.
    m_log.Close();
}

int CImporter::BuildDocument()
{
    const SSourceType& source = m_state.Source();
    // Readers that do not load a whole document are given a skeleton built with the current line
    // count first.
    if (!source.bLoadsWholeDocument) {
        m_dom.BuildSkeleton(m_state.iLineCount);
    }
    int result = source.pRead(m_dom, m_state, m_log);
    // A reader's nonzero result only fills an empty result code, so a code the reader stored
    // itself is kept.
    if (result != 0 && m_state.iResultCode == 0) {
        m_state.iResultCode = result;
    }
    return result;
}

void CImporter::RunStructureStages()
{
    // XML types skip these text structure stages.
    if (m_state.IsXmlType()) {
        return;
    }
    Announce(8, "Looking for line numbers and timestamps");
    ProfileLineNumbers(m_dom, m_state, m_log);
    Announce(10, "Processing line numbers and timestamps");
    ProcessLineNumbers(m_dom, m_state, m_log);
    Announce(15, "Looking for page breaks");
    FindPageBreaks(m_dom, m_state, m_log);
    Announce(20, "Extracting headers and footers");
    ExtractHeadersAndFooters(m_dom, m_state, m_log);
}

void CImporter::RunPageNumbering()
{
    Announce(25, "Looking for page numbers");
    // Types that number their own pages skip both manual and automatic numbering; the stage is
    // still announced at 25%.
    if (m_state.Source().bNumbersOwnPages) {
        return;
    }
    if (m_state.options.bManualPageNumbering) {
        NumberPagesManually();
    } else if (!m_state.IsXmlType()) {
        NumberPages(m_dom, m_state, m_log);
    }
}

void CImporter::NumberPagesManually()
{
    CDomCursor breaks(m_dom.Root(), EDomFilter::PageBreaks);
    int index = 0;
    while (xercesc::DOMElement* pageBreak = breaks.NextElement()) {
        // Breaks are numbered from iFirstPageNumber - 1 upward; e.g. a first page number of 5
        // gives the first pbreak 4, the next one 5, and so on.
        m_dom.SetIntAttribute(pageBreak, DOMNAME::Number, m_state.options.iFirstPageNumber + index - 1);
        ++index;
    }
}

void CImporter::RunLaterStages()
{
    if (m_state.IsXmlType()) {
        return;
    }
    SImportOptions& options = m_state.options;
    if (options.bEstimatePageLength) {
        // A page length set by the caller is kept, and only 0 triggers estimation; the adjustment
        // runs in either case.
        if (options.iPageLength != 0) {
            m_log.ParagraphF("Not guessing page length - we've been told that all pages are %d lines long",
                             options.iPageLength);
        } else {
            Announce(30, "Estimating the most likely page length");
            options.iPageLength = EstimatePageLength(m_dom, m_state, m_log);
        }
        Announce(35, "Adjusting page lengths");
        AdjustPageLengths(m_dom, m_state, m_log);
    }
    Announce(40, "Filling in missing page numbers");
    FillInPageNumbers(m_dom, m_state, m_log);
    const SSourceType& source = m_state.Source();
    if (source.bNswRules) {
        Announce(45, "Doing New South Wales tokens");
        ProcessNswTokens(m_dom, m_state, m_log);
    } else {
        Announce(50, "Looking for witnesses, examiners, and exhibits");
        FindWitnessesAndExhibits(m_dom, m_state, m_log);
    }
    Announce(55, "Grouping lines into paragraphs");
    // Grouping returns the line count that GetLineCount reports; the total-pages attribute is then
    // written from iPageCount.
    m_state.iLineCount = GroupParagraphs(m_dom, m_state, m_log);
    m_dom.SetIntAttribute(m_dom.Root(), DOMNAME::TotalPages, m_state.iPageCount);
    Announce(60, "Adjusting left margin");
    AdjustLeftMargins(m_dom, m_state, m_log);
    Announce(65, "Checking for bad characters");
    m_state.iBadCharacterCount = RemoveBadCharacters(m_dom, m_state, m_log);
    m_log.ParagraphF("Removed %d bad characters", m_state.iBadCharacterCount);
    // Reference fixing and video identification run only for types whose source description asks
    // for them.
    if (source.eReferences != EReferenceFixup::None) {
        Announce(70, "Fixing up PTF and TRN page, line references");
        FixUpReferences(m_dom, m_state, m_log);
    }
    if (source.eVideos == EVideoStage::Timaro) {
        Announce(75, "Identifying video files");
        IdentifyTimaroVideos(m_dom, m_state, m_log);
    } else if (source.eVideos == EVideoStage::Sanction) {
        Announce(80, "Identifying video files");
        IdentifySanctionVideos(m_dom, m_state, m_log);
    }
}

void CImporter::LogSummary()
{
    const SImportOptions& options = m_state.options;
    m_log.ParagraphF("Transcript has %d pages", m_state.iPageCount);
    // The header and footer counts are exact only after SetHeaderLines or SetFooterLines with a
    // nonnegative value; otherwise they are reported as the largest.
    if (options.bHeaderLinesExact) {
        m_log.ParagraphF("All page headers are %d lines long", options.iMaxHeaderLines);
    } else {
        m_log.ParagraphF("Largest header has %d lines", options.iMaxHeaderLines);
    }
    if (options.bFooterLinesExact) {
        m_log.ParagraphF("All page footers are %d lines long", options.iMaxFooterLines);
    } else {
        m_log.ParagraphF("Largest footer has %d lines", options.iMaxFooterLines);
    }
    // Stages announced after this, writing and finishing, appear in the log below the table and
    // are not counted in it.
    m_log.PerformanceSummary();
}

void CImporter::DestroyCursors()
{
    // Every cursor, the page index, the reference index and the unclaimed exhibits hold pointers
    // into the DOM, so all of them are dropped together.
    for (auto* cursor : {&m_pLines, &m_pVideos, &m_pExhibits, &m_pPeople, &m_pAnnotations, &m_pIssues}) {
        cursor->reset();
    }
    m_pageIndex.clear();
    m_bPageIndexBuilt = false;
    ForgetReferenceIndex();
    m_unclaimedExhibits.clear();
}
