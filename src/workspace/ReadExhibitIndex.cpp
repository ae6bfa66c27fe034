/*
 * Reads a package's exhibit index and adds each listed document to the exhibit list, with the EXH
 * file's folder as its location. It tries the enciphered transcript.eex in that folder first and
 * falls back to the plain EXH. The reader's result is passed back unchanged, and the index can be
 * handed to the caller by move.
 */
#include "workspace/ReadExhibitIndex.h"

#include "exhibits/CExhibitListIntf.h"
#include "package/CExhFile.h"
#include "workspace/WorkspaceLog.h"

#include <filesystem>
#include <utility>

namespace {

SExhIndex ReadPackageExhibitIndex(ILogger* logger, const std::string& exhPath, int& result)
{
    std::string directory = std::filesystem::path(exhPath).parent_path().string();
    CExhFile reader(logger);
    SExhIndex index;
    // A result of -1 means the EEX could not be read. An EEX that reads but yields an empty
    // version also falls back to the plain file, and that read's result replaces this one.
    result = reader.Read(directory + "/transcript.eex", true, index);
    if (result == -1) {
        WorkspaceLog(logger, "Encrypted EEX not found in KAP - trying for un-encrypted EXH file instead");
        result = reader.Read(exhPath, false, index);
    } else if (index.szVersion.empty()) {
        // Enciphered with a key other than ours (another program's package): it deciphers to no header.
        WorkspaceLog(
            logger,
            "Encrypted EEX in KAP has no valid header (another key?) - trying for un-encrypted EXH file instead");
        result = reader.Read(exhPath, false, index);
    }
    return index;
}

}  // namespace

int ReadExhibitIndex(ILogger* logger, CExhibitListIntf* exhibits, const std::string& exhPath,
                     const std::function<void(CExhibit&)>& onAdded, SExhIndex* read)
{
    if (exhibits == nullptr) {
        WorkspaceLog(logger, "Need to create CExhibitList before reading exh file");
        return -1;
    }
    std::string directory = std::filesystem::path(exhPath).parent_path().string();
    int result = -1;
    SExhIndex index = ReadPackageExhibitIndex(logger, exhPath, result);
    for (const SExhDocument& document : index.documents) {
        CExhibit* added =
            exhibits->AddExhibit(directory, document.szPackageName, document.names, document.szAlias, false);
        // AddExhibit can return null, so the callback sees only exhibits that were actually added.
        if (added && onAdded)
            onAdded(*added);
    }
    if (read)
        *read = std::move(index);
    return result;
}
