#pragma once

#include "control/ITranscriptImporter.h"
#include "exhibits/CExhibitMatcher.h"
#include "transcript/LTrans.h"
#include "transcript/LTransAppender.h"

#include <memory>
#include <string>

// One imported transcript ready to be shown: made by the import body on a worker thread, then adopted whole
// by the workspace on the user-interface thread (CWorkspace::AdoptTranscript).
struct SImportedTranscript {
    std::string szPath;                              // the file that was imported
    std::unique_ptr<ITranscriptImporter> pImporter;  // holds the transcript DOM
    std::unique_ptr<LTrans> pText;              // the text store as the pane shows it, with its word index
    LTransAppender lines;                       // filled pText's store: the importer line <-> store line maps
    std::unique_ptr<CExhibitMatcher> pMatcher;  // holds the transcript's text for matching exhibit names
    int iBlankLineMode = 0;                     // how the store and the matcher read blank lines
    std::string szVideoPath;                    // the .vid beside a PTF transcript, else empty
};
