#pragma once

#include "control/IFileDialogBackend.h"

#include <QStringList>

// The file choosers' dialogs as Qt's own file dialog (the same on every desktop, and a path typed into
// its file-name box is taken as it is). Patterns match whatever the case of the name, as on the systems
// the transcripts come from, and "*.*" shows every file. A worker thread that asks waits while the dialog
// is shown on the user-interface thread.
class CQtFileDialog : public IFileDialogBackend {
public:
    SFileDialogAnswer Run(const SFileDialogRequest& request) override;

    // One Qt name filter per entry: its description as shown, then its patterns for Qt.
    static QStringList NameFilters(const CFileFilterList& filters);
    // "*.txt;*.ptf" as "*.[tT][xX][tT] *.[pP][tT][fF]"; "*.*" as "*".
    static QString QtPatterns(const std::string& patterns);
};
