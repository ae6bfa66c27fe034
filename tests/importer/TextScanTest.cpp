/*
 * Checks ScanInts against sscanf-style cases, keeping only as many values as it reports reading.
 * Numbers skip leading whitespace, literal format characters must match exactly, widths cap the
 * digits read, and out-of-range values clamp to the int limits.
 */
#include "importer/TextScan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TextScanTest, ReadsLikeSscanf)
{
    struct Case {
        const char* text;
        const char* format;
        std::vector<int> values;
    };
    const Case cases[] = {
        {"3 5 3 7", "%d %d %d %d", {3, 5, 3, 7}},
        {"  3   5\t3 7 trailing", "%d %d %d %d", {3, 5, 3, 7}},
        {"3 5", "%d %d %d %d", {3, 5}},
        {"x 5", "%d %d", {}},
        {"3:5,3:7", "%d:%d,%d:%d", {3, 5, 3, 7}},
        {"3:5;3:7", "%d:%d,%d:%d", {3, 5}},
        {"3 : 5", "%d:%d", {3}},
        {"1.4", "%d.%d", {1, 4}},
        {"20030405060700", "%4d%2d%2d%2d%2d%2d", {2003, 4, 5, 6, 7, 0}},
        {"2003 4 5 6 7 0", "%4d%2d%2d%2d%2d%2d", {2003, 4, 5, 6, 7, 0}},
        {"-12 +4", "%d %d", {-12, 4}},
        {"-", "%d", {}},
        {"99999999999 -99999999999", "%d %d", {2147483647, -2147483647 - 1}},
        {"", "%d", {}},
    };
    for (const Case& c : cases) {
        int values[6] = {};
        int read = ScanInts(c.text, c.format, values, 6);
        EXPECT_EQ(std::vector<int>(values, values + read), c.values) << c.text << " / " << c.format;
    }
}

}  // namespace
