#pragma once

#include <QWidget>

#include <string>
#include <vector>

class LIndexTabWnd;
class QTreeWidget;

// The upper pane of the control's left-hand frame: the tree of the transcript and its exhibits, and the
// entry point of every toolbar command and button rule. This is the window's first shape: its commands
// and rules, with the tree as an empty placeholder; the tree, the flows and the dialogs grow in it.
class CExhibitWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 200;

    explicit CExhibitWnd(QWidget* parent);
    ~CExhibitWnd() override;

    // Completes the window once the frame holds it.
    void OnInitDialog();
    // The word index window beside it in the frame; not owned.
    void SetWordIndexWnd(LIndexTabWnd* window) { m_pWordIndexWnd = window; }

    // Toolbar commands.
    void OnChooseTranscript();
    void OnOpenKap();
    void OnAddExhibits();
    void OnSortExhibits();
    void OnEditExhibit();
    void OnRemoveExhibit();
    void OnViewExhibit();
    void OnNewKap();
    void OnImportOptions();
    // The container's request to create a package: 0 started, 1 no transcript, 2 busy, 3 exhibits
    // without a file.
    int CreateKap();
    void ShowExhibitFile(int exhibitId);

    // Files given to the program (its command line, or dropped on its window): a transcript or a package
    // to open, exhibit files to add. False when the command is not allowed now.
    bool ImportTranscriptFile(const std::string& path);
    bool OpenKapFile(const std::string& path);
    bool AddExhibitFiles(const std::vector<std::string>& paths);

    // True while an import, an open or a creation runs: the window must not close then.
    bool IsBusy() const;
    // Asks before work that is not in a package is dropped; true to go on.
    bool ConfirmDiscardWork(bool quitting);

    // Button rules.
    bool CanChooseTranscript() const;
    bool CanOpenKap() const;
    bool CanAddExhibits() const;
    bool CanSortExhibits() const;
    bool CanEditExhibit() const;
    bool CanRemoveExhibit() const;
    bool CanViewExhibit() const;
    bool CanNewKap() const;
    bool CanEditOptions() const;

private:
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    QTreeWidget* m_pTree = nullptr;
    LIndexTabWnd* m_pWordIndexWnd = nullptr;
};
