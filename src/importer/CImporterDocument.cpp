/*
 * Implements the importer's file writers, the blank-line mode, exhibit editing, and the date and
 * metadata accessors over the transcript DOM. The calls that return a result code clear the result
 * with BeginResult first and report failures through m_state.SetResult. Exhibit editing keeps the
 * DOM and m_state.exhibits in step. ClearExhibits removes every exhibit except those that
 * ExhibitRef elements still point to; those stay without a file as unclaimed entries. A later
 * AddExhibit with a matching name repoints their references to its new id and removes the old
 * element. Name, path and identifier accessors read and write attributes on the root and on the
 * DOM's shortcut elements.
 */
#include "importer/CException.h"
#include "importer/CImporter.h"
#include "importer/DomNames.h"
#include "importer/DomWriter.h"
#include "importer/ResultCodes.h"
#include "importer/readers/Readers.h"
#include "importer/stages/StageSupport.h"

#include <algorithm>
#include <cstdio>

using namespace xercesc;
namespace N = DOMNAME;

// Writers

int CImporter::WriteDom(const char* path, const char* schemaName)
{
    BeginResult();
    // An empty or missing path writes nothing and still succeeds.
    if (!path || !*path) {
        return 0;
    }
    if (!m_dom.HasDocument()) {
        m_state.SetResult(RESULT_NO_DOCUMENT, "There is no transcript to write");
        return RESULT_NO_DOCUMENT;
    }
    // A failure thrown by the writer becomes a result code and is also logged; it does not
    // propagate.
    try {
        WriteDomFile(m_dom, path, schemaName ? schemaName : "");
    } catch (const IMPORTER::CException& error) {
        m_state.SetResult(RESULT_DOM_WRITE_FAILED, "Exception: %s", error.Message());
        m_log.Paragraph(m_state.szErrorText);
        return RESULT_DOM_WRITE_FAILED;
    }
    return 0;
}

int CImporter::WriteBodyText(const char* path)
{
    BeginResult();
    // A null path and a writer that reports failure both give RESULT_CANNOT_WRITE.
    if (!path || !WriteBodyTextFile(m_dom, path)) {
        m_state.SetResult(RESULT_CANNOT_WRITE, "Cannot open .dom file for writing");
        return RESULT_CANNOT_WRITE;
    }
    return 0;
}

int CImporter::WriteImportedText(const char* path)
{
    BeginResult();
    // Returns 1, without setting an error text, when the import kept no text.
    if (m_state.szImportedText.empty()) {
        return 1;
    }
    std::FILE* file = path ? std::fopen(path, "wb") : nullptr;
    const std::string& text = m_state.szImportedText;
    // Binary mode writes the bytes unchanged. Every byte must be written for this to count as
    // written.
    const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose runs only when the file opened, but it still runs after a short write, so the handle
    // is released. A failed close also counts as a failure.
    if (!file || std::fclose(file) != 0 || !written) {
        m_state.SetResult(RESULT_CANNOT_WRITE, "Cannot write the imported text to '%s'", path ? path : "");
        return RESULT_CANNOT_WRITE;
    }
    return 0;
}

// Blank-line mode

void CImporter::SetShowBlankLines(int mode)
{
    // The mode is stored for later imports. When an information element exists, the mode is also
    // written there along with the current line-number flag.
    m_state.options.iShowBlankLines = mode;
    if (DOMElement* information = m_dom.Shortcuts().pInformation) {
        m_dom.SetIntAttribute(information, N::ShowBlankLines, mode);
        m_dom.SetAttribute(information, N::HasLineNumbers, m_state.bHasLineNumbers ? "yes" : "no");
    }
}

int CImporter::GetShowBlankLines()
{
    // The value comes from the DOM rather than the options, with -1 as the fallback handed to
    // GetIntAttribute.
    return m_dom.GetIntAttribute(m_dom.Shortcuts().pInformation, N::ShowBlankLines, -1);
}

// Exhibits

namespace {

// An exhibit name as the matcher compares it: ASCII letters in lower case, every run of white space one
// space, none at either end.
std::string ExhibitNameKey(const std::string& name)
{
    std::string key;
    for (char c : name) {
        // Space and the control characters tab through carriage return count as white space. A run
        // adds one space, and only after some text, so leading runs vanish; e.g. "  Exhibit\t\tA "
        // becomes "exhibit a".
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            if (!key.empty() && key.back() != ' ') {
                key += ' ';
            }
        } else {
            // Only ASCII A to Z is lowered; other bytes, including non-ASCII ones, pass through
            // unchanged.
            key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    if (!key.empty() && key.back() == ' ') {
        key.pop_back();
    }
    return key;
}

}  // namespace

int CImporter::AddExhibit(const char* filePath, const std::vector<std::string>& names)
{
    BeginResult();
    DOMElement* exhibits = m_dom.Shortcuts().pExhibits;
    if (!exhibits) {
        m_state.SetResult(RESULT_INTERNAL, "Failed to find Exhibits section");
        return RESULT_INTERNAL;
    }
    if (names.empty()) {
        m_state.SetResult(RESULT_INTERNAL, "No exhibit names passed specified");
        return RESULT_INTERNAL;
    }
    // NextExhibitId supplies the new reference id; a null file path is stored as empty.
    SImportExhibit record{NextExhibitId(), names, filePath ? filePath : "", {}};
    DOMElement* exhibit = m_dom.CreateElement(N::Exhibit);
    m_dom.SetAttribute(exhibit, N::RefID, record.szId);
    m_dom.SetAttribute(exhibit, N::Filename, record.szFilename);
    for (const std::string& name : names) {
        m_dom.Append(exhibit, m_dom.CreateTextElement(N::Name, name));
    }
    // The added exhibits come first, in the order they are added; the exhibits of the text without a file
    // follow.
    exhibits->insertBefore(exhibit,
                           m_unclaimedExhibits.empty() ? nullptr : m_unclaimedExhibits.front().pElement);
    // Unclaimed exhibits that share a name with this one hand their references to it and are
    // removed.
    TakeOverReferences(record.szId, names);
    m_state.exhibits.push_back(std::move(record));
    return 0;
}

// The references of every exhibit left by ClearExhibits that has one of the names now point to the exhibit
// id, and that exhibit's element goes.
void CImporter::TakeOverReferences(const std::string& id, const std::vector<std::string>& names)
{
    std::vector<std::string> keys;
    for (const std::string& name : names) {
        // Names made only of white space give empty keys and are left out, so they match nothing.
        if (std::string key = ExhibitNameKey(name); !key.empty()) {
            keys.push_back(std::move(key));
        }
    }
    auto sharesAName = [&keys](const SUnclaimedExhibit& exhibit) {
        return std::any_of(exhibit.nameKeys.begin(), exhibit.nameKeys.end(), [&keys](const std::string& key) {
            return std::find(keys.begin(), keys.end(), key) != keys.end();
        });
    };
    // Matching entries are erased in place, so only the non-matching branch advances the iterator.
    for (auto unclaimed = m_unclaimedExhibits.begin(); unclaimed != m_unclaimedExhibits.end();) {
        if (!sharesAName(*unclaimed)) {
            ++unclaimed;
            continue;
        }
        for (DOMElement* reference : unclaimed->references) {
            m_dom.SetAttribute(reference, N::ID, id);
        }
        // The element is detached and released, and its vector entry is erased next, so no pointer
        // to it remains here.
        unclaimed->pElement->getParentNode()->removeChild(unclaimed->pElement)->release();
        unclaimed = m_unclaimedExhibits.erase(unclaimed);
        // The exhibit cursor and the reference index point into the changed DOM, so both are
        // dropped.
        m_pExhibits.reset();
        ForgetReferenceIndex();
    }
}

// The workspace's exhibits go; an exhibit that the text refers to stays, without a file, so that its
// references still resolve, until an exhibit of one of its names is added and takes them over.
void CImporter::ClearExhibits()
{
    // The cursor goes first because elements it may point at are about to be released.
    m_pExhibits.reset();
    m_state.exhibits.clear();
    m_unclaimedExhibits.clear();
    DOMElement* exhibits = m_dom.Shortcuts().pExhibits;
    if (!exhibits) {
        return;
    }
    // The index tells which exhibit ids ExhibitRef elements still refer to.
    if (!m_bReferenceIndexBuilt) {
        BuildReferenceIndex();
    }
    for (DOMNode* child = exhibits->getFirstChild(); child;) {
        DOMNode* next = child->getNextSibling();
        // next is read before the child may be removed and released.
        if (!KeepReferredExhibit(child)) {
            exhibits->removeChild(child)->release();
        }
        child = next;
    }
    ForgetReferenceIndex();  // its entries were handed to the exhibits kept
}

bool CImporter::KeepReferredExhibit(DOMNode* node)
{
    // Children that are not Exhibit elements, text nodes included, are removed as well.
    if (!IsElementNamed(node, N::Exhibit)) {
        return false;
    }
    auto* exhibit = static_cast<DOMElement*>(node);
    auto found = m_referenceIndex.find(exhibit->getAttribute(N::RefID));
    // An exhibit with no references is removed. So is one whose references were already taken by
    // an earlier element with the same id.
    if (found == m_referenceIndex.end() || found->second.empty()) {
        return false;
    }
    SUnclaimedExhibit kept{exhibit, {}, {}};
    // Only Name children contribute keys; other sibling elements are skipped.
    for (DOMElement* name = CTranscriptDom::FirstChildElement(exhibit, N::Name); name;
         name = name->getNextElementSibling()) {
        if (IsElementNamed(name, N::Name)) {
            kept.nameKeys.push_back(ExhibitNameKey(m_dom.GetText(name)));
        }
    }
    for (const SReferenceEntry& entry : found->second) {
        kept.references.push_back(entry.pReference);
    }
    found->second.clear();  // an exhibit element repeating the identifier takes none of them again
    // The file name is emptied, so the kept exhibit no longer names a workspace file.
    m_dom.SetAttribute(exhibit, N::Filename, "");
    m_unclaimedExhibits.push_back(std::move(kept));
    return true;
}

// XML files outside an import

int CImporter::TransformXmlLegal(const char* inputPath, const char* stylesheetPath, const char* outputPath)
{
    BeginResult();
    // Null paths become empty strings; the transform's result code is returned as it is.
    return TransformXmlLegalFile(m_state, m_log, inputPath ? inputPath : "",
                                 stylesheetPath ? stylesheetPath : "", outputPath ? outputPath : "");
}

int CImporter::ParseVerbatixXml(const char* path)
{
    BeginResult();
    // Cursors and indexes are dropped before the file is read into the DOM they point into.
    DestroyCursors();
    return ParseVerbatixXmlFile(m_dom, m_state, m_log, path ? path : "");
}

// Date

std::string CImporter::GetDate()
{
    return m_dom.GetAttribute(m_dom.Root(), N::Date);
}

int CImporter::GetDateParts(int* year, int* month, int* day, int* hour, int* minute)
{
    BeginResult();
    SDateParts parts;
    std::string date = GetDate();
    // At least five numbers are required and seconds are optional; four or fewer give
    // RESULT_BAD_DATE, and the date text is put into the error.
    int fields = std::sscanf(date.c_str(), "%d/%d/%d %d:%d:%d", &parts.iYear, &parts.iMonth, &parts.iDay,
                             &parts.iHour, &parts.iMinute, &parts.iSecond);
    if (fields < 5) {
        m_state.SetResult(RESULT_BAD_DATE, "Cannot read the transcript date '%s'", date.c_str());
        return RESULT_BAD_DATE;
    }
    // Out-of-range fields are clamped: a year below 1900 becomes 0 and one above 2900 becomes
    // 2900. Likewise month 13 becomes 12 and minute 75 becomes 59; days stay within 1 to 31.
    parts.iYear = parts.iYear < 1900 ? 0 : std::min(parts.iYear, 2900);
    parts.iMonth = std::clamp(parts.iMonth, 1, 12);
    parts.iDay = std::clamp(parts.iDay, 1, 31);
    parts.iHour = std::clamp(parts.iHour, 0, 23);
    parts.iMinute = std::clamp(parts.iMinute, 0, 59);
    if (fields < 6) {
        parts.iSecond = 0;
    }
    m_date = parts;
    // Null output pointers are skipped, so callers can ask for only some of the parts.
    for (auto [target, value] : {std::pair{year, parts.iYear},
                                 {month, parts.iMonth},
                                 {day, parts.iDay},
                                 {hour, parts.iHour},
                                 {minute, parts.iMinute}}) {
        if (target) {
            *target = value;
        }
    }
    return 0;
}

void CImporter::SetDate(int year, int month, int day, int hour, int minute)
{
    // A negative year leaves the date untouched. Other fields are written without range checks.
    if (year < 0) {
        return;
    }
    // The seconds come from the last GetDateParts or SetDate, since the caller cannot pass them.
    m_date = SDateParts{year, month, day, hour, minute, m_date.iSecond};
    // Written zero-padded: four digits for the year and two for every other field.
    m_dom.SetAttribute(
        m_dom.Root(), N::Date,
        FormatText("%04d/%02d/%02d %02d:%02d:%02d", year, month, day, hour, minute, m_date.iSecond));
}

// Names, paths and identifiers

std::string CImporter::GetTranscriptName()
{
    return m_dom.GetAttribute(m_dom.Root(), N::Name);
}

void CImporter::SetTranscriptName(const char* name)
{
    m_dom.SetAttribute(m_dom.Root(), N::Name, name ? name : "");
}

std::string CImporter::GetCaseName()
{
    return m_dom.GetAttribute(m_dom.Shortcuts().pCaseInfo, N::Name);
}

void CImporter::SetCaseName(const char* name)
{
    m_dom.SetAttribute(m_dom.Shortcuts().pCaseInfo, N::Name, name ? name : "");
}

std::string CImporter::GetCasePath()
{
    return m_dom.GetAttribute(m_dom.Shortcuts().pCaseInfo, N::Path);
}

void CImporter::SetCasePath(const char* path)
{
    m_dom.SetAttribute(m_dom.Shortcuts().pCaseInfo, N::Path, path ? path : "");
}

std::string CImporter::GetGUID()
{
    return m_dom.GetAttribute(m_dom.Shortcuts().pInformation, N::GUID);
}

std::string CImporter::GetFingerprint()
{
    return m_dom.GetAttribute(m_dom.Shortcuts().pInformation, N::Fingerprint);
}

int CImporter::GetDepoLineCount()
{
    // 0 is the default handed to GetIntAttribute.
    return m_dom.GetIntAttribute(m_dom.Root(), N::Depolines, 0);
}

std::string CImporter::GetRestartID()
{
    return m_dom.GetAttribute(m_dom.Root(), N::RestartID);
}

std::string CImporter::GetComment()
{
    DOMElement* comment = m_dom.Shortcuts().pComment;
    for (DOMNode* child = comment ? comment->getFirstChild() : nullptr; child;
         child = child->getNextSibling()) {
        // Only the first direct text child is returned; text inside child elements is ignored.
        // With no comment element or no text child the result is empty.
        if (child->getNodeType() == DOMNode::TEXT_NODE) {
            return m_dom.ToNarrow(child->getNodeValue());
        }
    }
    return {};
}
