#pragma once

#include <string>
#include <vector>

// One entry of a dialog's file-type list: "Text (*.txt)" with the pattern "*.txt" (patterns separated
// by ';').
struct SFileFilter {
    std::string szDescription;
    std::string szPattern;
    bool operator==(const SFileFilter&) const = default;
};
using CFileFilterList = std::vector<SFileFilter>;

enum class EFileDialogKind {
    OPEN_ONE,   // the path and the file must exist
    OPEN_MANY,  // several files of one folder; each must exist
    SAVE,       // the folder must exist; asks before overwriting
};

struct SFileDialogRequest {
    EFileDialogKind eKind = EFileDialogKind::OPEN_ONE;
    void* pOwner = nullptr;
    std::string szTitle;
    std::string szInitialFolder;
    std::string szFileName;  // the proposed name (save dialogs)
    CFileFilterList filters;
    int iFilterIndex = 1;  // from 1
    bool bHideReadOnly = true;
    std::string szDefaultExtension;  // without the dot (save dialogs)
};

enum class EFileDialogOutcome { CHOSEN, CANCELLED, FAILED };

struct SFileDialogAnswer {
    EFileDialogOutcome eOutcome = EFileDialogOutcome::CANCELLED;
    std::vector<std::string> paths;  // full paths, in the dialog's order
    int iFilterIndex = 1;
};

// The toolkit's file dialogs: Qt's on the desktop, a scripted one in tests.
class IFileDialogBackend {
public:
    virtual ~IFileDialogBackend() = default;
    virtual SFileDialogAnswer Run(const SFileDialogRequest& request) = 0;
};
