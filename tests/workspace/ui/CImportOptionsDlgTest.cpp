/*
 * Drives the import options dialog by mouse and keyboard and checks which fields each choice
 * enables, when the accept button can be pressed, the ranges of the number fields, the tab order
 * and the help topic. It also checks where the settings end up: Save writes them to the
 * application's registry, where Stored reads them back and a separate kapmaker process prints
 * them. Import mode only returns them from GetSettings. Restore Defaults writes at once. A store
 * that cannot be written gets a message naming the path. Each test opens its own dialog with
 * OpenDialog and finds controls by object name, so the helpers depend on those names staying as
 * they are.
 */
#include "workspace/ui/CImportOptionsDlg.h"

#include "DialogFixture.h"
#include "control/CHiveFile.h"
#include "control/CRegistry.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gmock/gmock.h>

#include <cstdlib>
#include <set>

using testing::ElementsAre;

namespace {

// Object names of the eight input fields whose enabled state EnabledFields reports. The radio
// buttons and check boxes that govern them are not listed, so a choice shows up only through the
// fields it turns on or off.
const char* const kFields[] = {"firstPageNumber",  "breakEveryLines", "breakAfterLines", "breakAfterText",
                               "breakBeforeLines", "breakBeforeText", "maxHeaders",      "maxFooters"};

class ImportOptionsDlgTest : public kaptest::DialogTest {
protected:
    // Builds the dialog without a parent and shows it as the active window before returning, so
    // key clicks in the test reach its controls.
    std::unique_ptr<CImportOptionsDlg> OpenDialog(CImportOptionsDlg::EMode mode)
    {
        auto dialog = std::make_unique<CImportOptionsDlg>(m_app.get(), mode, nullptr);
        Open(*dialog);
        return dialog;
    }

    // Loads a new CImportSettings from the application's registry, so a test can compare it with
    // what the dialog should have written; comparing with a default CImportSettings shows that
    // nothing was stored.
    CImportSettings Stored()
    {
        CImportSettings settings;
        settings.Load(*m_app->GetRegistry());
        return settings;
    }

    // Returns a set, so the comparison with a test's expected names ignores the order of kFields.
    static std::set<std::string> EnabledFields(QWidget& dialog)
    {
        std::set<std::string> enabled;
        for (const char* field : kFields) {
            if (Find<QWidget>(dialog, field)->isEnabled()) {
                enabled.insert(field);
            }
        }
        return enabled;
    }

    // Number fields are spin boxes and text fields are line edits; the spin box lookup is tried
    // first, and any other name goes to Find, which reports the missing control.
    static QString Text(QWidget& dialog, const char* field)
    {
        if (auto* number = dialog.findChild<QSpinBox*>(field)) {
            return number->text();
        }
        return Find<QLineEdit>(dialog, field)->text();
    }

    // Types into a number field as a user does: the field first, then the keys.
    static void TypeNumber(QWidget& dialog, const char* field, const QString& keys)
    {
        auto* number = Find<QSpinBox>(dialog, field);
        number->setFocus();
        // Selecting and deleting first makes the keys replace the old value. With empty keys the
        // field is left blank, which the tests use to make a required field empty.
        number->selectAll();
        QTest::keyClick(number, Qt::Key_Delete);
        QTest::keyClicks(number, keys);
    }

    // Runs "kapmaker options" on these settings; the file its output went to.
    std::string RunOptionsCommand()
    {
        // The output file lives in the test's own folder; the path is put in single quotes for the
        // shell, and stderr is redirected with stdout, so error text lands in the same file.
        std::string output = m_dir / "options.txt";
        std::string command = std::string(KAPMAKER_EXE) + " options > '" + output + "' 2>&1";
        // On a nonzero exit status the file's contents are printed with the failure.
        EXPECT_EQ(std::system(command.c_str()), 0) << kaptest::ReadFile(output);
        return output;
    }

    static bool AcceptEnabled(QWidget& dialog) { return Find<QWidget>(dialog, "accept")->isEnabled(); }
};

TEST_F(ImportOptionsDlgTest, EachFieldTakesInputOnlyWithItsChoice)
{
    auto dialog = OpenDialog(CImportOptionsDlg::SETTINGS);
    // Straight after opening, with nothing stored in the fresh folder, no input field is enabled.
    EXPECT_EQ(EnabledFields(*dialog), std::set<std::string>{});
    const struct {
        const char* choice;
        std::set<std::string> enabled;
    } cases[] = {
        {"numberSequentially", {"firstPageNumber"}},
        {"breakEvery", {"firstPageNumber", "breakEveryLines"}},
        {"breakAfterPattern", {"firstPageNumber", "breakAfterLines", "breakAfterText"}},
        {"breakBeforePattern", {"firstPageNumber", "breakBeforeLines", "breakBeforeText"}},
        {"limitHeaders", {"firstPageNumber", "breakBeforeLines", "breakBeforeText", "maxHeaders"}},
        {"limitFooters",
         {"firstPageNumber", "breakBeforeLines", "breakBeforeText", "maxHeaders", "maxFooters"}},
        {"numberAutomatically", {"breakBeforeLines", "breakBeforeText", "maxHeaders", "maxFooters"}},
        {"breakAutomatically", {"maxHeaders", "maxFooters"}},
        {"limitHeaders", {"maxFooters"}},
    };
    // The cases run in order on one dialog, each building on the state left by the ones before.
    // limitHeaders and limitFooters are check boxes, so the second limitHeaders click turns it off
    // again and takes maxHeaders with it, leaving only maxFooters. Choosing a break method
    // disables the other methods' fields, which is why the breakBefore fields stay on until
    // breakAutomatically is chosen.
    for (const auto& each : cases) {
        Click(*dialog, each.choice);
        EXPECT_EQ(EnabledFields(*dialog), each.enabled) << "after " << each.choice;
    }
}

TEST_F(ImportOptionsDlgTest, SaveWaitsForTheFieldsTheChoicesUse)
{
    auto dialog = OpenDialog(CImportOptionsDlg::SETTINGS);
    // breakAfterText starts empty, so choosing this method alone leaves Save disabled.
    Click(*dialog, "breakAfterPattern");
    EXPECT_FALSE(AcceptEnabled(*dialog)) << "no text to break after";
    Replace(*dialog, "breakAfterText", "PAGE");
    EXPECT_TRUE(AcceptEnabled(*dialog));
    TypeNumber(*dialog, "breakAfterLines", "");
    EXPECT_FALSE(AcceptEnabled(*dialog));
    TypeNumber(*dialog, "breakAfterLines", "2");
    EXPECT_TRUE(AcceptEnabled(*dialog));

    Click(*dialog, "breakEvery");
    TypeNumber(*dialog, "breakEveryLines", "");
    EXPECT_FALSE(AcceptEnabled(*dialog));
    // The empty breakEveryLines field no longer blocks Save once its method is not chosen.
    Click(*dialog, "breakAutomatically");
    EXPECT_TRUE(AcceptEnabled(*dialog)) << "an unused field may be empty";

    Click(*dialog, "limitFooters");
    TypeNumber(*dialog, "maxFooters", "");
    EXPECT_FALSE(AcceptEnabled(*dialog));
    // Clicking limitFooters a second time unchecks it, so the empty maxFooters no longer counts.
    Click(*dialog, "limitFooters");
    EXPECT_TRUE(AcceptEnabled(*dialog));
}

TEST_F(ImportOptionsDlgTest, NumberFieldsKeepTheirRanges)
{
    auto dialog = OpenDialog(CImportOptionsDlg::SETTINGS);
    // Turns on the three fields the first cases type into.
    for (const char* choice : {"numberSequentially", "limitHeaders", "limitFooters"}) {
        Click(*dialog, choice);
    }
    const struct {
        const char* field;
        const char* keys;
        const char* shown;
    } cases[] = {
        {"maxHeaders", "15", "10"},  // above the range: its largest value
        {"maxFooters", "7", "7"},
        {"firstPageNumber", "-5", "-5"},
        {"firstPageNumber", "99999", "9999"},
        {"firstPageNumber", "12a.,", "12"},  // digits only
        {"firstPageNumber", "5-", "5"},      // the minus sign only in front
        {"maxHeaders", "-1", "1"},           // no sign where the range has none
    };
    // TypeNumber clears the field each time, so no case inherits the text of the one before it.
    for (const auto& each : cases) {
        TypeNumber(*dialog, each.field, each.keys);
        EXPECT_EQ(Text(*dialog, each.field), each.shown) << each.field << " " << each.keys;
    }

    Click(*dialog, "breakEvery");
    TypeNumber(*dialog, "breakEveryLines", "3");
    // Moving focus away makes the spin box fix an out-of-range value: 3 is below breakEveryLines'
    // minimum of 5, so 5 is shown.
    QTest::keyClick(Find<QWidget>(*dialog, "breakEveryLines"), Qt::Key_Tab);
    EXPECT_EQ(Text(*dialog, "breakEveryLines"), "5") << "left below the range: its smallest value";
    auto* every = Find<QSpinBox>(*dialog, "breakEveryLines");
    // 200 is breakEveryLines' maximum, so the up arrow leaves it there; likewise 1 is
    // breakAfterLines' minimum, and 10 its maximum.
    every->setValue(200);
    QTest::keyClick(every, Qt::Key_Up);
    EXPECT_EQ(every->value(), 200);
    Click(*dialog, "breakAfterPattern");
    auto* after = Find<QSpinBox>(*dialog, "breakAfterLines");
    after->setValue(1);
    QTest::keyClick(after, Qt::Key_Down);
    EXPECT_EQ(after->value(), 1);
    EXPECT_EQ(after->maximum(), 10);
}

TEST_F(ImportOptionsDlgTest, SaveStoresWhatTheCommandLineShows)
{
    auto dialog = OpenDialog(CImportOptionsDlg::SETTINGS);
    EXPECT_EQ(Find<QPushButton>(*dialog, "accept")->text(), "&Save");
    // The check box about showing the dialog on import is offered only in SETTINGS mode; import
    // mode hides it.
    EXPECT_TRUE(Find<QWidget>(*dialog, "showWhenImporting")->isVisible());
    ExpectNamedAndSmall(*dialog);
    Click(*dialog, "numberSequentially");
    TypeNumber(*dialog, "firstPageNumber", "-3");
    Click(*dialog, "breakBeforePattern");
    TypeNumber(*dialog, "breakBeforeLines", "4");
    // The accented text goes through Replace's insert branch, because QTest types only ASCII.
    Replace(*dialog, "breakBeforeText", QStringLiteral(u"Page \u00e9"));
    Click(*dialog, "limitHeaders");
    TypeNumber(*dialog, "maxHeaders", "3");
    // These three clicks toggle check boxes: stripBlankLines starts on and ends off, and the other
    // two start off and end on, as the expected values below show.
    Click(*dialog, "stripBlankLines");
    Click(*dialog, "showWhenImporting");
    Click(*dialog, "lookHarder");
    kaptest::SaveScreenshot(*dialog, "import-options-settings");
    Click(*dialog, "accept");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    CImportSettings expected;
    expected.bNumberPagesAutomatically = false;
    expected.iNumberPagesFrom = -3;
    expected.iBreakPagesMethod = CImportSettings::BREAK_BEFORE_PATTERN;
    expected.iBreakPagesBefore = 4;
    // In the stored settings the accented letter is the single byte 0xE9, not its two-byte UTF-8
    // form.
    expected.szBreakPagesBeforePattern = "Page \xe9";
    expected.bLimitHeaders = true;
    expected.iMaxHeaders = 3;
    expected.bStripBlankLines = false;
    expected.bShowThisDialogWhenImporting = true;
    expected.bLookHarderForPageNumbers = true;
    // The registry and GetSettings must both hold the same values after Save.
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(dialog->GetSettings(), expected);

    // The command runs as its own process and must print each stored value as a Name=value line;
    // for example, BREAK_BEFORE_PATTERN shows as BreakPagesMethod=3.
    std::string shown = kaptest::ReadFile(RunOptionsCommand());
    for (const char* line : {"NumberPagesAutomatically=0\n", "NumberPagesFrom=-3\n", "BreakPagesMethod=3\n",
                             "BreakPagesBefore=4\n", "BreakPagesBeforePattern=Page \xe9\n", "MaxHeaders=3\n",
                             "StripBlankLines=0\n", "ShowThisDialogWhenImporting=1\n"}) {
        EXPECT_THAT(shown, testing::HasSubstr(line));
    }

    // A new dialog reads the saved settings back: the chosen method, the accented text and the
    // negative first page number.
    auto again = OpenDialog(CImportOptionsDlg::SETTINGS);
    EXPECT_TRUE(Find<QRadioButton>(*again, "breakBeforePattern")->isChecked());
    EXPECT_EQ(Text(*again, "breakBeforeText"), QStringLiteral(u"Page \u00e9"));
    EXPECT_EQ(Text(*again, "firstPageNumber"), "-3");
}

TEST_F(ImportOptionsDlgTest, ImportModeKeepsTheChoicesForThisImportOnly)
{
    auto dialog = OpenDialog(CImportOptionsDlg::IMPORT);
    EXPECT_EQ(Find<QPushButton>(*dialog, "accept")->text(), "&Import");
    EXPECT_FALSE(Find<QWidget>(*dialog, "showWhenImporting")->isVisible());
    kaptest::SaveScreenshot(*dialog, "import-options-import");
    Click(*dialog, "breakEvery");
    TypeNumber(*dialog, "breakEveryLines", "30");
    // Return in the spin box presses the default button, which accepts the dialog.
    QTest::keyClick(Find<QWidget>(*dialog, "breakEveryLines"), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetSettings().iBreakPagesMethod, CImportSettings::BREAK_EVERY);
    EXPECT_EQ(dialog->GetSettings().iBreakPagesEvery, 30);
    // In IMPORT mode the choices are only returned by GetSettings; the registry still holds the
    // defaults.
    EXPECT_EQ(Stored(), CImportSettings()) << "nothing stored";

    auto cancelled = OpenDialog(CImportOptionsDlg::SETTINGS);
    Click(*cancelled, "breakEvery");
    // Escape cancels a SETTINGS dialog without storing the changed choice.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(cancelled->result(), QDialog::Rejected);
    EXPECT_EQ(Stored(), CImportSettings());
}

TEST_F(ImportOptionsDlgTest, RestoreDefaultsStoresAtOnce)
{
    CImportSettings changed;
    changed.bLimitFooters = true;
    changed.iMaxFooters = 2;
    changed.iBreakPagesMethod = CImportSettings::BREAK_EVERY;
    changed.iBreakPagesEvery = 40;
    // Stores non-default settings first, so the dialog opens showing them and Restore Defaults has
    // something to replace.
    ASSERT_TRUE(changed.Save(*m_app->GetRegistry()));
    auto dialog = OpenDialog(CImportOptionsDlg::IMPORT);
    EXPECT_EQ(dialog->GetSettings(), changed);
    EXPECT_TRUE(Find<QRadioButton>(*dialog, "breakEvery")->isChecked());
    EXPECT_EQ(Text(*dialog, "breakEveryLines"), "40");

    // Restore Defaults writes the defaults to the registry immediately, even in IMPORT mode, and
    // resets the controls. breakEveryLines shows its default of 25 even though its method is no
    // longer chosen.
    Click(*dialog, "restoreDefaults");
    EXPECT_EQ(Stored(), CImportSettings());
    EXPECT_TRUE(Find<QRadioButton>(*dialog, "breakAutomatically")->isChecked());
    EXPECT_EQ(Text(*dialog, "breakEveryLines"), "25");
    EXPECT_FALSE(Find<QCheckBox>(*dialog, "limitFooters")->isChecked());
    // Cancelling afterwards does not undo what Restore Defaults stored.
    Click(*dialog, "cancel");
    EXPECT_EQ(Stored(), CImportSettings());
}

TEST_F(ImportOptionsDlgTest, ASettingsStoreThatCannotBeWrittenIsNamed)
{
    std::string hive = CHiveFile::PathFor(HKEY_CURRENT_USER);
    // A directory at the hive file's path makes writing the settings fail.
    std::filesystem::create_directories(hive);
    auto dialog = OpenDialog(CImportOptionsDlg::SETTINGS);
    Click(*dialog, "limitHeaders");
    Click(*dialog, "accept");
    // The failure is reported by a message that names the hive path, and the dialog stays open.
    EXPECT_THAT(TakeMessages(), ElementsAre("The import options could not be stored in '" + hive + "'."));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ImportOptionsDlgTest, TabFollowsTheLayoutAndArrowsChooseWithinAGroup)
{
    auto dialog = OpenDialog(CImportOptionsDlg::SETTINGS);
    // These choices enable firstPageNumber, the breakAfter fields and maxHeaders, so Tab can stop
    // at them.
    for (const char* choice : {"numberSequentially", "breakAfterPattern", "limitHeaders"}) {
        Click(*dialog, choice);
    }
    // The text makes Save available; Replace leaves focus in the text field, so focus is then
    // moved back to where the ring should start.
    Replace(*dialog, "breakAfterText", "PAGE");
    // Disabled fields are absent from the expected ring, and so is maxFooters, because
    // limitFooters is unchecked.
    Find<QWidget>(*dialog, "numberSequentially")->setFocus();
    // A group of radio buttons is one stop, at its chosen button.
    EXPECT_THAT(
        TabRing(*dialog),
        ElementsAre("numberSequentially", "firstPageNumber", "lookHarder", "breakAfterPattern",
                    "breakAfterLines", "breakAfterText", "limitHeaders", "maxHeaders", "limitFooters",
                    "stripBlankLines", "showWhenImporting", "restoreDefaults", "help", "accept", "cancel"));

    Click(*dialog, "numberAutomatically");
    // The down arrow moves the choice within the numbering group to its next button.
    QTest::keyClick(Find<QWidget>(*dialog, "numberAutomatically"), Qt::Key_Down);
    EXPECT_TRUE(Find<QRadioButton>(*dialog, "numberSequentially")->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "firstPageNumber");
    // Ctrl+A selects the spin box's text, so "7" replaces the old value; Return then accepts the
    // dialog and saves it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Stored().iNumberPagesFrom, 7);
}

TEST_F(ImportOptionsDlgTest, HelpOpensTheOptionsTopic)
{
    auto dialog = OpenDialog(CImportOptionsDlg::SETTINGS);
    Click(*dialog, "help");
    // The fixture's application records the page path instead of opening it, so the test can check
    // which topic was asked for.
    EXPECT_THAT(HelpPagesShown(), ElementsAre(HelpPage(CImportOptionsDlg::HELP_CONTEXT_IMPORT_OPTIONS)));
}

}  // namespace
