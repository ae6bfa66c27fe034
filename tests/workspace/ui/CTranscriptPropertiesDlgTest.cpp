/*
 * Checks the transcript properties dialog against a CImporter that SetUp fills from a 30-line text
 * file, names and dates. Each dialog is given the importer, the application's logger, a mode, the
 * source path and a locale; the locale decides how the date and time are shown and parsed. Tests
 * enter values by keyboard, then read the warning message boxes, count TranscriptPropertiesClosed
 * signals with a QSignalSpy and look at what the importer now holds. Together they cover the two
 * modes' Escape and Cancel behaviour, empty names, a transcript with no date, the tab order and
 * the help topic.
 */
#include "workspace/ui/CTranscriptPropertiesDlg.h"

#include "DialogFixture.h"
#include "importer/CImporter.h"

#include <QComboBox>
#include <QDate>
#include <QSignalSpy>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Two locales with different shapes: the United States shows month/day/year and a 12-hour time
// with the AM/PM box; Germany shows dd.mm.yyyy and a 24-hour time, with that box hidden.
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale kGermany(QLocale::German, QLocale::Germany);

// A transcript imported from a few lines of text, dated 5 April 2003, 6:07.
class TranscriptPropertiesDlgTest : public kaptest::DialogTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because it creates the folder and the application that the
        // file and the dialogs use.
        DialogTest::SetUp();
        std::string text;
        for (int line = 1; line <= 30; ++line) {
            text += std::to_string(line) + "   Q. Did you see Exhibit 4 on that day?\n";
        }
        kaptest::WriteFile(m_dir / "depo.txt", text);
        // Import returns 0 on success; if it fails, the importer's error text is printed.
        ASSERT_EQ(importer.Import((m_dir / "depo.txt").c_str(), "", "", "", nullptr, nullptr), 0)
            << importer.GetErrorText();
        importer.SetTranscriptName("Deposition of Jane Roe");
        // Arguments are year, month, day, hour and minute; GetDate then gives "2003/04/05
        // 06:07:00", the value the tests expect when nothing was stored.
        importer.SetDate(2003, 4, 5, 6, 7);
    }

    std::unique_ptr<CTranscriptPropertiesDlg> OpenDialog(CTranscriptPropertiesDlg::EMode mode,
                                                         const QLocale& locale)
    {
        // The importer is the fixture's member, so a test can read what the dialog wrote into it
        // after the dialog closes.
        auto dialog = std::make_unique<CTranscriptPropertiesDlg>(importer, m_app->GetLogger(), mode, nullptr,
                                                                 m_dir / "depo.txt", locale);
        Open(*dialog);
        return dialog;
    }

    static QString Text(QWidget& dialog, const char* edit) { return Find<QLineEdit>(dialog, edit)->text(); }

    // Enters the date, the time and the half of the day, and presses OK by keyboard.
    void Enter(QWidget& dialog, const QString& date, const QString& time, int dayHalf = 0)
    {
        // Replace leaves focus in the last field it filled, so Return below is pressed in the time
        // field and acts as OK.
        Replace(dialog, "date", date);
        Replace(dialog, "time", time);
        // Index 0 is AM and 1 is PM; it is set directly, even while the box is hidden for the
        // German locale.
        Find<QComboBox>(dialog, "dayHalf")->setCurrentIndex(dayHalf);
        QTest::keyClick(Find<QLineEdit>(dialog, "time"), Qt::Key_Return);
    }

    CImporter importer;
};

TEST_F(TranscriptPropertiesDlgTest, ShowsTheTranscriptInTheUsersRegionalFormat)
{
    auto american = OpenDialog(CTranscriptPropertiesDlg::AFTER_IMPORT, kUnitedStates);
    EXPECT_EQ(american->windowTitle(), "Transcript Properties");
    EXPECT_EQ(Text(*american, "name"), "Deposition of Jane Roe");
    EXPECT_EQ(Text(*american, "path").toStdString(), m_dir / "depo.txt");
    EXPECT_EQ(Text(*american, "date"), "4/5/2003");
    EXPECT_EQ(Text(*american, "time"), "6:07");
    EXPECT_TRUE(Find<QComboBox>(*american, "dayHalf")->isVisible());
    EXPECT_EQ(Find<QComboBox>(*american, "dayHalf")->currentText(), "AM");
    // In AFTER_IMPORT mode there is no Cancel button; in FROM_MENU mode there is.
    EXPECT_FALSE(Find<QWidget>(*american, "cancel")->isVisible()) << "after an import the user confirms";
    ExpectNamedAndSmall(*american);
    kaptest::SaveScreenshot(*american, "transcript-properties-en_US");
    // The dialog logs these steps in this order while opening with a dated transcript.
    EXPECT_THAT(
        LogMessages("CTranscriptPropertiesDlg"),
        ElementsAre("OnInitDialog", "Read creation time from importer", "Seeing how user wants date"));

    auto german = OpenDialog(CTranscriptPropertiesDlg::FROM_MENU, kGermany);
    // The German format pads the day, month and hour to two digits.
    EXPECT_EQ(Text(*german, "date"), "05.04.2003");
    EXPECT_EQ(Text(*german, "time"), "06:07");
    EXPECT_FALSE(Find<QComboBox>(*german, "dayHalf")->isVisible());
    EXPECT_TRUE(Find<QWidget>(*german, "cancel")->isVisible());
    ExpectNamedAndSmall(*german);
    kaptest::SaveScreenshot(*german, "transcript-properties-de_DE");
}

TEST_F(TranscriptPropertiesDlgTest, DatesAreReadInTheLocalesShapeAndADayTheMonthLacksIsRefused)
{
    const struct {
        const QLocale& locale;
        const char* date;
        const char* time;
        int dayHalf;
        const char* warning;  // or "" when the dialog closes
        const char* stored;
    } cases[] = {
        {kUnitedStates, "02/30/2005", "1:00", 0,
         "The date '2/30/2005' does not exist: month 2 of 2005 has only 28 days", "2003/04/05 06:07:00"},
        {kUnitedStates, "13/01/2005", "1:00", 0, "The month must be number between 1 and 12",
         "2003/04/05 06:07:00"},
        {kUnitedStates, "1/1/1899", "1:00", 0, "The year must be a 4-digit number between 1900 and 2100",
         "2003/04/05 06:07:00"},
        {kUnitedStates, "5/0/2005", "1:00", 0, "The day must be a number between 1 and 31",
         "2003/04/05 06:07:00"},
        {kUnitedStates, "2/28/2005", "13:00", 1, "Did not expect an hour value of '13'",
         "2003/04/05 06:07:00"},
        {kUnitedStates, "2/28/2005", "12:05", 0, "", "2005/02/28 00:05:00"},
        {kUnitedStates, "2/29/2004", "12:05", 1, "", "2004/02/29 12:05:00"},
        {kGermany, "30.02.2005", "10:00", 0,
         "The date '30.02.2005' does not exist: month 2 of 2005 has only 28 days", "2003/04/05 06:07:00"},
        {kGermany, "02/28/2005", "10:00", 0, "Cannot parse date: expected dd.mm.yyyy", "2003/04/05 06:07:00"},
        {kGermany, "28.02.2005", "10.00", 0, "Cannot parse time: expected hh:mm", "2003/04/05 06:07:00"},
        {kGermany, "28.02.2005", "23:15", 0, "", "2005/02/28 23:15:00"},
    };
    // Each case opens a new dialog. An empty warning means the dialog must close once and store
    // the date; otherwise the warning is shown, the dialog stays open and the importer keeps the
    // SetUp date.
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.date) + " " + each.time);
        // Resets the date, because a case that is accepted overwrites it.
        importer.SetDate(2003, 4, 5, 6, 7);
        auto dialog = OpenDialog(CTranscriptPropertiesDlg::AFTER_IMPORT, each.locale);
        QSignalSpy closed(dialog.get(), &CTranscriptPropertiesDlg::TranscriptPropertiesClosed);
        Enter(*dialog, each.date, each.time, each.dayHalf);
        bool refused = *each.warning != '\0';
        EXPECT_EQ(TakeMessages(),
                  refused ? std::vector<std::string>{each.warning} : std::vector<std::string>{});
        EXPECT_EQ(closed.count(), refused ? 0 : 1);
        EXPECT_EQ(dialog->isVisible(), refused);
        EXPECT_EQ(importer.GetDate(), each.stored);
    }
}

TEST_F(TranscriptPropertiesDlgTest, AfterAnImportEscapeActsAsOk)
{
    auto dialog = OpenDialog(CTranscriptPropertiesDlg::AFTER_IMPORT, kUnitedStates);
    QSignalSpy closed(dialog.get(), &CTranscriptPropertiesDlg::TranscriptPropertiesClosed);
    // In AFTER_IMPORT mode Escape runs the same check as OK: the impossible date gives one warning
    // and the dialog does not close.
    Replace(*dialog, "date", "2/30/2005");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(TakeMessages().size(), 1u);
    // Closing the window goes through the same check and is refused in the same way.
    dialog->close();
    EXPECT_EQ(closed.count(), 0) << "the window's close button does not lose the check either";
    EXPECT_EQ(TakeMessages().size(), 1u);

    Replace(*dialog, "date", "2/3/2005");
    // With a valid date, Escape closes the dialog and stores the new date; the time is kept at
    // 06:07.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(importer.GetDate(), "2005/02/03 06:07:00");
}

TEST_F(TranscriptPropertiesDlgTest, AnEmptyNameIsWrittenButRefused)
{
    auto dialog = OpenDialog(CTranscriptPropertiesDlg::AFTER_IMPORT, kUnitedStates);
    QSignalSpy closed(dialog.get(), &CTranscriptPropertiesDlg::TranscriptPropertiesClosed);
    Replace(*dialog, "name", "");
    QTest::keyClick(Find<QLineEdit>(*dialog, "name"), Qt::Key_Return);
    EXPECT_THAT(TakeMessages(), ElementsAre("Please enter a name for the transcript"));
    // The empty name is already written to the importer when the refusal is shown.
    EXPECT_EQ(importer.GetTranscriptName(), "");
    EXPECT_EQ(closed.count(), 0);
    // Focus goes back to the name field, so the user can type the name straight away.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "name");

    QTest::keyClicks(QApplication::focusWidget(), "Roe, volume 2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(importer.GetTranscriptName(), "Roe, volume 2");
    EXPECT_EQ(dialog->GetTranscriptName(), "Roe, volume 2");
    // The log gives the name's length, 13 characters here.
    EXPECT_TRUE(Logged("GetTranscriptName is about to return 'Roe, volume 2' (13 chars)"));
}

TEST_F(TranscriptPropertiesDlgTest, CancelFromTheMenuChangesNothingButNamesAnUnnamedTranscript)
{
    importer.SetTranscriptName("");
    auto dialog = OpenDialog(CTranscriptPropertiesDlg::FROM_MENU, kGermany);
    EXPECT_EQ(Text(*dialog, "name"), "Untitled");
    QSignalSpy closed(dialog.get(), &CTranscriptPropertiesDlg::TranscriptPropertiesClosed);
    Replace(*dialog, "date", "01.01.2010");
    // Escape in FROM_MENU mode cancels: the changed date is dropped, but the closed signal is
    // still sent once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    // Even after a cancel, the importer's empty name becomes the "Untitled" that the dialog
    // showed.
    EXPECT_EQ(importer.GetTranscriptName(), "Untitled");
    EXPECT_EQ(importer.GetDate(), "2003/04/05 06:07:00");
}

TEST_F(TranscriptPropertiesDlgTest, ATranscriptWithoutADateShowsNow)
{
    // This importer is never given a date, so the dialog falls back to today's date.
    CImporter undated;
    ASSERT_EQ(undated.Import((m_dir / "depo.txt").c_str(), "", "", "", nullptr, nullptr), 0);
    QDate before = QDate::currentDate();
    // Built without being shown: the date field already holds its text after construction.
    CTranscriptPropertiesDlg dialog(undated, m_app->GetLogger(), CTranscriptPropertiesDlg::AFTER_IMPORT,
                                    nullptr, m_dir / "depo.txt", kGermany);
    QString shown = Text(dialog, "date");
    // Comparing with the dates read before and after construction keeps the check correct if
    // midnight passes in between.
    EXPECT_TRUE(shown == before.toString("dd.MM.yyyy") ||
                shown == QDate::currentDate().toString("dd.MM.yyyy"))
        << shown.toStdString();
    // No creation time is read from an importer that has none.
    EXPECT_FALSE(Logged("Read creation time from importer"));
}

TEST_F(TranscriptPropertiesDlgTest, KeyboardReachesEveryControlAndHelpOpensTheTopic)
{
    auto dialog = OpenDialog(CTranscriptPropertiesDlg::FROM_MENU, kUnitedStates);
    // FROM_MENU shows Cancel, so it is part of the ring, and the US locale shows the AM/PM box.
    EXPECT_THAT(TabRing(*dialog),
                ElementsAre("name", "path", "date", "time", "dayHalf", "ok", "cancel", "help"));
    Click(*dialog, "help");
    EXPECT_THAT(HelpPagesShown(), ElementsAre(HelpPage(200)));
}

}  // namespace
