/*
 * Reads a TRN file into the transcript DOM in two passes. RepairInput runs each raw line through
 * CTrnRepair to build corrected XML and takes the page break count from it. ParseRepaired parses
 * that XML through a new file in a scratch folder when one can be written, and otherwise from
 * memory. Read then finds the TRN element, copies its information fields, turns its Notes into
 * Anno elements under the transcript's Annotations, and imports the Transcript_Text children under
 * the speech element. Issue texts met in notes get identifiers from m_issueIds, shared by all
 * notes; each new text is also added to the transcript's issue list.
 */
#include "importer/readers/CTrnReader.h"

#include "control/CScratchFolder.h"

#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/CXmlParser.h"
#include "importer/DomNames.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/TextScan.h"
#include "importer/readers/CTextModeFile.h"
#include "importer/readers/CTrnRepair.h"
#include "importer/readers/CXmlSourceReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

using namespace xercesc;

namespace {

struct DocumentReleaser {
    // Lets DocumentPtr give the parsed document back through Xerces' release() on every return
    // path from Read.
    void operator()(DOMDocument* document) const { document->release(); }
};
using DocumentPtr = std::unique_ptr<DOMDocument, DocumentReleaser>;

// Writes a new file; never one that exists already, nor through a link.
bool WriteNewFile(const std::string& path, const std::string& bytes)
{
    // O_EXCL makes the open fail when the path already exists, and O_NOFOLLOW makes it fail when
    // the last part of the path is a symbolic link; 0600 leaves the file readable by its owner
    // only.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Both the write and the close must succeed, so an error when data is flushed at close also
    // counts as failure.
    return std::fclose(file) == 0 && written;
}

}  // namespace

std::string TrnRangeToPosition(const std::string& range)
{
    int values[4] = {};
    // "3:5,4:10" gives "3 5 4 10"; unless ScanInts reports all four values, the result is empty.
    if (ScanInts(range, "%d:%d,%d:%d", values, 4) != 4) {
        return {};
    }
    return FormatText("%d %d %d %d", values[0], values[1], values[2], values[3]);
}

CTrnReader::CTrnReader(CTranscriptDom& dom, SImportState& state, CImportLog& log)
    : m_dom(dom), m_state(state), m_log(log)
{
}

int CTrnReader::Read(DOMElement* speech)
{
    // Reset here and set by RepairInput from the repair's page break count.
    m_state.iPageCount = 0;
    std::string xml = RepairInput();
    // The corrected XML goes into a folder of the program's own, never beside the user's file.
    CScratchFolder folder("kapmaker-trn");
    std::string tempPath =
        folder.FilePath(std::filesystem::path(m_state.szInputPath).filename().string() + "-tmp.xml");
    // When the scratch folder could not be made, the empty path sends ParseRepaired straight to
    // parsing from memory.
    DocumentPtr document(ParseRepaired(xml, folder.IsMade() ? tempPath : std::string()));
    if (!document) {
        m_log.Paragraph("Failed to load patched-up XML into a DOM");
        // Returns whatever result code the state holds at this point.
        return m_state.iResultCode;
    }
    DOMElement* trn = CTranscriptDom::FirstChildElement(document.get(), u"TRN");
    if (!trn) {
        m_log.Paragraph("The Summation TRN file is malformed - we cannot find the TRN element");
        m_state.SetResult(RESULT_NO_TRN_ELEMENT, "Failed to get TRN element");
        return RESULT_NO_TRN_ELEMENT;
    }
    // All three steps read from the parsed document, which is still alive here; Transcript_Text
    // nodes are deep-copied before it is released.
    CopyInformation(trn);
    ConvertNotes(trn);
    CopyTranscriptText(trn, speech);
    return 0;
}

std::string CTrnReader::RepairInput()
{
    // The repair writes its messages into the importer's log.
    CTrnRepair repair([this](const std::string& text) { m_log.Paragraph(text); });
    CTextModeFile input;
    input.Open(m_state.szInputPath);
    std::string xml;
    // Each line comes with its terminator; a line longer than kMaxLineLength reaches the repair in
    // pieces. A file that cannot be opened gives no lines and empty XML.
    for (std::string line; input.GetLine(line, CTrnRepair::kMaxLineLength);) {
        repair.RepairLine(line, xml);
    }
    m_state.iPageCount = repair.PageBreakCount();
    return xml;
}

DOMDocument* CTrnReader::ParseRepaired(const std::string& xml, const std::string& tempPath)
{
    if (!tempPath.empty()) {
        m_log.ParagraphF("Temporary file to hold corrected XML is '%s'", tempPath.c_str());
        if (WriteNewFile(tempPath, xml)) {
            return CXmlParser::ParseFile(tempPath, m_state, m_log);
        }
    }
    // Reached when there is no temporary path or when the file could not be written.
    m_log.ParagraphF("Cannot write the temporary file '%s' - reading the corrected XML from memory",
                     tempPath.c_str());
    return CXmlParser::ParseText(xml, m_state.szInputPath + "-tmp.xml", m_state, m_log);
}

void CTrnReader::CopyInformation(const DOMElement* trn)
{
    DOMElement* root = m_dom.Root();
    // Each of these four children that is present is copied under Information as a text element of
    // the same name.
    for (const XMLCh* name :
         {u"Source_Loc", u"Transcript_Name", u"Transcript_Description", u"Transcript_Info"}) {
        DOMElement* source = CTranscriptDom::FirstChildElement(trn, name);
        if (!source) {
            continue;
        }
        std::string text = FirstText(m_dom, source);
        m_dom.Append(m_dom.Shortcuts().pInformation, m_dom.CreateTextElement(name, text));
        std::u16string_view which(name);
        bool nameless = m_dom.GetAttribute(root, DOMNAME::Name).empty();
        // Transcript_Name always sets the root's Name, while Transcript_Description sets it only
        // when no Name is set yet. Since the name is handled before the description, a present
        // Transcript_Name wins, and the description is used only when the name is missing.
        if (which == u"Transcript_Name" || (which == u"Transcript_Description" && nameless)) {
            m_dom.SetAttribute(root, DOMNAME::Name, TrimWhiteSpace(text));
        }
    }
}

void CTrnReader::ConvertNotes(const DOMElement* trn)
{
    // The notes join the transcript's own Annotations element, where every reader of the DOM looks for them.
    DOMElement* annotations = m_dom.Shortcuts().pAnnotations;
    DOMElement* notes = CTranscriptDom::FirstChildElement(trn, u"Notes");
    // Counts only Note elements and is used only in the log messages.
    int index = 0;
    for (DOMElement* note = notes ? notes->getFirstElementChild() : nullptr; note;
         note = note->getNextElementSibling()) {
        if (std::u16string_view(note->getTagName()) != u"Note") {
            continue;
        }
        DOMElement* anno = m_dom.CreateElement(DOMNAME::Anno);
        SetNotePosition(note, index++, anno);
        DOMElement* comment = m_dom.CreateElement(DOMNAME::Comment);
        m_dom.Append(anno, comment);
        AppendCommentText(m_dom, comment, m_dom.GetText(CTranscriptDom::FirstChildElement(note, u"Text")));
        if (DOMElement* issues = CTranscriptDom::FirstChildElement(note, DOMNAME::Issues)) {
            CopyIssues(issues, anno);
        }
        // The Anno is appended only after its position, comment and issues have been filled in.
        m_dom.Append(annotations, anno);
    }
}

void CTrnReader::SetNotePosition(const DOMElement* note, int index, DOMElement* anno)
{
    // Without a Range, the Page and PLine attributes serve as both start and end: Page 3 and PLine
    // 7 give the position "3 7 3 7".
    std::string range = m_dom.GetAttribute(note, u"Range");
    if (range.empty()) {
        std::string page = m_dom.GetAttribute(note, u"Page");
        std::string line = m_dom.GetAttribute(note, u"PLine");
        m_log.ParagraphF("Note %d has Page attribute '%s' and PLine attribute '%s'", index, page.c_str(),
                         line.c_str());
        m_dom.SetAttribute(anno, DOMNAME::Position,
                           FormatText("%s %s %s %s", page.c_str(), line.c_str(), page.c_str(), line.c_str()));
        return;
    }
    std::string position = TrnRangeToPosition(range);
    if (position.empty()) {
        m_log.ParagraphF("Warning: Can't parse start page/line, end page/line from Range string '%s'",
                         range.c_str());
        return;
    }
    m_log.ParagraphF("TRN note %d has Range attribute '%s'", index, range.c_str());
    m_dom.SetAttribute(anno, DOMNAME::Position, position);
}

void CTrnReader::CopyIssues(const DOMElement* noteIssues, DOMElement* anno)
{
    DOMElement* issues = m_dom.CreateElement(DOMNAME::Issues);
    m_dom.Append(anno, issues);
    std::string ids;
    // Children other than Issue are skipped. Each issue is copied under the Anno with an ID that
    // IssueId shares across all notes.
    for (DOMElement* source = noteIssues->getFirstElementChild(); source;
         source = source->getNextElementSibling()) {
        if (std::u16string_view(source->getTagName()) != DOMNAME::Issue) {
            continue;
        }
        std::string text = m_dom.GetText(source);
        int id = IssueId(text);
        DOMElement* issue = m_dom.CreateElement(DOMNAME::Issue);
        m_dom.SetIntAttribute(issue, DOMNAME::ID, id);
        m_dom.SetAttribute(issue, DOMNAME::Text, text);
        m_dom.SetAttribute(issue, DOMNAME::Active, "yes");
        m_dom.Append(issues, issue);
        ids += std::to_string(id) + " ";
    }
    // The IDs are joined with a trailing space: IDs 0 and 2 give "0 2 ".
    m_dom.SetAttribute(anno, DOMNAME::IssuesAttr, ids);
}

int CTrnReader::IssueId(const std::string& text)
{
    // The map's size before the insert becomes the new ID, so texts are numbered 0, 1, 2 in the
    // order first seen, and the same text always gets the same ID.
    auto [found, added] = m_issueIds.try_emplace(text, static_cast<int>(m_issueIds.size()));
    if (added) {
        // The transcript's issue list names every issue the notes refer to, so that writers of the
        // transcript (PTF) carry the issue texts with the identifiers.
        DOMElement* issue = m_dom.CreateElement(DOMNAME::Issue);
        m_dom.SetIntAttribute(issue, DOMNAME::ID, found->second);
        m_dom.SetAttribute(issue, DOMNAME::Text, text);
        m_dom.SetAttribute(issue, DOMNAME::Active, "yes");
        m_dom.Append(m_dom.Shortcuts().pIssues, issue);
    }
    return found->second;
}

void CTrnReader::CopyTranscriptText(const DOMElement* trn, DOMElement* speech)
{
    DOMElement* text = CTranscriptDom::FirstChildElement(trn, u"Transcript_Text");
    for (DOMElement* child = text ? text->getFirstElementChild() : nullptr; child;
         child = child->getNextElementSibling()) {
        bool isLine = std::u16string_view(child->getTagName()) == DOMNAME::Line;
        // Only Line children count toward the limit and are checked against it, before the copy,
        // so the speech never holds more than kMaxLines lines. Other children are copied without
        // counting.
        if (isLine && m_state.iLineCount >= SImportState::kMaxLines) {
            throw IMPORTER::CException(
                RESULT_TOO_MANY_LINES,
                "The importer is configured to reject transcripts longer than %d lines",
                SImportState::kMaxLines);
        }
        // A deep import into the transcript's own document, since nodes of the parsed document
        // cannot be appended there and that document is released when Read returns.
        auto* copy = static_cast<DOMElement*>(m_dom.Document()->importNode(child, true));
        if (isLine) {
            // A Line with no text child gets an empty text node as its first child, so every
            // copied Line has one.
            if (!CTranscriptDom::TextChild(copy)) {
                copy->insertBefore(m_dom.CreateText(""), copy->getFirstChild());
            }
            ++m_state.iLineCount;
        }
        m_dom.Append(speech, copy);
    }
}
