/*
 * Tests the reader and writer for registry-export text held in memory. Parse reads a text for one
 * root into keys and values and records each rejected line in Damage() with its 1-based line
 * number. SetValue and Serialise build and emit the same form. Lookups by key path and value name
 * ignore letter case, and a serialised hive must parse back equal.
 */
#include "control/CRegistryHive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::Field;

namespace {

const char* const KEY = "Software\\Verbatix\\ActiveKAPMaker\\Settings";

// String values are stored with their terminating zero byte, so the expected data adds one.
std::string StringData(const std::string& text)
{
    return text + '\0';
}

TEST(RegistryHive, ReadsEveryValueForm)
{
    CRegistryHive hive = CRegistryHive::Parse(
        "REGEDIT4\r\n"
        "\r\n"
        "; a comment\r\n"
        "[HKEY_CURRENT_USER\\Software\\Verbatix\\ActiveKAPMaker\\Settings]\r\n"
        "\"Path\"=\"C:\\\\Depo \\\"A\\\"\"\r\n"
        "\"Width\"=dword:000001F4\r\n"
        "  \"Blob\" = hex:01,ff,\\\r\n"
        "    80\r\n"
        "\"Expand\"=hex(2):41,00\r\n"
        "@=\"default\"\r\n",
        HKEY_CURRENT_USER);
    EXPECT_TRUE(hive.Damage().empty());
    EXPECT_EQ(hive.FindValue(KEY, "path")->data, StringData("C:\\Depo \"A\""));
    // dword:000001F4 is 500, stored as the four little-endian bytes F4 01 00 00.
    EXPECT_EQ(hive.FindValue(KEY, "WIDTH")->data, std::string("\xF4\x01\0\0", 4));
    // Spaces around the name and '=' are accepted, and a trailing backslash continues the hex list
    // on the next line, giving 01 ff 80.
    EXPECT_EQ(hive.FindValue(KEY, "Blob")->data, "\x01\xff\x80");
    EXPECT_EQ(hive.FindValue(KEY, "Blob")->uType, static_cast<std::uint32_t>(REG_BINARY));
    EXPECT_EQ(hive.FindValue(KEY, "Expand")->uType, static_cast<std::uint32_t>(REG_EXPAND_SZ));
    EXPECT_EQ(hive.FindValue(KEY, "")->data, StringData("default"));
    // HasKey accepts a parent of a stored key only at a backslash boundary, so a partial component
    // such as "Verb" is not a key.
    EXPECT_TRUE(hive.HasKey("software\\verbatix"));
    EXPECT_FALSE(hive.HasKey("Software\\Verb"));
}

TEST(RegistryHive, SkipsDamagedLinesAndKeepsTheRest)
{
    CRegistryHive hive = CRegistryHive::Parse(
        "REGEDIT4\n"
        "\"Orphan\"=\"no key yet\"\n"  // 2
        "[HKEY_CURRENT_USER\\Good]\n"
        "\"A\"=\"1\"\n"
        "garbage line\n"                 // 5
        "\"B\"=dword:123456789\n"        // 6: nine digits
        "\"C\"=hex:zz\n"                 // 7
        "\"D\"=\"unterminated\n"         // 8
        "\"E\"=-\n"                      // 9
        "\"F\"=string\n"                 // 10
        "[HKEY_LOCAL_MACHINE\\Other]\n"  // 11
        "\"G\"=\"in another root\"\n"    // 12
        "[HKEY_CURRENT_USER\\Good\n"     // 13
        "[-HKEY_CURRENT_USER\\Good]\n"   // 14
        "[HKEY_CURRENT_USER\\Good]\n"
        "\"H\"=dword:2\n",
        HKEY_CURRENT_USER);
    // The rejected lines are: a value before any key, a line that is no entry, a nine-digit dword,
    // bad hex, an unterminated string, the "-" deletion form and an unquoted string. Also rejected
    // are a key under a root other than the one passed to Parse, the value beneath it, a key
    // missing its ']' and the "[-...]" deletion form.
    EXPECT_THAT(hive.Damage(), ElementsAre(Field(&SHiveDamage::iLine, 2), Field(&SHiveDamage::iLine, 5),
                                           Field(&SHiveDamage::iLine, 6), Field(&SHiveDamage::iLine, 7),
                                           Field(&SHiveDamage::iLine, 8), Field(&SHiveDamage::iLine, 9),
                                           Field(&SHiveDamage::iLine, 10), Field(&SHiveDamage::iLine, 11),
                                           Field(&SHiveDamage::iLine, 12), Field(&SHiveDamage::iLine, 13),
                                           Field(&SHiveDamage::iLine, 14)));
    // The second "[HKEY_CURRENT_USER\\Good]" reopens the same key, so H joins A under one key.
    ASSERT_EQ(hive.Keys().size(), 1u);
    EXPECT_THAT(hive.Keys()[0].values,
                ElementsAre(Field(&SRegValue::szName, "A"), Field(&SRegValue::szName, "H")));
}

TEST(RegistryHive, Utf16TextIsReportedNotRead)
{
    // Text starting with the UTF-16 byte order mark FF FE yields one damage entry and no keys.
    CRegistryHive hive = CRegistryHive::Parse(std::string("\xFF\xFEW\0i\0", 6), HKEY_CURRENT_USER);
    EXPECT_EQ(hive.Damage().size(), 1u);
    EXPECT_TRUE(hive.Keys().empty());
}

TEST(RegistryHive, SerialisedHiveReadsBackUnchanged)
{
    CRegistryHive hive(HKEY_LOCAL_MACHINE);
    // The data covers quotes, backslashes, a newline, a tab, a byte above 127, a string without
    // its zero, a short dword, a 300-byte binary, an empty binary and an unknown type number, and
    // all of them must survive Serialise then Parse.
    hive.SetValue(KEY, "Plain", REG_SZ, StringData("caf\xE9 \"quoted\" back\\slash"));
    hive.SetValue(KEY, "With\"Quote\\", REG_SZ, StringData("two\nlines\ttab"));
    hive.SetValue(KEY, "Unterminated", REG_SZ, "no zero");
    hive.SetValue(KEY, "", REG_SZ, StringData("default value"));
    hive.SetValue(KEY, "Number", REG_DWORD, std::string("\xff\xff\xff\xff", 4));
    hive.SetValue(KEY, "ShortNumber", REG_DWORD, "\x01");
    hive.SetValue(KEY, "Long", REG_BINARY, std::string(300, '\x5a'));
    hive.SetValue(KEY, "Empty", REG_BINARY, "");
    hive.SetValue("Other\\Key", "Odd", 0x1234, "xy");
    std::string text = hive.Serialise();
    CRegistryHive again = CRegistryHive::Parse(text, HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(again.Damage().empty()) << text;
    EXPECT_EQ(again.Keys(), hive.Keys()) << text;
    EXPECT_NE(text.find("\"Number\"=dword:ffffffff\n"), std::string::npos);
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Other\\Key]\n"), std::string::npos);
}

TEST(RegistryHive, SettingAValueKeepsTheFirstSpellingOfItsName)
{
    CRegistryHive hive;
    hive.SetValue(KEY, "TranscriptPath", REG_SZ, StringData("a"));
    // The second call differs only in letter case, so it updates the existing value: the data
    // becomes "b" while the name keeps its first spelling.
    hive.SetValue("SOFTWARE\\verbatix\\ActiveKAPMaker\\Settings", "TRANSCRIPTPATH", REG_SZ, StringData("b"));
    ASSERT_EQ(hive.Keys().size(), 1u);
    EXPECT_THAT(hive.Keys()[0].values, ElementsAre(Field(&SRegValue::szName, "TranscriptPath")));
    EXPECT_EQ(hive.FindValue(KEY, "transcriptpath")->data, StringData("b"));
}

TEST(RegistryHive, StorableNames)
{
    // An empty path is allowed, and so are spaces and ']' inside a component; a doubled, leading
    // or trailing backslash makes an empty component and is refused, as is a newline.
    EXPECT_TRUE(IsStorableKeyPath(""));
    EXPECT_TRUE(IsStorableKeyPath("A\\B c\\D]"));
    EXPECT_FALSE(IsStorableKeyPath("A\\\\B"));
    EXPECT_FALSE(IsStorableKeyPath("\\A"));
    EXPECT_FALSE(IsStorableKeyPath("A\\"));
    EXPECT_FALSE(IsStorableKeyPath("A\nB"));
    EXPECT_TRUE(IsStorableValueName("tempDir1"));
    EXPECT_FALSE(IsStorableValueName("a\rb"));
}

}  // namespace
