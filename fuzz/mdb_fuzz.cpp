// The Sanction database source over arbitrary bytes: open them as an Access file and run the three queries.
#include "FuzzWorkFolder.h"
#include "formats/CSQLInterface.h"
#include "formats/IImportLog.h"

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

// libmdb runs in this process rather than in a child per read: a fault in it is what the target looks for,
// and only this process's coverage guides the search (a fork per read also made the target crawl).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CMdbDatabase::ReadInThisProcess(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string path = WriteFuzzInput("mdb_fuzz", "input.mdb", data, size);
    if (path.empty()) {
        return 0;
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
