/*
 * Checks StandardAliases, which lists the other usual written forms of an exhibit name. These are
 * the word forms, such as "Exhibit No. 12" and "Ex. 12", and the party abbreviations in spaced,
 * hyphenated and joined forms plus the spelled-out party form. The form given is left out of the
 * result, and names that fit no recognised pattern get no aliases.
 */
#include "exhibits/StandardAliases.h"

#include <gtest/gtest.h>

namespace {

TEST(StandardAliases, UsualWrittenFormsOfAnExhibitName)
{
    using Names = std::vector<std::string>;
    // Results are compared as ordered lists, so order matters. Case in the input is ignored, as
    // "exhibit 12-A" and "ptx-957" show. "Plaintiffs' Exhibit 2" still yields "Plaintiff's Exhibit
    // 2" because the spelling differs.
    struct Case {
        const char* name;
        Names aliases;
    } cases[] = {
        {"Exhibit 12", {"Exhibit No. 12", "Exhibit Number 12", "Ex. 12"}},
        {"exhibit 12-A", {"Exhibit No. 12-A", "Exhibit Number 12-A", "Ex. 12-A"}},
        {"Ex. 7", {"Exhibit 7", "Exhibit No. 7", "Exhibit Number 7"}},
        {"Exhibit No. 3", {"Exhibit 3", "Exhibit Number 3", "Ex. 3"}},
        {"Exhibit A", {"Exhibit No. A", "Exhibit Number A", "Ex. A"}},
        {"PX 12", {"PX-12", "PX12", "PTX 12", "PTX-12", "PTX12", "Plaintiff's Exhibit 12"}},
        {"ptx-957", {"PX 957", "PX-957", "PX957", "PTX 957", "PTX957", "Plaintiff's Exhibit 957"}},
        {"DX 4", {"DX-4", "DX4", "DTX 4", "DTX-4", "DTX4", "Defendant's Exhibit 4"}},
        {"JX3", {"JX 3", "JX-3", "Joint Exhibit 3"}},
        {"Plaintiffs' Exhibit 2", {"PX 2", "PX-2", "PX2", "PTX 2", "PTX-2", "PTX2", "Plaintiff's Exhibit 2"}},
        {"Defendant's Exhibit 9", {"DX 9", "DX-9", "DX9", "DTX 9", "DTX-9", "DTX9"}},
        // names of no standard form
        {"Contract", {}},
        {"Exhibit", {}},
        {"QX 12", {}},
        {"Smith Exhibit 4", {}},
        {"Exhibit 12 and 13", {}},
    };
    // Each failure reports the name that caused it.
    for (const Case& c : cases) EXPECT_EQ(StandardAliases(c.name), c.aliases) << c.name;
}

}  // namespace
