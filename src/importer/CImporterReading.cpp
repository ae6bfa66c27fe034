/*
 * Reads the imported transcript DOM back out through pull-style calls: each Get* call copies one
 * element's data into caller buffers and returns a FETCH code, or a "no more" code with error text
 * once its walk is exhausted. Videos, exhibits, people, lines, annotations and issues each keep
 * their own CDomCursor, which the matching Begin* method creates on the first fetch, so the
 * streams can be read interleaved, and a Begin* call replaces the cursor to restart that walk.
 * Exhibit references and page info instead use indexes built by one DOM walk and reused while
 * their built flag is set. Every fetch starts by clearing the result state.
 */
#include "importer/CImporter.h"
#include "importer/DomNames.h"
#include "importer/ResultCodes.h"

#include <xercesc/util/XMLString.hpp>

#include <strings.h>
#include <cstdio>

using namespace xercesc;
namespace N = DOMNAME;

namespace {

// Output pointers are optional: a null one is skipped, so callers pass null for values they do not
// want.
void SetIf(int* target, int value)
{
    if (target) {
        *target = value;
    }
}

// Empties a caller buffer only when it has room for the terminator; a null buffer or a zero length
// leaves it untouched.
void ClearBuffer(char* buffer, int length)
{
    if (buffer && length > 0) {
        buffer[0] = '\0';
    }
}

bool NameIs(const DOMNode* node, const XMLCh* name)
{
    return XMLString::equals(node->getNodeName(), name);
}

// The absolute number of the Line that holds an element, or -1.
int HoldingLine(const DOMElement* element, const CTranscriptDom& dom)
{
    const DOMNode* parent = element ? element->getParentNode() : nullptr;
    // Only a direct parent named Line counts; a null element, a deeper nesting or a non-element
    // parent all give -1.
    if (!parent || parent->getNodeType() != DOMNode::ELEMENT_NODE || !NameIs(parent, DOMNAME::Line)) {
        return -1;
    }
    return dom.GetIntAttribute(static_cast<const DOMElement*>(parent), DOMNAME::AbsNum, -1);
}

std::u16string Wide(const char* text, const CTranscriptDom& dom)
{
    // Null text is widened as the empty string.
    return dom.ToWide(text ? text : "");
}

}  // namespace

void CImporter::BeginResult()
{
    // Clears the code and text the previous call left, so a caller checking the result after a
    // successful fetch sees 0.
    m_state.iResultCode = 0;
    m_state.szErrorText.clear();
}

int CImporter::SetFetchResult(int code, const char* text)
{
    // The text goes through a "%s" format, so a percent sign in it is never read as a directive;
    // returning the code lets fetchers return this call directly.
    m_state.SetResult(code, "%s", text);
    return code;
}

DOMElement* CImporter::FetchNext(std::unique_ptr<CDomCursor>& cursor, void (CImporter::*begin)())
{
    // On the first fetch the cursor is still null, so the given Begin method, which must assign
    // this same member, creates it; the reference then sees the new cursor.
    if (!cursor) {
        (this->*begin)();
    }
    // Repeated here because later fetches run no Begin method.
    BeginResult();
    return cursor->NextElement();
}

// Videos

void CImporter::BeginVideos()
{
    BeginResult();
    // When the DOM has a Videos shortcut element only that subtree is walked; otherwise the filter
    // runs over the whole document.
    DOMElement* videos = m_dom.Shortcuts().pVideos;
    m_pVideos = std::make_unique<CDomCursor>(videos ? videos : m_dom.Root(), EDomFilter::Videos);
}

int CImporter::GetNextVideo(char* fileName, int fileNameLength, int* startMs, int* durationMs, int* startLine,
                            int* endLine)
{
    DOMElement* video = FetchNext(m_pVideos, &CImporter::BeginVideos);
    if (!video) {
        return SetFetchResult(FETCH_NO_MORE_VIDEOS, "No more videos to fetch");
    }
    m_dom.CopyOut(m_dom.GetAttribute(video, N::Filename), fileName, fileNameLength);
    int start = m_dom.GetIntAttribute(video, N::StartMs, 0);
    SetIf(startMs, start);
    // Duration is derived, e.g. StartMs 5000 and EndMs 12500 give 7500.
    SetIf(durationMs, m_dom.GetIntAttribute(video, N::EndMs, 0) - start);
    SetIf(startLine, m_dom.GetIntAttribute(video, N::StartLineNum, 0));
    SetIf(endLine, m_dom.GetIntAttribute(video, N::EndLineNum, 0));
    return FETCH_VIDEO;
}

// Exhibits and their references

void CImporter::BeginExhibits()
{
    BeginResult();
    DOMElement* exhibits = m_dom.Shortcuts().pExhibits;
    m_pExhibits = std::make_unique<CDomCursor>(exhibits ? exhibits : m_dom.Root(), EDomFilter::Exhibits);
}

int CImporter::GetNextExhibit(char* refId, int refIdLength, char* name, int nameLength, char* fileName,
                              int fileNameLength)
{
    DOMElement* exhibit = FetchNext(m_pExhibits, &CImporter::BeginExhibits);
    if (!exhibit) {
        return SetFetchResult(FETCH_NO_MORE_EXHIBITS, "No more exhibits to fetch");
    }
    m_dom.CopyOut(m_dom.GetAttribute(exhibit, N::RefID), refId, refIdLength);
    // The name is the text of the first Name child element, not an attribute.
    m_dom.CopyOut(m_dom.GetText(CTranscriptDom::FirstChildElement(exhibit, N::Name)), name, nameLength);
    m_dom.CopyOut(m_dom.GetAttribute(exhibit, N::Filename), fileName, fileNameLength);
    return FETCH_EXHIBIT;
}

// One walk over exhibit references and page breaks groups references by their ID attribute and
// pairs each with the first PageBreak after it in document order; references after the last break
// keep a null break.
void CImporter::BuildReferenceIndex()
{
    m_referenceIndex.clear();
    // Stores the list and an index rather than a pointer to the entry, because later push_back
    // calls on the same list can reallocate and move its entries.
    std::vector<std::pair<std::vector<SReferenceEntry>*, std::size_t>> awaitingBreak;
    CDomCursor cursor(m_dom.Root(), EDomFilter::ExhibitRefsAndBreaks);
    while (DOMElement* node = cursor.NextElement()) {
        if (NameIs(node, N::PageBreak)) {
            // Every reference seen since the previous break gets this break, e.g. references A and
            // B followed by break 12 both point at 12.
            for (auto [references, index] : awaitingBreak) {
                (*references)[index].pNextBreak = node;
            }
            awaitingBreak.clear();
        } else {
            // operator[] makes an empty list the first time an ID is seen.
            std::vector<SReferenceEntry>& references = m_referenceIndex[node->getAttribute(N::ID)];
            awaitingBreak.emplace_back(&references, references.size());
            references.push_back({node, nullptr});
        }
    }
    m_bReferenceIndexBuilt = true;
}

void CImporter::ForgetReferenceIndex()
{
    // m_pReferences is nulled with the index because it points into a list the clear destroys; the
    // next reference fetch then begins again.
    m_referenceIndex.clear();
    m_bReferenceIndexBuilt = false;
    m_pReferences = nullptr;
}

void CImporter::BeginExhibitReferences(const char* exhibitId)
{
    BeginResult();
    if (!m_bReferenceIndexBuilt) {
        BuildReferenceIndex();
    }
    // The exhibit ID is widened to match the index keys; an unknown ID selects the shared empty
    // list, so the first fetch reports no more references.
    auto found = m_referenceIndex.find(Wide(exhibitId, m_dom));
    static const std::vector<SReferenceEntry> none;
    m_pReferences = found == m_referenceIndex.end() ? &none : &found->second;
    m_iNextReference = 0;
}

int CImporter::GetNextExhibitReference(char* description, int descriptionLength, char* pageNumber,
                                       int pageNumberLength)
{
    if (!m_pReferences) {
        // Without a prior BeginExhibitReferences call, the walk starts for the empty exhibit ID.
        BeginExhibitReferences("");
    }
    BeginResult();
    // Reset before the range check, so after the last reference m_iLastReferenceLine reads -1
    // rather than the previous reference's line.
    m_iLastReferenceLine = -1;
    if (m_iNextReference >= m_pReferences->size()) {
        return SetFetchResult(FETCH_NO_MORE_EXHIBIT_REFERENCES, "No more exhibit instances to fetch");
    }
    const SReferenceEntry& entry = (*m_pReferences)[m_iNextReference++];
    m_iLastReferenceLine = HoldingLine(entry.pReference, m_dom);
    m_dom.CopyOut(m_dom.GetAttribute(entry.pReference, N::Desc), description, descriptionLength);
    // The page number is that of the break following the reference.
    m_dom.CopyOut(m_dom.GetAttribute(entry.pNextBreak, N::Number), pageNumber, pageNumberLength);
    return FETCH_EXHIBIT_REFERENCE;
}

// People

void CImporter::BeginPeople()
{
    BeginResult();
    m_pPeople = std::make_unique<CDomCursor>(m_dom.Root(), EDomFilter::People);
}

int CImporter::GetNextPerson(char* id, int idLength, char* name, int nameLength, char* status,
                             int statusLength)
{
    DOMElement* person = FetchNext(m_pPeople, &CImporter::BeginPeople);
    // Set before the null check; HoldingLine gives -1 for null, so the end of the list leaves -1.
    m_iLastPersonLine = HoldingLine(person, m_dom);
    if (!person) {
        return SetFetchResult(FETCH_NO_MORE_PEOPLE, "No more witnesses or examiners to fetch");
    }
    m_dom.CopyOut(m_dom.GetAttribute(person, N::ID), id, idLength);
    m_dom.CopyOut(m_dom.GetAttribute(person, N::Name), name, nameLength);
    m_dom.CopyOut(m_dom.GetAttribute(person, N::Status), status, statusLength);
    // The element name decides the kind, ignoring case; any person element not named Witness is
    // reported as an examiner.
    bool witness = strcasecmp(m_dom.ToNarrow(person->getNodeName()).c_str(), "Witness") == 0;
    return witness ? FETCH_WITNESS : FETCH_EXAMINER;
}

// Lines

void CImporter::BeginLines()
{
    BeginResult();
    m_pLines = std::make_unique<CDomCursor>(m_dom.Root(), EDomFilter::PageText);
    // Advances the new cursor once, so the first node it yields is never returned by GetNextLine.
    m_pLines->Next();
}

DOMElement* CImporter::NextLineNode()
{
    // Elements marked Empty are skipped by mode: 0 keeps all, 2 drops all, and any other value
    // drops them only when the source has line numbers.
    const int mode = m_state.options.iShowBlankLines;
    DOMElement* node = m_pLines->NextElement();
    while (node && mode != 0 && CTranscriptDom::HasAttribute(node, N::Empty) &&
           (mode == 2 || m_state.bHasLineNumbers)) {
        node = m_pLines->NextElement();
    }
    return node;
}

int CImporter::GetNextLine(char* text, int textLength, char* number, int numberLength, char* timeStamp,
                           int timeStampLength, bool* fakeTime, int* ms, int* confidence, int* absoluteNumber)
{
    if (!m_pLines) {
        BeginLines();
    }
    BeginResult();
    DOMElement* node = NextLineNode();
    if (!node) {
        return SetFetchResult(FETCH_NO_MORE_LINES, "No more lines or pages to fetch");
    }
    // The number is copied for every kind, page breaks included, before the element type decides
    // what else to fill.
    m_dom.CopyOut(m_dom.GetAttribute(node, N::Number), number, numberLength);
    if (NameIs(node, N::PageBreak)) {
        // A page break carries no text or time, so both buffers are emptied.
        ClearBuffer(text, textLength);
        ClearBuffer(timeStamp, timeStampLength);
        return FETCH_PAGE_BREAK;
    }
    m_dom.CopyOut(m_dom.GetText(node), text, textLength);
    // Headers, footers and any other non-Line element get no timestamp.
    if (!NameIs(node, N::Line)) {
        ClearBuffer(timeStamp, timeStampLength);
    }
    if (NameIs(node, N::Header)) {
        return FETCH_HEADER;
    }
    if (NameIs(node, N::Footer)) {
        return FETCH_FOOTER;
    }
    // A time read from the source is kept with its milliseconds, whatever the source type (a stored DOM
    // re-imported has no timestamp column); without them TimeStamp holds the line's ordinal.
    bool fake = CTranscriptDom::HasAttribute(node, N::FakeTime);
    bool timed = m_state.iTimestampColumn >= 0 || CTranscriptDom::HasAttribute(node, N::Ms);
    // E.g. a line with Ms but also FakeTime gets an empty TimeStamp and fakeTime true, while its
    // ms is still returned.
    if (timed && !fake) {
        m_dom.CopyOut(m_dom.GetAttribute(node, N::TimeStamp), timeStamp, timeStampLength);
    } else {
        ClearBuffer(timeStamp, timeStampLength);
    }
    if (fakeTime) {
        *fakeTime = fake;
    }
    // Absent attributes give ms 0, confidence -1 and absolute number -1.
    SetIf(ms, m_dom.GetIntAttribute(node, N::Ms, 0));
    SetIf(confidence, m_dom.GetIntAttribute(node, N::Conf, -1));
    SetIf(absoluteNumber, m_dom.GetIntAttribute(node, N::AbsNum, -1));
    return FETCH_LINE;
}

// Pages: the page index is built once per DOM, so that reading every page costs one walk in all.

void CImporter::BuildPageIndex()
{
    m_pageIndex.clear();
    // Each entry is a page break plus the count of filtered nodes after it up to the next break;
    // nodes before the first break are not counted, e.g. break, 3 lines, break, 2 lines gives
    // {b1,3} and {b2,2}.
    CDomCursor cursor(m_dom.Root(), EDomFilter::LinesAndBreaks);
    while (DOMElement* node = cursor.NextElement()) {
        if (NameIs(node, N::PageBreak)) {
            m_pageIndex.push_back({node, 0});
        } else if (!m_pageIndex.empty()) {
            ++m_pageIndex.back().iLinesAfter;
        }
    }
    m_bPageIndexBuilt = true;
}

int CImporter::GetPageInfo(int page, int* lineCount, char* pageNumber, int pageNumberLength)
{
    BeginResult();
    // Page numbers are 0-based; page p reports the lines after break p and the Number of break
    // p+1, so page 0 uses the first and second breaks.
    if (page < 0 || page > m_state.iPageCount) {
        return SetFetchResult(RESULT_PAGE_OUT_OF_RANGE, "Page number out of range");
    }
    if (!m_bPageIndexBuilt) {
        BuildPageIndex();
    }
    auto index = static_cast<std::size_t>(page);
    // Entry index+1 must exist for the page number; with too few breaks the call returns
    // RESULT_INTERNAL instead of indexing past the end.
    if (index + 1 >= m_pageIndex.size()) {
        return SetFetchResult(RESULT_INTERNAL, "Internal importer error: node is NULL in GetPageInfo");
    }
    SetIf(lineCount, m_pageIndex[index].iLinesAfter);
    m_dom.CopyOut(m_dom.GetAttribute(m_pageIndex[index + 1].pBreak, N::Number), pageNumber, pageNumberLength);
    // Success returns 0, not a FETCH code.
    return 0;
}

// Annotations and issues

void CImporter::BeginAnnotations()
{
    BeginResult();
    m_pAnnotations = std::make_unique<CDomCursor>(m_dom.Root(), EDomFilter::Annotations);
}

void CImporter::ReadAnnotationPosition(DOMElement* element, STranscriptAnnotation& annotation)
{
    // Separate StartLineId-style attributes take precedence over the Position string; EndCol then
    // defaults to 100 and the others to 0.
    if (CTranscriptDom::HasAttribute(element, N::StartLineId)) {
        annotation.iStartLine = m_dom.GetIntAttribute(element, N::StartLineId, 0);
        annotation.iStartCol = m_dom.GetIntAttribute(element, N::StartCol, 0);
        annotation.iEndLine = m_dom.GetIntAttribute(element, N::EndLineId, 0);
        annotation.iEndCol = m_dom.GetIntAttribute(element, N::EndCol, 100);
        return;
    }
    std::string position = m_dom.GetAttribute(element, N::Position);
    if (annotation.bQuickmark) {
        // A Quickmark's Position holds only its start line; when that fails to parse the line is 0
        // and the failure is logged.
        if (std::sscanf(position.c_str(), "%d", &annotation.iStartLine) != 1) {
            annotation.iStartLine = 0;
            m_log.ParagraphF("Failed to extract line number for Quickmark from string '%s'",
                             position.c_str());
        }
        return;
    }
    // The numbers that parse are kept; the missing ones are 0.
    annotation.iStartLine = annotation.iStartCol = annotation.iEndLine = annotation.iEndCol = 0;
    if (std::sscanf(position.c_str(), "%d %d %d %d", &annotation.iStartLine, &annotation.iStartCol,
                    &annotation.iEndLine, &annotation.iEndCol) != 4) {
        m_log.ParagraphF("Failed to extract line and column numbers for Annotation from string '%s'",
                         position.c_str());
    }
}

std::string CImporter::CommentText(const DOMElement* element)
{
    std::string text;
    // Text nodes under the first Comment child are joined in order, and every other node the
    // NoteText walk yields becomes a newline, e.g. text "a", a break, text "b" gives "a\nb".
    DOMElement* comment = CTranscriptDom::FirstChildElement(element, N::Comment);
    CDomCursor parts(comment, EDomFilter::NoteText);
    while (DOMNode* part = parts.Next()) {
        if (part->getNodeType() == DOMNode::TEXT_NODE) {
            text += m_dom.ToNarrow(part->getNodeValue());
        } else {
            text += "\n";
        }
    }
    return text;
}

int CImporter::GetNextAnnotation(STranscriptAnnotation& annotation)
{
    DOMElement* element = FetchNext(m_pAnnotations, &CImporter::BeginAnnotations);
    if (!element) {
        return SetFetchResult(FETCH_NO_MORE_ANNOTATIONS, "No more annotations to fetch");
    }
    // Reset so fields from the previous annotation do not carry over.
    annotation = STranscriptAnnotation{};
    // Must be set before ReadAnnotationPosition, which reads it to choose the position format.
    annotation.bQuickmark = strcasecmp(m_dom.ToNarrow(element->getNodeName()).c_str(), "Quickmark") == 0;
    ReadAnnotationPosition(element, annotation);
    annotation.szIssues = m_dom.GetAttribute(element, N::IssuesAttr);
    annotation.szDate = m_dom.GetAttribute(element, N::Date);
    annotation.szGUID = m_dom.GetAttribute(element, N::GUID);
    annotation.szUser = m_dom.GetAttribute(element, N::User);
    annotation.szAttachment = m_dom.GetAttribute(element, N::Attachment);
    annotation.szVideo = m_dom.GetAttribute(element, N::VideoAttr);
    annotation.szComment = CommentText(element);
    return FETCH_ANNOTATION;
}

void CImporter::BeginIssues()
{
    BeginResult();
    DOMElement* issues = m_dom.Shortcuts().pIssues;
    m_pIssues = std::make_unique<CDomCursor>(issues ? issues : m_dom.Root(), EDomFilter::Issues);
}

int CImporter::GetNextIssue(char* id, int idLength, char* text, int textLength, bool* active)
{
    DOMElement* issue = FetchNext(m_pIssues, &CImporter::BeginIssues);
    if (!issue) {
        return SetFetchResult(FETCH_NO_MORE_ISSUES, "No more issues to fetch");
    }
    m_dom.CopyOut(m_dom.GetAttribute(issue, N::ID), id, idLength);
    m_dom.CopyOut(m_dom.GetAttribute(issue, N::Text), text, textLength);
    // Active is true only for the value "yes" in any case; an absent or different value gives
    // false.
    if (active) {
        *active = strcasecmp(m_dom.GetAttribute(issue, N::Active).c_str(), "yes") == 0;
    }
    // Success returns 0, unlike the other fetchers' FETCH codes.
    return 0;
}
