// The Sanction database source over arbitrary bytes: open them as an Access file and run the three queries.
#include "formats/CSQLInterface.h"
#include "formats/IImportLog.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class CNullLog : public IImportLog {
public:
    void Paragraph(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = [] {
        char pattern[] = "/tmp/mdb_fuzz.XXXXXX";
        int fd = mkstemp(pattern);
        if (fd >= 0) {
            close(fd);
        }
        return std::string(pattern);
    }();
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return 0;
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CNullLog log;
    IMPORTER::CSQLInterface database(&log, path);
    if (!database.IsConnected())
        return 0;
    IMPORTER::STranscriptInfo info;
    database.GetTranscriptInfo(info);
    IMPORTER::SVideoRow video;
    database.OpenVideoQuery();
    while (database.GetNextVideoRow(video)) {
    }
    IMPORTER::STextRow row;
    database.OpenTextQuery();
    while (database.GetNextTextRow(row)) {
    }
    return 0;
}
