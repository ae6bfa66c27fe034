#pragma once

#include "control/CProgressDlgIntf.h"
#include "importer/CImportLog.h"
#include "importer/CImporter.h"
#include "importer/CTranscriptDom.h"
#include "importer/CXercesSession.h"
#include "importer/SImportState.h"
#include "support/TestSupport.h"

#include <string>
#include <vector>

namespace importertest {

// A DOM, a state and a closed log, with the XML library up: what a reader or a DOM helper needs.
struct SDomFixture {
    SDomFixture();

    CXercesSession xerces;
    CImportLog log;
    CTranscriptDom dom{log};
    SImportState state;
};

// The children of Speech in order: "L:text" for a Line, "P" for a pbreak (then "F:text" for each footer
// and "H:text" for each header under it), "V:file" for a video held by a Line.
std::vector<std::string> SpeechItems(const CTranscriptDom& dom);

// Loads an inline XML document into the importer as its DOM, with the shortcuts set.
void LoadDom(CImporter& importer, const std::string& xml);

// The text of a file with the volatile ID and Date attribute values masked.
std::string MaskVolatileAttributes(std::string text);

// Records what the importer tells its progress sink and cancels at a chosen stage.
class CRecordingProgress : public CProgressDlgIntf {
public:
    void SetStatusText(const char* text) override
    {
        stages.push_back(std::to_string(m_iPercent) + " " + text);
    }
    void SetPercent(int percent) override { m_iPercent = percent; }
    bool TestAndClearCancel() override
    {
        return !stages.empty() && stages.back().find(cancelAt) != std::string::npos && !cancelAt.empty();
    }

    std::vector<std::string> stages;
    std::string cancelAt;

private:
    int m_iPercent = 0;
};

}  // namespace importertest
