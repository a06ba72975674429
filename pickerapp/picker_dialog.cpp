// Setting up, showing and describing the helper's file dialog.
#include "pickerapp/picker_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QTextStream>
#include <QTreeView>

#include <utility>
#include <vector>

#include "pickerapp/picker_request.h"

namespace {

// Texts of the request arrive in the file system's encoding (UTF-8 here).
QString FromBytes(const std::string& text) {
    return QFile::decodeName(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

// Names the files the request's filters describe by the filter's own words: a
// file of "Torvex Files (*.tx)" is a "Torvex File", where the system would only
// say "tx File". Other files and folders keep the system's names.
class FilterTypeNames : public QFileIconProvider {
  public:
    explicit FilterTypeNames(const std::string& filter) {
        for (const PickerFilter& entry : picker_SplitFilter(filter)) {
            const QString name = FromBytes(picker_TypeName(entry.description));
            if (name.isEmpty())
                continue;
            for (const std::string& pattern : entry.patterns) {
                if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 &&
                    pattern.find_first_of("*?[", 2) == std::string::npos)
                    byPattern_.push_back({FromBytes(pattern.substr(2)), name});
            }
        }
    }
    QString type(const QFileInfo& info) const override {
        if (info.isFile()) {
            for (const auto& [suffix, name] : byPattern_)
                if (info.suffix().compare(suffix, Qt::CaseInsensitive) == 0)
                    return name;
        }
        return QFileIconProvider::type(info);
    }

  private:
    std::vector<std::pair<QString, QString>> byPattern_;
};

}  // namespace

std::string picker_TypeName(const std::string& description) {
    std::string name = description.substr(0, description.find('('));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    // One file of "Torvex Files" is a "Torvex File".
    const std::string files = " Files";
    if (name.size() > files.size() && name.compare(name.size() - files.size(), files.size(), files) == 0)
        name.resize(name.size() - 1);
    return name;
}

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
    // The dialog's own widgets, so that its columns and type names can be set.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setViewMode(QFileDialog::Detail);
    // The provider lives as long as the dialog that uses it.
    auto* names = new FilterTypeNames(request.filter);
    dialog.setIconProvider(names);
    QObject::connect(&dialog, &QObject::destroyed, [names] { delete names; });
    // The size, type and date columns are as wide as their longest value (a date
    // cut to "28 Dec...:17:59" says nothing); the name takes the rest.
    for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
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
    if (request.IsFolder()) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        return;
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
    const QFileDialog::FileMode mode = dialog.fileMode();
    out << "fileMode="
        << (mode == QFileDialog::ExistingFile ? "existing"
            : mode == QFileDialog::Directory  ? "folder"
                                              : "any")
        << '\n';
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
