#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/SImportState.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

using xercesc::DOMElement;

namespace {

constexpr int kUnknownMargin = 999;

// Removes the indentation that every line below part shares: margin - 1 leading characters, which are all
// spaces because no line starts further left than the margin.
void Unindent(CTranscriptDom& dom, DOMElement* part, int margin, const char* unchanged, CImportLog& log)
{
    if (margin == kUnknownMargin || margin < 2) {
        log.Paragraph(unchanged);
        return;
    }
    log.ParagraphF("Un-indenting transcript by %d spaces", margin);
    const auto indentation = static_cast<std::size_t>(margin - 1);
    for (DOMElement* line : CollectElements(part, EDomFilter::Lines)) {
        if (!CTranscriptDom::TextChild(line)) {
            continue;
        }
        const std::string text = dom.GetText(line);
        dom.SetText(line, text.size() > indentation ? text.substr(indentation) : std::string());
    }
}

}  // namespace

// [60] Removes the common left indentation of the front matter and of the body.
void AdjustLeftMargins(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    Unindent(dom, dom.FrontMatter(), state.iFrontMatterMargin,
             "Leaving indentation of transcript front matter unchanged", log);
    Unindent(dom, dom.Proceedings(), state.iBodyMargin, "Leaving indentation of transcript body unchanged",
             log);
}
