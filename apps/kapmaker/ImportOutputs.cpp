/*
 * Writes the extra files kapmaker import can produce from the transcript in the workspace.
 * CImportOutputWriter makes each requested output under one fixed name in a temporary working
 * folder. It moves each into place with PlaceOutputFile and deletes the working file before the
 * next one. Write chains the outputs with &&, so the first failure stops the rest. The import log
 * is not made but placed straight from logPath. OutputThatIsTheInput lets the caller refuse an
 * output that names the input before any of this runs.
 */
#include "ImportOutputs.h"

#include "CommandMessage.h"

#include "control/CFileUtils.h"
#include "control/IEXEApp.h"
#include "control/OutputFile.h"
#include "formats/CDotVid.h"
#include "formats/CPtf.h"
#include "transcript/LWordWheelList.h"
#include "workspace/CWorkspace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

namespace {

constexpr int kWorkingTempDir = 2;

// Makes one output in the working folder; false with the reason.
using Producer = std::function<bool(const std::string& path, std::string& reason)>;

// The system's reason for the last failed write.
std::string SystemReason()
{
    // When the failing call left errno at 0, EIO's text is given so the reason is never empty.
    return std::strerror(errno ? errno : EIO);
}

bool WritePtf(ITranscriptImporter& importer, const std::string& path, std::string& reason)
{
    // Cleared so that the reason does not come from an earlier, unrelated failure.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && CPtf(importer).Write(file);
    // A failed fclose can mean buffered data never reached the file, so it counts as a failed
    // write.
    if (file && std::fclose(file) != 0)
        written = false;
    // Set even on success; callers read it only when the write failed.
    reason = SystemReason();
    return written;
}

class CImportOutputWriter {
public:
    explicit CImportOutputWriter(CWorkspace& workspace)
        : m_workspace(workspace), m_importer(*workspace.Importer())
    {
        CFileUtils* files = GetExeApp() ? GetExeApp()->GetFileUtils() : nullptr;
        // Empty when there is no application or file utilities; every Put then fails with "there
        // is no working folder".
        m_szWorkDir = files ? files->GetTempDir(kWorkspaceTempPrefix, false, kWorkingTempDir) : "";
    }

    bool Write(const SImportOutputs& outputs, const std::string& logPath)
    {
        // The order here is the order of writing: DOM, log, body text, PTF, video sync, word
        // index.
        return Put("the DOM", outputs.szDom,
                   [this](const std::string& path, std::string& reason) {
                       reason = m_importer.GetErrorText();
                       return m_importer.WriteDom(path.c_str(), "") == 0;
                   }) &&
               (outputs.szLog.empty() || Place("the import log", logPath, outputs.szLog)) &&
               Put("the body text", outputs.szBodyText,
                   [this](const std::string& path, std::string& reason) {
                       bool written = m_importer.WriteBodyText(path.c_str()) == 0;
                       reason = m_importer.GetErrorText();
                       return written;
                   }) &&
               Put("the PTF file", outputs.szPtf,
                   [this](const std::string& path, std::string& reason) {
                       return WritePtf(m_importer, path, reason);
                   }) &&
               WriteVideoSync(outputs.szVid) &&
               Put("the word index", outputs.szWords, [this](const std::string& path, std::string& reason) {
                   // Cleared so SystemReason reports only a failure of this stream.
                   errno = 0;
                   std::ofstream out(path, std::ios::binary);
                   WriteWordIndexDump(m_workspace.GetText()->GetWordIndex(), out);
                   out.close();
                   reason = SystemReason();
                   // The stream state after close covers failures to open, write and close.
                   return bool(out);
               });
    }

private:
    bool WriteVideoSync(const std::string& target)
    {
        // A video sync file asked for when there are no videos is skipped with a note and counts
        // as success, so the word index is still written.
        if (!target.empty() && m_importer.GetVideoCount() == 0) {
            std::fprintf(stderr,
                         "kapmaker import: the transcript has no videos; no video sync file written\n");
            return true;
        }
        return Put("the video sync file", target, [this](const std::string& path, std::string& reason) {
            errno = 0;
            bool written = CDotVid(nullptr).WriteFromImporter(path, m_importer);
            reason = SystemReason();
            return written;
        });
    }

    bool Put(const char* what, const std::string& target, const Producer& produce)
    {
        if (target.empty())
            return true;
        // Every output uses this same working name, which is why each is deleted before the next
        // is made.
        std::string working = m_szWorkDir + "/output";
        std::string reason = "there is no working folder";
        bool made = !m_szWorkDir.empty() && produce(working, reason);
        bool placed = made && Place(what, working, target);
        // Deleted whether placing worked or not, so no working file is left behind.
        std::remove(working.c_str());
        // Only failures to make the file are reported here; Place reports its own failures.
        if (!made)
            Report(what, target, reason);
        return placed;
    }

    bool Place(const char* what, const std::string& made, const std::string& target)
    {
        std::string reason;
        bool placed = PlaceOutputFile(made, target, reason);
        if (!placed)
            Report(what, target, reason);
        return placed;
    }

    static void Report(const char* what, const std::string& target, const std::string& reason)
    {
        PrintCommandMessage("import", std::string("cannot write ") + what + " '" + target + "': " + reason);
    }

    CWorkspace& m_workspace;
    ITranscriptImporter& m_importer;
    std::string m_szWorkDir;
};

}  // namespace

// Checks in the fixed order DOM, log, body text, PTF, video, words and returns the first match as
// the user wrote it.
std::string OutputThatIsTheInput(const SImportOutputs& outputs, const std::string& input)
{
    for (const std::string* output : {&outputs.szDom, &outputs.szLog, &outputs.szBodyText, &outputs.szPtf,
                                      &outputs.szVid, &outputs.szWords})
        if (!output->empty() && IsSameFile(*output, input))
            return *output;
    return "";
}

bool WriteImportOutputs(CWorkspace& workspace, const SImportOutputs& outputs, const std::string& logPath)
{
    return CImportOutputWriter(workspace).Write(outputs, logPath);
}
