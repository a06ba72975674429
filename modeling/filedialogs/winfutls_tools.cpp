// The folder picker and the start of the outside Parasolid converter.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/filedialogs/filedlg_services.h"
#include "modeling/filedialogs/winfutls.h"

namespace {

constexpr char kSource[] = "filedialogs/winfutls";
constexpr char kConverterSection[] = "ExternalPrograms";
constexpr char kConverterKey[] = "ZiziVedCommand";
// How long one step of the folder picker's loop may wait for an event.
constexpr int kModalStepMs = 50;

}  // namespace

std::string win_BrowseForFolder(int32_t) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::string();
    }
    // Qt's own dialog, shown without a nested exec: the program's loop serves
    // it like any other modal window until it closes.
    QPointer<QFileDialog> dialog = new QFileDialog();
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    while (dialog != nullptr && dialog->isVisible()) {
        FILEDLG_Services().modalStep(kModalStepMs);
    }
    std::string folder;
    if (dialog != nullptr && dialog->result() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        folder = QFile::encodeName(dialog->selectedFiles().front()).toStdString();
        if (folder.empty() || folder.back() != '/') {
            folder += '/';
        }
    }
    delete dialog.data();
    return folder;
}

std::vector<std::string> win_ZiziVedArguments(const std::string& path, int versionIndex, bool flag) {
    static const char* const kVersions[] = {"70", "71", "80", "90", "91", "100", "101", "110", "111", "120"};
    const bool known = versionIndex >= 0 && versionIndex < static_cast<int>(std::size(kVersions));
    return {path, known ? kVersions[versionIndex] : "110", flag ? "1" : "0"};
}

bool win_StartZiziVed(const std::string& path, int versionIndex, bool flag) {
    IniFile prefs(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS), false);
    const QStringList command =
        QProcess::splitCommand(QString::fromStdString(prefs.GetText(kConverterSection, kConverterKey, "")));
    if (command.isEmpty()) {
        LOGGER_Warning("The Parasolid converter is not set up; the conversion is off", kSource, __LINE__);
        FILEDLG_Services().messageBox(
            1, "The Parasolid converter is not set up.",
            "Name its command under [ExternalPrograms] ZiziVedCommand in txPrefs.ini.");
        return false;
    }
    QStringList arguments = command.mid(1);
    for (const std::string& argument : win_ZiziVedArguments(path, versionIndex, flag)) {
        arguments << QFile::decodeName(QByteArray::fromStdString(argument));
    }
    const QString program = command.front();
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
}
