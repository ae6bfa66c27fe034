#include "importer/CTranscriptDom.h"
#include "importer/SImportState.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

#include <algorithm>

namespace {

// Control characters other than tab, line feed and carriage return.
bool IsBadCharacter(char16_t c)
{
    return c < 32 && c != 9 && c != 10 && c != 13;
}

}  // namespace

// [65] Replaces control characters in the text of every line, header, footer and page break by spaces.
int RemoveBadCharacters(CTranscriptDom& dom, SImportState&, CImportLog&)
{
    int replaced = 0;
    for (xercesc::DOMElement* element : CollectElements(dom.Root(), EDomFilter::PageText)) {
        xercesc::DOMText* text = CTranscriptDom::TextChild(element);
        if (!text) {
            continue;
        }
        std::u16string data(text->getData());
        const auto bad = std::count_if(data.begin(), data.end(), IsBadCharacter);
        if (bad == 0) {
            continue;
        }
        std::replace_if(data.begin(), data.end(), IsBadCharacter, u' ');
        text->setData(data.c_str());
        replaced += static_cast<int>(bad);
    }
    return replaced;
}
