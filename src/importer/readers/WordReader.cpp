#include "formats/CWordConverter.h"
#include "importer/CImportLog.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/readers/Readers.h"

#include <cstdio>

namespace {

// Deletes the converter's text file however the reading ends.
class CTextFileRemover {
public:
    explicit CTextFileRemover(std::string path) : m_szPath(std::move(path)) {}
    ~CTextFileRemover() { std::remove(m_szPath.c_str()); }
    CTextFileRemover(const CTextFileRemover&) = delete;
    CTextFileRemover& operator=(const CTextFileRemover&) = delete;

private:
    std::string m_szPath;
};

}  // namespace

int ReadWord(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    log.ParagraphF("Building the transcript from a Microsoft Word document (%s)", state.szInputPath.c_str());
    std::string textPath = state.szInputPath + "-tmp.txt";
    log.ParagraphF("The transcript extracted from the DOC file will be put in %s", textPath.c_str());

    CWordConverter converter(&log, state.szSupportDirectory);
    if (!converter.Convert(state.szInputPath, textPath)) {
        state.SetResult(RESULT_WORD_FAILED, "Failed to import MS Word document");
        return RESULT_WORD_FAILED;
    }
    CTextFileRemover remover(textPath);
    state.szInputPath = textPath;
    return ReadPlainText(dom, state, log);
}
