#pragma once

#include "DialogFixture.h"
#include "control/CFileUtils.h"
#include "control/ui/CActiveKapMakerCtrl.h"
#include "control/ui/CKapToolBar.h"
#include "control/ui/CLeftFrame.h"
#include "control/ui/CQtMessagePresenter.h"
#include "transcript/ui/CTranscriptWnd.h"
#include "workspace/CWorkspace.h"
#include "workspace/ui/CExhibitTree.h"
#include "workspace/ui/CExhibitWnd.h"
#include "workspace/ui/CTranscriptPropertiesDlg.h"

#include <QAction>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kaptest {

// The whole control on the offscreen screen, over services in a scratch folder with scripted message
// boxes and file dialogs; the sample transcript and exhibits are copied into "<scratch>/in".
class ExhibitWndTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        m_app->GetFileUtils()->SetOpenCommand("/bin/true");
        std::filesystem::create_directories(m_dir / "in");
        for (const char* name :
             {"Deposition of Jane Roe.txt", "Deposition of Mary Major (blank-line pages).txt"}) {
            std::filesystem::copy_file(std::string(KAP_SAMPLE_DIR) + "/" + name,
                                       m_dir / ("in/" + std::string(name)));
        }
        for (int i = 1; i <= 4; ++i) {
            std::string name = "Exhibit " + std::to_string(i) + ".pdf";
            std::filesystem::copy_file(std::string(KAP_SAMPLE_DIR) + "/Exhibits/" + name,
                                       m_dir / ("in/" + name));
        }
        m_control = std::make_unique<CActiveKapMakerCtrl>();
        m_control->resize(1000, 700);
        m_control->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_control.get()));
    }
    void TearDown() override { m_control.reset(); }

    std::string In(const std::string& name) const { return m_dir / ("in/" + name); }
    CActiveKapMakerCtrl& Control() { return *m_control; }
    CExhibitWnd& Window() { return *m_control->GetLeftFrame()->GetExhibitWnd(); }
    CWorkspace& Workspace() { return Window().Workspace(); }
    CExhibitTree& Tree() { return *Window().Tree(); }
    CTranscriptWnd& Pane() { return *m_control->GetTranscriptPane(); }

    // Runs a toolbar command as its button or shortcut does.
    void Command(int command) { m_control->GetToolBar()->Action(command)->trigger(); }
    bool Enabled(int command) { return m_control->GetToolBar()->Action(command)->isEnabled(); }

    // Waits until no flow runs.
    bool WaitForFlow(int milliseconds = 60000)
    {
        return QTest::qWaitFor([this] { return !Window().IsBusy(); }, milliseconds);
    }

    // Imports the transcript with the toolbar's command and confirms its properties.
    void ImportTranscript(const std::string& path)
    {
        m_dialogs.ScriptChoice({path});
        Command(ID_ADD_TRANSCRIPT);
        ASSERT_TRUE(WaitForFlow());
        ASSERT_NE(Window().TranscriptDialog(), nullptr);
        Window().TranscriptDialog()->accept();
        ASSERT_EQ(Window().TranscriptDialog(), nullptr);
    }

    // Adds exhibit files with the toolbar's command.
    void AddExhibits(const std::vector<std::string>& names)
    {
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            paths.push_back(In(name));
        }
        m_dialogs.ScriptChoice(paths);
        Command(ID_ADD_EXHIBITS);
    }

    // The tree as indented text, two spaces a level; hits are left out unless asked for.
    std::vector<std::string> Shape(bool withHits = false)
    {
        std::vector<std::string> lines;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            const CTreeItem* record = Tree().RecordOf(item);
            if (!withHits && record && record->GetType() == tiHit) {
                return;
            }
            lines.push_back(std::string(depth * 2, ' ') + item->text(0).toStdString());
            for (int i = 0; i < item->childCount(); ++i) {
                walk(item->child(i), depth + 1);
            }
        };
        for (int i = 0; i < Tree().topLevelItemCount(); ++i) {
            walk(Tree().topLevelItem(i), 0);
        }
        return lines;
    }

    QTreeWidgetItem* ExhibitItem(const std::string& primaryName)
    {
        for (const CExhibit& exhibit : Workspace().Exhibits().GetExhibits()) {
            if (exhibit.GetPrimaryName() == primaryName) {
                return Tree().ExhibitItem(exhibit.GetId());
            }
        }
        return nullptr;
    }

    // The message box a user would have seen for a message the scripted presenter took, as a picture.
    void SaveAlertScreenshot(const SShownMessage& message, const std::string& name)
    {
        WhenModalShows([name](QDialog& box) {
            SaveScreenshot(box, name);
            box.accept();
        });
        CQtMessagePresenter().Present(message.eKind, message.szCaption, message.szText, m_control.get());
    }

    std::unique_ptr<CActiveKapMakerCtrl> m_control;
};

}  // namespace kaptest
