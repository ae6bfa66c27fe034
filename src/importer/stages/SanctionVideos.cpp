#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/SImportState.h"
#include "importer/stages/Stages.h"

#include <vector>

using namespace xercesc;
namespace N = DOMNAME;

namespace {

// The first index from start whose time is not below ms, looking no further than the third-last line.
int FirstLineAtOrAfter(const std::vector<int>& times, int start, int ms)
{
    int last = static_cast<int>(times.size()) - 2;
    int index = start;
    while (index < last && times[index] < ms) {
        ++index;
    }
    return index;
}

}  // namespace

// Stage [80]: ties each video the Sanction reader made to the lines it covers, by the lines' times.
void IdentifySanctionVideos(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    DOMElement* videos = dom.Shortcuts().pVideos;
    for (DOMElement* video = videos ? videos->getFirstElementChild() : nullptr; video;
         video = video->getNextElementSibling()) {
        if (!CTranscriptDom::HasAttribute(video, N::StartMs) ||
            !CTranscriptDom::HasAttribute(video, N::EndMs)) {
            continue;
        }
        int startMs = dom.GetIntAttribute(video, N::StartMs, 0);
        int endMs = dom.GetIntAttribute(video, N::EndMs, 0);
        int start = FirstLineAtOrAfter(state.lineTimes, 0, startMs);
        int startLine = start == 0 ? 0 : start - 1;
        int end = FirstLineAtOrAfter(state.lineTimes, start, endMs);
        int endLine = end - 1 > startLine ? end - 1 : startLine;
        dom.SetIntAttribute(video, N::StartLineNum, startLine);
        dom.SetIntAttribute(video, N::EndLineNum, endLine);
        log.ParagraphF(
            "Collating Sanction video: start time=%dms, start line number=%d, end time = %dms, end line number = %d",
            startMs, startLine, endMs, endLine);
    }
}
