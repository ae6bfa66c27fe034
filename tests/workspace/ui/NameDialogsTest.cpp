/*
 * Tests two name dialogs through DialogTest's helpers. The alternate-name editor gives back its
 * trimmed text only when accepted and refuses characters with no single-byte form. The
 * primary-name prompt shows the file path and the name already taken, prefills that name and keeps
 * itself open with a message when the entry is blank.
 */
#include "workspace/ui/CEditAlternateDlg.h"
#include "workspace/ui/CEnterPrimaryNameDlg.h"

#include "DialogFixture.h"

#include <QLabel>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

using NameDialogsTest = kaptest::DialogTest;

TEST_F(NameDialogsTest, EditAlternateNameKeepsTheTrimmedNameOnlyOnOk)
{
    CEditAlternateDlg dialog(m_app.get(), nullptr);
    // Names are single-byte text: byte 0xE9 shows as U+00E9 in the field, and later the euro sign
    // comes back as 0x80, the Windows-1252 mapping.
    dialog.SetName("Plaintiff \xe9");
    Open(dialog);
    EXPECT_EQ(Find<QLineEdit>(dialog, "alternateName")->text(), QStringLiteral(u"Plaintiff \u00e9"));
    ExpectNamedAndSmall(dialog);
    Replace(dialog, "alternateName", "  Plaintiff 9 ");
    // Escape rejects the dialog and the name keeps its earlier value even though the field was
    // edited.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.GetName(), "Plaintiff \xe9");

    // Reopened and accepted without editing, GetName returns "Plaintiff 9": the field still holds
    // the rejected edit and OK trims it.
    Open(dialog);
    Click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetName(), "Plaintiff 9");

    Open(dialog);
    Replace(dialog, "alternateName", QStringLiteral(u"Plaintiff \u4e2d"));
    // A character with no single-byte form is refused, leaving the field empty.
    EXPECT_EQ(Find<QLineEdit>(dialog, "alternateName")->text(), "")
        << "no character a transcript cannot hold";
    Replace(dialog, "alternateName", QStringLiteral(u"\u00c9tat \u20ac"));
    Click(dialog, "ok");
    EXPECT_EQ(dialog.GetName(), "\xc9tat \x80");
}

TEST_F(NameDialogsTest, EnterPrimaryNameRefusesAnEmptyName)
{
    // The third argument is the name already taken; it appears in the message and prefills the
    // field.
    CEnterPrimaryNameDlg dialog(m_dir / "b/report.pdf", m_app->GetLogger(), "report", nullptr);
    Open(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Enter primary name");
    EXPECT_EQ(Find<QLineEdit>(dialog, "path")->text().toStdString(), m_dir / "b/report.pdf");
    EXPECT_EQ(Find<QLabel>(dialog, "takenMessage")->text(),
              "The primary name 'report' has already been allocated to another exhibit.");
    EXPECT_EQ(Find<QLineEdit>(dialog, "primaryName")->text(), "report");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "primaryName");
    ExpectNamedAndSmall(dialog);
    kaptest::SaveScreenshot(dialog, "enter-primary-name-dialog");

    // Return on an all-blank name reports through the scripted presenter and leaves the dialog
    // open.
    Replace(dialog, "primaryName", "   ");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_THAT(TakeMessages(), ElementsAre("Please enter the Primary Name for the exhibit"));
    EXPECT_TRUE(dialog.isVisible());

    // The typed text is appended to the blanks already there, and the accepted name is trimmed to
    // "report 2".
    QTest::keyClicks(QApplication::focusWidget(), " report 2 ");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetName(), "report 2");
}

}  // namespace
