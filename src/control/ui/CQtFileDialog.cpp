/*
 * Turns a toolkit-neutral file dialog request into a Qt file dialog, and its result back into an
 * answer. Filters arrive as semicolon-separated patterns and become Qt name filters with case-free
 * patterns; the filter chosen is mapped back to its 1-based index. Run shows the dialog through
 * RunOnUiThread and returns its answer.
 */
#include "control/ui/CQtFileDialog.h"

#include "control/ui/QtText.h"
#include "control/ui/UiThread.h"

#include <QFileDialog>
#include <QPointer>

namespace {

QString CaseFreePattern(const QString& pattern)
{
    // The all-files pattern becomes "*" so that files without a dot are listed too.
    if (pattern == "*.*") {
        return "*";
    }
    QString result;
    for (QChar c : pattern) {
        // Each cased letter becomes a bracket pair, so "*.txt" turns into "*.[tT][xX][tT]" and
        // upper-case extensions match as well.
        if (c.isLetter() && c.toLower() != c.toUpper()) {
            result += QString("[%1%2]").arg(c.toLower()).arg(c.toUpper());
        } else {
            result += c;
        }
    }
    return result;
}

SFileDialogAnswer RunDialog(const SFileDialogRequest& request, QWidget* owner)
{
    QFileDialog dialog(owner, QString::fromStdString(request.szTitle));
    dialog.setObjectName("fileDialog");
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    QStringList filters = CQtFileDialog::NameFilters(request.filters);
    dialog.setNameFilters(filters);
    // iFilterIndex is 1-based; 0 or an out-of-range value leaves Qt's default, the first filter.
    if (request.iFilterIndex >= 1 && request.iFilterIndex <= filters.size()) {
        dialog.selectNameFilter(filters[request.iFilterIndex - 1]);
    }
    if (!request.szInitialFolder.empty()) {
        dialog.setDirectory(FromProgramText(request.szInitialFolder));
    }
    switch (request.eKind) {
        case EFileDialogKind::OPEN_ONE:
            dialog.setFileMode(QFileDialog::ExistingFile);
            break;
        case EFileDialogKind::OPEN_MANY:
            dialog.setFileMode(QFileDialog::ExistingFiles);
            break;
        case EFileDialogKind::SAVE:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setDefaultSuffix(QString::fromStdString(request.szDefaultExtension));
            break;
    }
    if (!request.szFileName.empty()) {
        dialog.selectFile(FromProgramText(request.szFileName));
    }
    SFileDialogAnswer answer;
    // On cancel the request's index is returned unchanged.
    answer.iFilterIndex = request.iFilterIndex;
    if (dialog.exec() != QDialog::Accepted) {
        answer.eOutcome = EFileDialogOutcome::CANCELLED;
        return answer;
    }
    for (const QString& file : dialog.selectedFiles()) {
        answer.paths.push_back(ToProgramPath(file));
    }
    // The dialog answers with the filter as shown, without its patterns.
    QString chosenFilter = dialog.selectedNameFilter();
    // Both forms are compared, the full "description (patterns)" string and the bare description,
    // so the index is found either way; with no match the request's index stays.
    for (std::size_t i = 0; i < request.filters.size(); ++i) {
        if (chosenFilter == filters[static_cast<qsizetype>(i)] ||
            chosenFilter == QString::fromStdString(request.filters[i].szDescription)) {
            answer.iFilterIndex = static_cast<int>(i) + 1;
            break;
        }
    }
    // A dialog accepted with no file selected still counts as cancelled.
    answer.eOutcome = answer.paths.empty() ? EFileDialogOutcome::CANCELLED : EFileDialogOutcome::CHOSEN;
    return answer;
}

}  // namespace

QString CQtFileDialog::QtPatterns(const std::string& patterns)
{
    QStringList result;
    for (const QString& pattern : QString::fromStdString(patterns).split(';', Qt::SkipEmptyParts)) {
        result << CaseFreePattern(pattern.trimmed());
    }
    return result.join(' ');
}

QStringList CQtFileDialog::NameFilters(const CFileFilterList& filters)
{
    QStringList result;
    for (const SFileFilter& filter : filters) {
        result << QString("%1 (%2)").arg(QString::fromStdString(filter.szDescription),
                                         QtPatterns(filter.szPattern));
    }
    return result;
}

SFileDialogAnswer CQtFileDialog::Run(const SFileDialogRequest& request)
{
    // owner.data() is null if the owner widget has been destroyed by the time the lambda runs, and
    // the dialog then has no parent.
    QPointer<QWidget> owner = static_cast<QWidget*>(request.pOwner);
    return RunOnUiThread([&] { return RunDialog(request, owner.data()); });
}
