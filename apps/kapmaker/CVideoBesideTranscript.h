#pragma once

#include "control/CLocateVideoDlgIntf.h"

#include <string>

// The command line's answer when a transcript names a video: the file itself when the name is an absolute
// path to one, else the file of the same name beside the transcript (names written on Windows lose their
// folder and drive); when neither exists there is nobody to ask, so it gives up.
class CVideoBesideTranscript : public CLocateVideoDlgIntf {
public:
    explicit CVideoBesideTranscript(std::string transcriptPath)
        : m_szTranscriptPath(std::move(transcriptPath))
    {
    }

    bool LocateVideo(std::string& path) override;

private:
    std::string m_szTranscriptPath;
};
