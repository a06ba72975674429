// Setting up, showing and describing the helper's file dialog.
#include "pickerapp/picker_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTextStream>

#include "pickerapp/picker_request.h"

namespace {

// Texts of the request arrive in the file system's encoding (UTF-8 here).
QString FromBytes(const std::string& text) {
    return QFile::decodeName(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace

QStringList picker_NameFilters(const std::string& filter) {
    QStringList filters;
    for (const PickerFilter& entry : picker_SplitFilter(filter)) {
        QStringList patterns;
        for (const std::string& pattern : entry.patterns) {
            patterns << (pattern == "*.*" ? QStringLiteral("*") : FromBytes(pattern));
        }
        // The description already names its patterns ("Torvex Files (*.tx)");
        // the dialog hides the trailing group it reads the patterns from.
        filters << FromBytes(entry.description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

void picker_SetUpDialog(QFileDialog& dialog, const PickerRequest& request) {
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (!request.title.empty()) {
        dialog.setWindowTitle(FromBytes(request.title));
    }
    if (!request.folder.empty()) {
        dialog.setDirectory(FromBytes(request.folder));
    }
    const QStringList filters = picker_NameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.front());
    }
    if (request.IsOpen()) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return;
    }
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setDefaultSuffix(FromBytes(picker_DefaultSuffix(request.filter)));
    if (!request.name.empty()) {
        dialog.selectFile(FromBytes(request.name));
    }
}

std::string picker_RunDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) {
        return std::string();
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) {
        return std::string();
    }
    const QByteArray bytes = QFile::encodeName(chosen.front());
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool picker_WriteReport(const QFileDialog& dialog, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        return false;
    }
    QTextStream out(&file);
    const QString suffix = dialog.defaultSuffix();
    const QStringList selected = dialog.selectedFiles();
    out << "accept=" << (dialog.acceptMode() == QFileDialog::AcceptOpen ? "open" : "save") << '\n';
    out << "fileMode=" << (dialog.fileMode() == QFileDialog::ExistingFile ? "existing" : "any") << '\n';
    out << "suffix=" << (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix) << '\n';
    out << "folder=" << dialog.directory().absolutePath() << '\n';
    out << "name=" << (selected.isEmpty() ? QString() : QFileInfo(selected.front()).fileName()) << '\n';
    out << "confirmOverwrite=" << (dialog.testOption(QFileDialog::DontConfirmOverwrite) ? 0 : 1) << '\n';
    out << "title=" << dialog.windowTitle() << '\n';
    for (const QString& filter : dialog.nameFilters()) {
        out << "filter=" << filter << '\n';
    }
    out.flush();
    return file.error() == QFileDevice::NoError;
}
