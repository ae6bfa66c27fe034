// The PTF reader over arbitrary bytes, in each line-end convention, on a fresh skeleton DOM.
#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/CXercesSession.h"
#include "importer/SImportState.h"
#include "importer/readers/CPtfReader.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string TemporaryPath()
{
    char pattern[] = "/tmp/ptf_fuzz.XXXXXX";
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
    state.iEolConvention = static_cast<int>(size % 3);
    try {
        CPtfReader(dom, state, log).Read(dom.Speech());
    } catch (const IMPORTER::CException&) {
        // the line limit: an expected outcome
    }
    return 0;
}
