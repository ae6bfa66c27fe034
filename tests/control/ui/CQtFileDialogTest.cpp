/*
 * Tests CQtFileDialog's static filter conversion, then the real QFileDialog driven through
 * CFileChooser. The fixture builds the application with CQtFileDialog in place of the scripted
 * dialogs. Each test arms WhenShown before the blocking Choose call, so the steps run from inside
 * the dialog's modal loop. The registry in the test's folder carries the remembered folder and
 * filter index from one choice to the next.
 */
#include "control/ui/CQtFileDialog.h"

#include "control/CFileChooser.h"
#include "control/CRegistry.h"
#include "control/ServicesFixture.h"
#include "support/QtScreenshot.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace {

TEST(QtFileDialogFilters, PatternsMatchWhateverTheCaseAndAllShowsEveryFile)
{
    // Each letter becomes a class holding both cases, and the ';'-separated patterns are joined by
    // spaces. "*.*" becomes "*".
    EXPECT_EQ(CQtFileDialog::QtPatterns("*.txt;*.ptf"), "*.[tT][xX][tT] *.[pP][tT][fF]");
    EXPECT_EQ(CQtFileDialog::QtPatterns("*.*"), "*");
    QStringList filters = CQtFileDialog::NameFilters(CFileChooser::TranscriptFilters());
    // Seven filters, with All at index 4 and PDF and Word after it at 5 and 6.
    ASSERT_EQ(filters.size(), 7);
    EXPECT_EQ(filters[0], "Text or PTF (*.txt, *.ptf) (*.[tT][xX][tT] *.[pP][tT][fF])");
    EXPECT_EQ(filters[4], "All (*)");
    EXPECT_EQ(filters[5], "PDF (*.pdf) (*.[pP][dD][fF])");
    EXPECT_EQ(filters[6], "Word 2007 (*.docx) (*.[dD][oO][cC][xX])");

    const struct {
        const char* name;
        bool shown;
    } files[] = {{"DEPO.TXT", true}, {"depo.txt", true}, {"Depo.Ptf", true},  {"depo.txt.bak", false},
                 {"depo", false},    {"DEPO.PDF", true}, {"Depo.Docx", true}, {"depo.doc", false}};
    for (const auto& file : files) {
        bool matched = false;
        for (const QString& pattern : CQtFileDialog::QtPatterns("*.txt;*.ptf;*.pdf;*.docx").split(' ')) {
            matched =
                matched ||
                QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(file.name).hasMatch();
        }
        EXPECT_EQ(matched, file.shown) << file.name;
    }
}

// The real dialog, worked as a user works it: the chooser of a first use opens in the sample folder with
// "Text (*.txt)" selected, and a full path typed into the file-name box is taken.
class QtFileDialogTest : public kaptest::ServicesTest {
protected:
    void SetUp() override
    {
        // Builds the application directly instead of through StartApp, so that CQtFileDialog
        // serves the file dialogs. The base class's destructor clears SetExeApp.
        m_app = std::make_unique<CActiveKapMakerApp>(SAppSetup{&m_presenter, &m_qtDialogs, ""});
        m_app->InitInstance();
        SetExeApp(m_app.get());
    }

    // Runs `user` on the dialog once it is shown; a dialog the user left open is cancelled as a failure.
    void WhenShown(std::function<void(QFileDialog&)> user)
    {
        // A zero-delay timer fires inside the dialog's exec loop, once the dialog is the active
        // modal widget.
        QTimer::singleShot(0, [user] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // ASSERT_NE inside the lambda returns only from the lambda, leaving the dialog open
            // for the watchdog below.
            ASSERT_NE(dialog, nullptr);
            user(*dialog);
            // The watchdog is tied to the dialog, so it does not run if the dialog is destroyed
            // first.
            QTimer::singleShot(2000, dialog, [dialog] {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->reject();
            });
        });
    }

    CQtFileDialog m_qtDialogs;
};

TEST_F(QtFileDialogTest, FirstTranscriptChooserOpensInTheSampleFolderAndTakesATypedPath)
{
    // The typed path lies outside the sample folder the dialog opens in.
    std::string chosen = m_dir / "elsewhere/DEPO.TXT";
    std::filesystem::create_directories(m_dir / "elsewhere");
    kaptest::WriteFile(chosen, "1 Q. Hello?\n");
    WhenShown([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select the transcript");
        EXPECT_EQ(std::filesystem::canonical(dialog.directory().absolutePath().toStdString()),
                  std::filesystem::canonical(KAP_SAMPLE_DIR));
        EXPECT_EQ(dialog.selectedNameFilter(), "Text (*.txt)");
        QTest::qWait(500);  // the folder's files are listed by a worker of the dialog
        kaptest::SaveScreenshot(dialog, "file-chooser-transcript");
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(name, QString::fromStdString(chosen));
        QTest::keyClick(name, Qt::Key_Return);
    });
    std::string path;
    // ChooseTranscript blocks until the dialog is closed by the steps above.
    ASSERT_TRUE(m_app->GetFileChooser()->ChooseTranscript(nullptr, path));
    EXPECT_EQ(path, chosen);
    // The folder of the chosen file is remembered, with a trailing slash.
    EXPECT_EQ(m_app->GetRegistry()->ReadString("TranscriptPath"), m_dir / "elsewhere/");
}

// The kinds added after "All" keep the stored indexes of the others: a remembered PDF filter (6) opens the
// dialog on it, and a Word 2007 transcript chosen under its filter is remembered as 7.
TEST_F(QtFileDialogTest, PdfAndWordTranscriptFiltersAreSelectedAndRemembered)
{
    std::string chosen = m_dir / "Depo.DOCX";
    kaptest::WriteFile(chosen, "not read here");
    // Stored indexes count from 1 while the combo counts from 0. PDF at combo 5 is stored as 6,
    // and Word at combo 6 is stored as 7.
    m_app->GetRegistry()->WriteDword("TranscriptExtensionFilter", 6);
    WhenShown([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.selectedNameFilter(), "PDF (*.pdf)");
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->count(), 7);
        EXPECT_EQ(types->itemText(1), "Text (*.txt)");
        EXPECT_EQ(types->itemText(6), "Word 2007 (*.docx)");
        types->setFocus();
        // Down moves the combo from PDF to the next item, Word.
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(dialog.selectedNameFilter(), "Word 2007 (*.docx)");
        kaptest::SaveScreenshot(dialog, "file-chooser-word-transcript");
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(chosen));
        QTest::keyClick(name, Qt::Key_Return);
    });
    std::string path;
    ASSERT_TRUE(m_app->GetFileChooser()->ChooseTranscript(nullptr, path));
    EXPECT_EQ(path, chosen);
    int index = 0;
    m_app->GetRegistry()->ReadDword("TranscriptExtensionFilter", index, 0);
    EXPECT_EQ(index, 7);
}

TEST_F(QtFileDialogTest, SaveDialogProposesTheNameAddsTheExtensionAndCancelLeavesNothing)
{
    WhenShown([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Save KAP file as...");
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "Smith depo.kap");
        // A name typed without an extension gets ".kap" from the default-extension argument.
        name->setText(QString::fromStdString(m_dir / "Jones"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The path passed in is the name proposed in the file-name box.
    std::string path = "Smith depo.kap";
    int index = 1;
    // An accepted dialog returns 0. A cancelled one returns -1 and leaves the path empty.
    ASSERT_EQ(m_app->GetFileChooser()->ChooseFileToSave(nullptr, path, CFileChooser::PackageSaveFilters(),
                                                        "Save KAP file as...", m_dir.Path(), index, "kap"),
              0);
    EXPECT_EQ(path, m_dir / "Jones.kap");

    WhenShown([](QFileDialog& dialog) { dialog.reject(); });
    path = "Smith depo.kap";
    EXPECT_EQ(m_app->GetFileChooser()->ChooseFileToSave(nullptr, path, CFileChooser::PackageSaveFilters(),
                                                        "Save KAP file as...", m_dir.Path(), index, "kap"),
              -1);
    EXPECT_EQ(path, "");
}

}  // namespace
