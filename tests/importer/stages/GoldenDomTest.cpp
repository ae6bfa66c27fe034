#include "control/CLocateVideoDlgIntf.h"
#include "importer/ImporterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>

// Each bundled sample imported from start to finish, its DOM compared with a checked-in one. The DOM is
// written one tag to a line, so that a change in any heuristic shows as a readable diff. Set
// KAP_UPDATE_GOLDEN=1 to rewrite the expected files after a deliberate change.

namespace {

struct SGoldenCase {
    const char* szName;
    const char* szSample;
};

// Finds a video beside the samples, whatever folder the transcript names.
class CSampleVideoLocator : public CLocateVideoDlgIntf {
public:
    bool LocateVideo(std::string& path) override
    {
        path = kaptest::SamplePath(path.substr(path.find_last_of("\\/") + 1));
        return true;
    }
};

// Exhibit identifiers come from a counter for the whole program: number them by first appearance instead.
std::string RenumberExhibits(const std::string& text)
{
    static const std::regex exhibitId("\"Exh([0-9]+)\"");
    std::map<std::string, int> numbers;
    std::string result;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), exhibitId), end; it != end; ++it) {
        auto [entry, added] = numbers.emplace((*it)[1].str(), static_cast<int>(numbers.size()));
        result.append(last, text.cbegin() + it->position());
        result += "\"Exh#" + std::to_string(entry->second) + "\"";
        last = text.cbegin() + it->position() + it->length();
    }
    result.append(last, text.cend());
    return result;
}

std::string NormalisedDom(std::string dom)
{
    dom = importertest::MaskVolatileAttributes(dom);
    dom = std::regex_replace(dom, std::regex(" Filename=\"[^\"]*/([^\"/]*)\""), " Filename=\"$1\"");
    dom = RenumberExhibits(dom);
    std::string lines;
    lines.reserve(dom.size() + dom.size() / 16);
    for (char c : dom) {
        if (c == '<' && !lines.empty() && lines.back() != '\n') {
            lines.push_back('\n');
        }
        if (c != '\r') {
            lines.push_back(c);
        }
    }
    return lines;
}

class GoldenDomTest : public ::testing::TestWithParam<SGoldenCase> {};

TEST_P(GoldenDomTest, MatchesTheCheckedInDom)
{
    kaptest::TempDir dir;
    CImporter importer;
    CSampleVideoLocator locator;
    const std::string domPath = dir / "dom.xml";
    ASSERT_EQ(importer.Import(kaptest::SamplePath(GetParam().szSample).c_str(), domPath.c_str(), "", "",
                              &locator, nullptr),
              0)
        << importer.GetErrorText();
    const std::string actual = NormalisedDom(kaptest::ReadFile(domPath));
    const std::string golden =
        kaptest::DataPath("importer/golden/" + std::string(GetParam().szName) + ".dom.xml");
    if (std::getenv("KAP_UPDATE_GOLDEN")) {
        kaptest::WriteFile(golden, actual);
    }
    EXPECT_EQ(actual, kaptest::ReadFile(golden));
}

INSTANTIATE_TEST_SUITE_P(Samples, GoldenDomTest,
                         testing::Values(SGoldenCase{"jane-roe", "Deposition of Jane Roe.txt"},
                                         SGoldenCase{"john-roe-timestamps",
                                                     "Deposition of John Roe (timestamps).txt"},
                                         SGoldenCase{"mary-major-blank-line-pages",
                                                     "Deposition of Mary Major (blank-line pages).txt"},
                                         SGoldenCase{"richard-miles-roman-front-matter",
                                                     "Deposition of Richard Miles (roman front matter).txt"},
                                         SGoldenCase{"alex-poe-timaro", "Hearing of Alex Poe.pts"},
                                         SGoldenCase{"nsw-hearing", "NSW hearing.txt"}),
                         [](const auto& info) {
                             std::string name = info.param.szName;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
