/*
 * Resolves each video element that a Timaro transcript places inside a Line. The file is located
 * and loaded in a media player to learn its length, and the video then gets start and end times
 * and line numbers before being moved under the Videos element. Line numbers are the AbsNum values
 * and lineTimes entries left by GroupParagraphs. Failing to locate or load a video throws, which
 * abandons the import.
 */
#include "control/CLocateVideoDlgIntf.h"
#include "formats/CMediaPlayer.h"
#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/heuristics/PageLengths.h"
#include "importer/readers/CImportLogBridge.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

using namespace IMPORTER;
using xercesc::DOMElement;

namespace {

constexpr std::size_t kVideoNameLimit = 259;
constexpr std::size_t kShortestPath = 3;

// The path of the video file the transcript names, as the locator finds it; without a locator the name
// stands as it is.
std::string LocateVideo(const SImportState& state, const std::string& fileName, CImportLog& log)
{
    // The name is cut to kVideoNameLimit characters before the locator sees it.
    std::string path = fileName.substr(0, kVideoNameLimit);
    const bool located = state.pVideoLocator ? state.pVideoLocator->LocateVideo(path) : true;
    // A path shorter than kShortestPath counts as not found, with or without a locator.
    if (!located || path.size() < kShortestPath) {
        log.ParagraphF("User couldn't/wouldn't find the location of video '%s'", fileName.c_str());
        throw CException(RESULT_VIDEO_NOT_LOCATED, "Failed to locate video file.");
    }
    return path;
}

int VideoDuration(const std::string& path, CImportLog& log)
{
    log.ParagraphF("Asking media player to load file '%s'", path.c_str());
    CImportLogBridge bridge(log);
    CMediaPlayer player(&bridge);
    if (player.Load(path) != CMediaPlayer::kLoaded) {
        throw CException(RESULT_VIDEO_NOT_LOADED, "Failed to load video file '%s'", path.c_str());
    }
    // Capping at INT32_MAX / 2 keeps startMs + duration in the caller within int while startMs is
    // no larger than that cap.
    const int duration = static_cast<int>(std::min<std::int64_t>(player.GetDuration(), INT32_MAX / 2));
    // Rounded to the nearest second: 125600ms gives 126100 / 60000 = 2 minutes and 126 % 60 = 6
    // seconds, logged as 02:06.
    log.ParagraphF("Media player says file is %dms (%02d:%02d mins:secs) long", duration,
                   (duration + 500) / 60000, ((duration + 500) / 1000) % 60);
    return duration;
}

}  // namespace

// [75] Ties each video a Timaro transcript names to the lines it covers, and moves it into Videos.
void IdentifyTimaroVideos(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    const std::vector<int>& times = state.lineTimes;
    // The list is taken before any video moves, so appending to Videos below can't disturb the
    // walk.
    for (DOMElement* video : CollectElements(dom.Root(), EDomFilter::Videos)) {
        auto* line = static_cast<DOMElement*>(video->getParentNode());
        if (!IsLine(line)) {
            log.Paragraph("Yikes!  This video element's parent isn't a Line!");
            // A misplaced video stops the stage, leaving it and any later videos unresolved.
            return;
        }
        const int startMs = dom.GetIntAttribute(line, DOMNAME::Ms, 0);
        const int startLine = dom.GetIntAttribute(line, DOMNAME::AbsNum, 0);
        const std::string fileName = dom.GetAttribute(video, DOMNAME::Filename);
        log.ParagraphF("collateTimaroVideos found video '%s' at line with timestamp %dms and line number %d",
                       fileName.c_str(), startMs, startLine);
        const int endMs = startMs + VideoDuration(LocateVideo(state, fileName, log), log);
        const long long last = static_cast<long long>(times.size()) - 1;
        const long long endLine = FirstIndexReaching(times, startLine, endMs, last);
        dom.SetIntAttribute(video, DOMNAME::StartMs, startMs);
        dom.SetIntAttribute(video, DOMNAME::StartLineNum, startLine);
        dom.SetIntAttribute(video, DOMNAME::EndMs, endMs);
        // The max keeps the stored number non-negative, e.g. when lineTimes is empty and last is
        // -1.
        dom.SetIntAttribute(video, DOMNAME::EndLineNum, static_cast<int>(std::max(endLine, 0LL)));
        dom.Append(dom.Shortcuts().pVideos, video);
    }
}
