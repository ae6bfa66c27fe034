// The TRN reader over arbitrary bytes: repair, parse, and copy into a fresh skeleton DOM.
#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/CXercesSession.h"
#include "importer/SImportState.h"
#include "importer/readers/CTrnReader.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string TemporaryPath()
{
    char pattern[] = "/tmp/trn_fuzz.XXXXXX";
    int fd = mkstemp(pattern);
    if (fd >= 0) {
        close(fd);
    }
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CXercesSession xerces;
    static const std::string path = TemporaryPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CImportLog log;
    CTranscriptDom dom(log);
    dom.NewDocument();
    dom.BuildSkeleton(0);
    SImportState state;
    state.szInputPath = path;
    try {
        CTrnReader(dom, state, log).Read(dom.Speech());
    } catch (const IMPORTER::CException&) {
        // notes out of order or too many lines: expected outcomes
    }
    std::remove((path + "-tmp.xml").c_str());
    return 0;
}
