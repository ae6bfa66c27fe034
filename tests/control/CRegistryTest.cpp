/*
 * Tests the registry service through an application started by the shared services fixture, with
 * hives kept as registry-export text files in the fixture's folder. Reads look in the user hive
 * and fall back to the machine hive, while writes go to the user hive. Each outcome is checked
 * both in the file text and in the application's log messages. Forked child processes, each with
 * its own CRegistry, check that concurrent writers lose no values and that a write cut short
 * leaves the previous hive intact. Environment variables decide where the hive files live.
 */
#include "control/CRegistry.h"

#include "ServicesFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

using kaptest::ReadFile;
using kaptest::WriteFile;
using testing::Contains;
using testing::HasSubstr;

namespace {

const std::string KEY = "Software\\Verbatix\\ActiveKAPMaker\\Settings";
// This is the section header Serialise writes for the settings key under the user root; the tests
// build hive files around it.
const std::string SECTION = "[HKEY_CURRENT_USER\\" + KEY + "]\n";

class RegistryTest : public kaptest::ServicesTest {
protected:
    // Each test starts the application first, so the registry and logger used below exist.
    void SetUp() override { StartApp(); }
    CRegistry& Registry() { return *m_app->GetRegistry(); }
    void WriteHive(const std::string& name, const std::string& text)
    {
        // The hives folder is created first so WriteFile can put a hand-made hive where the
        // registry will read it.
        std::filesystem::create_directories(m_dir / "hives");
        WriteFile(HivePath(name), text);
    }
    int CountLogged(const std::string& message) const
    {
        // Counts exact whole-message matches, used where a message must appear exactly once.
        auto lines = LogMessages();
        return static_cast<int>(std::count(lines.begin(), lines.end(), message));
    }
};

TEST_F(RegistryTest, WrittenValuesReadBackAndTheHiveIsRegText)
{
    EXPECT_TRUE(Registry().WriteString("TranscriptPath", "  /home/ann/depos/ \t"));
    EXPECT_TRUE(Registry().WriteDword("Column0Width", 500));
    EXPECT_TRUE(Registry().WriteDword("FontSize", -1));
    EXPECT_TRUE(Registry().WriteBytes("Blob", "\x01\x02", 2));

    // ReadString trims the leading and trailing whitespace that the file keeps verbatim.
    EXPECT_EQ(Registry().ReadString("TranscriptPath"), "/home/ann/depos/");
    int value = 0;
    EXPECT_EQ(Registry().ReadDword("FontSize", value, 7), 0);
    EXPECT_EQ(value, -1);
    char bytes[8] = {};
    int length = 0;
    EXPECT_TRUE(Registry().ReadBytes("Blob", bytes, sizeof bytes, &length));
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(length)), "\x01\x02");
    // -1 is written as ffffffff and 500 as 000001f4; the values follow a REGEDIT4 line and a blank
    // line, in the order they were first written.
    EXPECT_EQ(ReadFile(HivePath("HKCU.reg")), "REGEDIT4\n\n" + SECTION +
                                                  "\"TranscriptPath\"=\"  /home/ann/depos/ \t\"\n"
                                                  "\"Column0Width\"=dword:000001f4\n"
                                                  "\"FontSize\"=dword:ffffffff\n"
                                                  "\"Blob\"=hex:01,02\n");
    EXPECT_TRUE(Logged("Successfully read entry TranscriptPath from HKCU"));
    EXPECT_TRUE(Logged("Successfully read Registry entry Blob from HKCU"));
}

TEST_F(RegistryTest, MissingValueFallsBackOnceAndGivesTheDefault)
{
    int value = 0;
    // A missing value gives -1 and the default; the failed read tries HKCU then HKLM, and each
    // attempt is logged once.
    EXPECT_EQ(Registry().ReadDword("Column0Width", value, 500), -1);
    EXPECT_EQ(value, 500);
    EXPECT_EQ(Registry().ReadString("ExhibitPath"), "");
    EXPECT_EQ(CountLogged("Failed to open key HKCU " + KEY +
                          " ExhibitPath (error code 2, 'No such file or directory')"),
              1);
    EXPECT_EQ(CountLogged("Failed to open key HKLM " + KEY +
                          " ExhibitPath (error code 2, 'No such file or directory')"),
              1);

    // Once the HKCU key exists the key opens and only the value is missing, so the logged message
    // changes.
    Registry().WriteDword("Other", 1);
    EXPECT_EQ(Registry().ReadString("ExhibitPath"), "");
    EXPECT_TRUE(Logged("Failed to read entry ExhibitPath from HKCU"));
}

TEST_F(RegistryTest, MachineHiveAnswersForTheUserButNeverTheOtherWay)
{
    WriteHive("HKLM.reg", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\" + KEY +
                              "]\n\"LoggingOn\"=\"yes\"\n\"Column0Width\"=dword:0000012c\n\"Blob\"=hex:07\n");
    int width = 0;
    char byte = 0;
    // The user hive lacks these values, so each read falls back to the machine hive; 0x12c is 300.
    EXPECT_EQ(Registry().ReadString("LoggingOn"), "yes");
    EXPECT_EQ(Registry().ReadDword("Column0Width", width, 500), 0);
    EXPECT_EQ(width, 300);
    EXPECT_TRUE(Registry().ReadBytes("Blob", &byte, 1));
    EXPECT_EQ(byte, 7);

    Registry().WriteString("LoggingOn", "");
    EXPECT_EQ(Registry().ReadString("LoggingOn"), "");  // the user's own value wins, even when empty

    // Readers rooted at HKLM or HKCR, and ReadStringFromRoot, consult only their own root, so user
    // values never show through the machine view.
    CRegistry machine(m_app.get(), HKEY_LOCAL_MACHINE, KEY.c_str());
    CRegistry classes(m_app.get(), HKEY_CLASSES_ROOT, KEY.c_str());
    Registry().WriteString("UserOnly", "x");
    EXPECT_EQ(machine.ReadString("UserOnly"), "");
    EXPECT_EQ(classes.ReadString("LoggingOn"), "");
    EXPECT_EQ(Registry().ReadStringFromRoot(HKEY_LOCAL_MACHINE, "UserOnly"), "");
    EXPECT_EQ(Registry().ReadStringFromRoot(HKEY_LOCAL_MACHINE, "LoggingOn"), "yes");
}

TEST_F(RegistryTest, StringsMustFitTheBuffer)
{
    // 1023 characters plus the terminating zero fill the 1024-byte buffer exactly; 1024 characters
    // do not fit and read back as "".
    Registry().WriteString("Fits", std::string(1023, 'a').c_str());
    Registry().WriteString("TooLong", std::string(1024, 'a').c_str());
    EXPECT_EQ(Registry().ReadString("Fits").size(), 1023u);
    EXPECT_EQ(Registry().ReadString("TooLong"), "");
    EXPECT_TRUE(Logged("Entry TooLong in HKCU is longer than the 1024-byte buffer"));

    char small[4] = "zz";
    Registry().WriteString("Three", "abc");
    // "abc" plus its zero fits the 4-byte buffer; a value that does not fit fails and leaves the
    // buffer empty.
    EXPECT_TRUE(Registry().ReadStringInto("Three", small, sizeof small));
    EXPECT_STREQ(small, "abc");
    EXPECT_FALSE(Registry().ReadStringInto("Fits", small, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST_F(RegistryTest, ValuesOfTheWrongTypeAreNotTakenForOthers)
{
    WriteHive("HKCU.reg", "REGEDIT4\n" + SECTION +
                              "\"Text\"=\"1\"\n\"Number\"=dword:00000005\n\"FourBytes\"=hex:02,00,00,00\n");
    int value = 0;
    // The string "1" is 2 bytes with its zero, so it is refused as a number and the default 9 is
    // kept, while 4 bytes of binary are accepted: 02 00 00 00 reads as 2.
    EXPECT_EQ(Registry().ReadDword("Text", value, 9), -1);
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(Logged("Entry Text in HKCU holds 2 bytes, not a 4-byte number"));
    EXPECT_EQ(Registry().ReadString("Number"), "");
    EXPECT_TRUE(Logged("Entry Number in HKCU is not a string (type 4)"));
    EXPECT_EQ(Registry().ReadDword("FourBytes", value, 9), 0);
    EXPECT_EQ(value, 2);
}

TEST_F(RegistryTest, KeyPathIsCutTo127Characters)
{
    CRegistry registry(m_app.get(), HKEY_CURRENT_USER, std::string(200, 'k').c_str());
    EXPECT_EQ(registry.KeyPath(), std::string(127, 'k'));
}

TEST_F(RegistryTest, WritesThatCannotBeMadeAreLoggedAndLeaveNothing)
{
    WriteFile(m_dir / "plainfile", "x");
    // The hive folder is placed under a regular file, so creating it fails with ENOTDIR.
    m_env.Set("KAPMAKER_REGISTRY_DIR", m_dir / "plainfile/hives");
    EXPECT_FALSE(Registry().WriteDword("Column0Width", 1));
    EXPECT_TRUE(Logged("RegCreateKeyEx HKCU " + KEY + " failed: Not a directory"));

    m_env.Set("KAPMAKER_REGISTRY_DIR", m_dir / "hives");
    // A doubled backslash makes an empty path component and a newline is not allowed in a value
    // name; both fail with EINVAL.
    CRegistry badKey(m_app.get(), HKEY_CURRENT_USER, "A\\\\B");
    EXPECT_FALSE(badKey.WriteString("x", "y"));
    EXPECT_FALSE(Registry().WriteString("two\nlines", "y"));
    EXPECT_TRUE(Logged("RegCreateKeyEx HKCU A\\\\B failed: Invalid argument"));
    // The message holds a raw newline, so it is searched for in the whole log text instead of
    // being matched as one message.
    EXPECT_THAT(LogText(), HasSubstr("RegSetValueEx HKCU two\nlines failed: Invalid argument\n"));
    // None of these failed writes may create the user hive.
    EXPECT_FALSE(std::filesystem::exists(HivePath("HKCU.reg")));
}

TEST_F(RegistryTest, DamagedHiveIsReadAsFarAsItParsesAndKeptWhenRewritten)
{
    std::string damaged =
        "REGEDIT4\n" + SECTION + "\"Before\"=\"1\"\n%%% garbage %%%\n\"After\"=dword:00000002\n";
    WriteHive("HKCU.reg", damaged);
    m_app->GetLogger()->SetLoggingOn(false);
    // With the log off, the damage is found but its report is held until logging is back on.
    EXPECT_EQ(Registry().ReadString("Before"), "1");  // seen while there is no log: reported later
    m_app->GetLogger()->SetLoggingOn(true);
    int after = 0;
    EXPECT_EQ(Registry().ReadString("Before"), "1");
    EXPECT_EQ(Registry().ReadDword("After", after, 0), 0);
    EXPECT_EQ(after, 2);
    std::string report =
        "The settings hive '" + HivePath("HKCU.reg") +
        "' is damaged at line 4 (the line is neither a key nor a value); the line is ignored";
    // One read with the log off and three with it on produce a single report.
    EXPECT_EQ(CountLogged(report), 1);  // once per version of the file, not once per read

    EXPECT_TRUE(Registry().WriteString("New", "3"));
    // Writing to a damaged hive saves its old text beside it with ".damaged" added, then writes
    // the hive again without the bad line.
    EXPECT_EQ(ReadFile(HivePath("HKCU.reg.damaged")), damaged);
    EXPECT_EQ(ReadFile(HivePath("HKCU.reg")),
              "REGEDIT4\n\n" + SECTION + "\"Before\"=\"1\"\n\"After\"=dword:00000002\n\"New\"=\"3\"\n");
    EXPECT_TRUE(Logged("The damaged settings hive '" + HivePath("HKCU.reg") +
                       "' is rewritten; its old text is kept in '" + HivePath("HKCU.reg.damaged") + "'"));
}

TEST_F(RegistryTest, HiveThatIsAFolderOrMissingFolderIsAnOpenFailure)
{
    // A folder in place of the hive file makes both the read and the write fail with EISDIR (21).
    std::filesystem::create_directories(HivePath("HKCU.reg"));
    EXPECT_EQ(Registry().ReadString("X"), "");
    EXPECT_TRUE(Logged("Failed to open key HKCU " + KEY + " X (error code 21, 'Is a directory')"));
    EXPECT_FALSE(Registry().WriteString("X", "y"));
    EXPECT_TRUE(Logged("RegCreateKeyEx HKCU " + KEY + " failed: Is a directory"));
}

// Each child process writes its own values over and over while the others do the same.
TEST_F(RegistryTest, ConcurrentWritersInSeparateProcessesKeepEveryValue)
{
    // Three processes write 25 values each, and afterwards the parent expects all 75, so no
    // writer's rewrite may drop values another process wrote meanwhile.
    constexpr int WRITERS = 3;
    constexpr int VALUES = 25;
    std::vector<pid_t> children;
    for (int writer = 0; writer < WRITERS; ++writer) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child uses its own CRegistry with a null application, so it shares only the hive
            // files with the parent.
            CRegistry registry(nullptr, HKEY_CURRENT_USER, KEY.c_str());
            bool ok = true;
            for (int i = 0; i < VALUES; ++i) {
                ok = registry.WriteDword(("w" + std::to_string(writer) + "_" + std::to_string(i)).c_str(),
                                         i) &&
                     ok;
            }
            // _exit skips the exit handlers inherited from the parent; the exit status tells
            // whether every write succeeded.
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int writer = 0; writer < WRITERS; ++writer) {
        for (int i = 0; i < VALUES; ++i) {
            int value = -1;
            EXPECT_EQ(Registry().ReadDword(("w" + std::to_string(writer) + "_" + std::to_string(i)).c_str(),
                                           value, -1),
                      0);
            EXPECT_EQ(value, i);
        }
    }
}

TEST_F(RegistryTest, CrashWhileWritingLeavesTheOldHiveWhole)
{
    Registry().WriteString("Kept", "old");
    std::string before = ReadFile(HivePath("HKCU.reg"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ at its default action and a 4096-byte file size limit, writing 100000 bytes
        // kills the child part-way through; WIFSIGNALED confirms that it died that way.
        signal(SIGXFSZ, SIG_DFL);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);  // the write stops the process part-way, like a crash
        CRegistry registry(nullptr, HKEY_CURRENT_USER, KEY.c_str());
        std::string big(100000, 'b');
        registry.WriteBytes("Big", big.data(), static_cast<int>(big.size()));
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The hive must still hold exactly its old bytes.
    EXPECT_EQ(ReadFile(HivePath("HKCU.reg")), before);
    EXPECT_EQ(Registry().ReadString("Kept"), "old");
}

TEST_F(RegistryTest, FullDiskFailsTheWriteAndKeepsTheOldValue)
{
    Registry().WriteString("Kept", "old");
    std::string before = ReadFile(HivePath("HKCU.reg"));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Ignoring SIGXFSZ turns the oversized write into an EFBIG error instead of killing the test
    // process; the old limit and handler are restored before any assertion.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limit{65536, saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string big(100000, 'b');
    bool written = Registry().WriteBytes("Big", big.data(), static_cast<int>(big.size()));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_TRUE(Logged("RegSetValueEx HKCU Big failed: File too large"));
    EXPECT_EQ(ReadFile(HivePath("HKCU.reg")), before);
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir / "hives")) {
        leftovers.push_back(entry.path().filename().string());
    }
    std::sort(leftovers.begin(), leftovers.end());
    // After the failure only the hive and its lock file remain, so no partial temporary file is
    // left.
    EXPECT_EQ(leftovers, (std::vector<std::string>{"HKCU.reg", "HKCU.reg.lock"}));
}

TEST(RegistryNames, RootKeyNames)
{
    EXPECT_STREQ(CRegistry::RootKeyName(HKEY_CLASSES_ROOT), "HKClassesRoot");
    EXPECT_STREQ(CRegistry::RootKeyName(HKEY_CURRENT_USER), "HKCU");
    EXPECT_STREQ(CRegistry::RootKeyName(HKEY_LOCAL_MACHINE), "HKLM");
    EXPECT_STREQ(CRegistry::RootKeyName(HKEY_USERS), "HKUsers");
    // 7 is not a root handle, so the name falls back to the unknown form.
    EXPECT_STREQ(CRegistry::RootKeyName(static_cast<HKEY>(7)), "(unknown HKEY)");
}

TEST(RegistryHivePaths, UserHiveFollowsXdgAndOneFolderHoldsAll)
{
    kaptest::ScopedEnv env;
    env.Unset("KAPMAKER_REGISTRY_DIR");
    // The user hive follows XDG_CONFIG_HOME, then HOME/.config, in a kapmaker folder, and the
    // machine hive sits under /etc/kapmaker. KAPMAKER_REGISTRY_DIR puts every root in one folder,
    // and an unknown root gives an empty path.
    env.Set("XDG_CONFIG_HOME", "/home/ann/.cfg");
    EXPECT_EQ(CHiveFile::PathFor(HKEY_CURRENT_USER), "/home/ann/.cfg/kapmaker/HKCU.reg");
    EXPECT_EQ(CHiveFile::PathFor(HKEY_LOCAL_MACHINE), "/etc/kapmaker/HKLM.reg");
    env.Unset("XDG_CONFIG_HOME");
    env.Set("HOME", "/home/bob");
    EXPECT_EQ(CHiveFile::PathFor(HKEY_CURRENT_USER), "/home/bob/.config/kapmaker/HKCU.reg");
    env.Set("KAPMAKER_REGISTRY_DIR", "/srv/kap");
    EXPECT_EQ(CHiveFile::PathFor(HKEY_CLASSES_ROOT), "/srv/kap/HKCR.reg");
    EXPECT_EQ(CHiveFile::PathFor(HKEY_USERS), "/srv/kap/HKU.reg");
    EXPECT_EQ(CHiveFile::PathFor(static_cast<HKEY>(7)), "");
}

}  // namespace
