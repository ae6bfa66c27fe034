/*
 * Checks that ReadExhibitIndex reads the EEX beside the EXH only when it deciphers to a valid
 * header, and otherwise falls back to the EXH and logs why. Each case writes both files with
 * different primary names, so the restored name shows which file was read.
 */
#include "workspace/ReadExhibitIndex.h"

#include "exhibits/CExhibitList.h"
#include "package/CUtils.h"
#include "package/ExhibitIndexText.h"
#include "package/RecordingLogger.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using kaptest::TempDir;
using kaptest::WriteFile;

namespace {

// A key other than KEY_EEX; an EEX encoded with it deciphers to no valid header.
constexpr int kAnotherProgramsKey = 1;

std::vector<std::string> PrimaryNames(const CExhibitList& exhibits)
{
    std::vector<std::string> names;
    for (const CExhibit& exhibit : exhibits.GetExhibits()) names.push_back(exhibit.GetPrimaryName());
    return names;
}

}  // namespace

TEST(ReadExhibitIndex, AnEexThatDeciphersToNoHeaderGivesWayToTheExh)
{
    const std::string header = "\\f=FP\r\n\\v=1.0\r\n";
    struct Case {
        const char* name;
        int eexKey;
        std::vector<std::string> restored;
        bool fellBack;
    } cases[] = {
        {"our key: the EEX holds", KEY_EEX, {"From the EEX"}, false},
        {"another key: the EXH holds", kAnotherProgramsKey, {"From the EXH"}, true},
    };
    for (const Case& c : cases) {
        TempDir unpacked;
        WriteFile(unpacked / "transcript.exh", ComposeExhEntry("From the EXH", "a.pdf", ""));
        // The EEX holds the header followed by one entry, base64-encoded with the case's key.
        WriteFile(unpacked / "transcript.eex",
                  CUtils::EncodeString(header + ComposeExhEntry("From the EEX", "a.pdf", ""), ENCODING_BASE64,
                                       true, c.eexKey));
        RecordingLogger logger;
        CExhibitList exhibits(&logger);
        EXPECT_EQ(ReadExhibitIndex(&logger, &exhibits, unpacked / "transcript.exh"), 0) << c.name;
        EXPECT_EQ(PrimaryNames(exhibits), c.restored) << c.name;
        bool logged = false;
        // Any logged line containing the missing-header message counts; only the fallback case may
        // log it.
        for (const std::string& line : logger.lines)
            logged = logged || line.find("Encrypted EEX in KAP has no valid header") != std::string::npos;
        EXPECT_EQ(logged, c.fellBack) << c.name;
    }
}
