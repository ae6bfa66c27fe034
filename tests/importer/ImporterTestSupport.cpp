/*
 * Implements the helpers the importer tests share: a fixture with a ready DOM skeleton, a
 * flattening of Speech's children into short strings, the loading of inline XML as an importer's
 * DOM, and the masking of attribute values that differ from run to run.
 */
#include "importer/ImporterTestSupport.h"

#include "importer/DomNames.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <regex>
#include <stdexcept>

using namespace xercesc;

namespace importertest {

SDomFixture::SDomFixture()
{
    // The document must exist before the skeleton is built on it.
    dom.NewDocument();
    dom.BuildSkeleton(0);
}

std::vector<std::string> SpeechItems(const CTranscriptDom& dom)
{
    std::vector<std::string> items;
    // Only direct children of Speech are visited, so elements nested deeper are not listed.
    for (DOMElement* e = dom.Speech()->getFirstElementChild(); e; e = e->getNextElementSibling()) {
        if (std::u16string_view(e->getTagName()) == DOMNAME::PageBreak) {
            items.push_back("P");
            for (DOMElement* part = e->getFirstElementChild(); part; part = part->getNextElementSibling()) {
                bool footer = std::u16string_view(part->getTagName()) == DOMNAME::Footer;
                items.push_back((footer ? "F:" : "H:") + dom.GetText(part));
            }
            // A page break's own text is not listed; only its header and footer children are.
            continue;
        }
        items.push_back("L:" + dom.GetText(e));
        if (DOMElement* video = CTranscriptDom::FirstChildElement(e, DOMNAME::Video)) {
            items.push_back("V:" + dom.GetAttribute(video, DOMNAME::Filename));
        }
    }
    return items;
}

void LoadDom(CImporter& importer, const std::string& xml)
{
    XercesDOMParser parser;
    parser.setDoNamespaces(false);
    // Namespaces and validation are off, so test XML can be written without a namespace or schema.
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "inline");
    parser.parse(source);
    // Any parse error ends the test with an exception rather than leaving a half-built DOM.
    if (parser.getErrorCount() != 0 || !parser.getDocument()) {
        throw std::runtime_error("inline XML does not parse");
    }
    CTranscriptDom& dom = importer.Dom();
    // The parser gives up ownership of the document here, so the document outlives the parser.
    dom.AdoptDocument(parser.adoptDocument());
    SDomShortcuts& shortcuts = dom.Shortcuts();
    shortcuts.pInformation = CTranscriptDom::FirstChildElement(dom.Root(), DOMNAME::TranscriptInformation);
    shortcuts.pVideos = CTranscriptDom::FirstChildElement(shortcuts.pInformation, DOMNAME::Videos);
    shortcuts.pExhibits = CTranscriptDom::FirstChildElement(shortcuts.pInformation, DOMNAME::Exhibits);
    shortcuts.pCaseInfo = CTranscriptDom::FirstChildElement(shortcuts.pInformation, DOMNAME::CaseInfo);
    shortcuts.pComment = CTranscriptDom::FirstChildElement(shortcuts.pInformation, DOMNAME::Comment);
    shortcuts.pIssues = CTranscriptDom::FirstChildElement(shortcuts.pInformation, DOMNAME::Issues);
    shortcuts.pAnnotations = CTranscriptDom::FirstChildElement(shortcuts.pInformation, DOMNAME::Annotations);
}

std::string MaskVolatileAttributes(std::string text)
{
    // IDs are T followed by six digits, and dates are digits, slashes, colons and spaces. Both
    // become fixed placeholders so golden files compare equal across runs.
    text = std::regex_replace(text, std::regex(" ID=\"T[0-9]{6}\""), " ID=\"T######\"");
    return std::regex_replace(text, std::regex(" Date=\"[0-9/: ]+\""), " Date=\"####/##/##\"");
}

}  // namespace importertest
