#pragma once

// What the desktop program's windows hear from the workspace model, always on the user-interface thread.
class IWorkspaceListener {
public:
    // Another transcript is shown (an import was adopted, or the workspace was cleared and the transcript
    // is blank): the pane attaches CWorkspace::GetText with GetLines, and the word wheel rebuilds its list.
    virtual void TranscriptChanged() {}
    // The exhibits or their hits changed: the tree is redrawn and the hyperlinks renewed.
    virtual void ExhibitsChanged() {}

protected:
    ~IWorkspaceListener() = default;
};
