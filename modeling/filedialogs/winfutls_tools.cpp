// Window class checks and the start of the outside Parasolid converter.
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/filedialogs/filedlg_services.h"
#include "modeling/filedialogs/winfutls.h"
#include "modeling/windows/winevents.h"
#include "platform/win/winconst.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

// Compares window class names and launches the configured converter as a separate process.
// win_StartZiziVed reads the command line from the preferences, appends what win_ZiziVedArguments
// builds and does not wait for the result. Without a command it logs a warning and tells the user
// through the installed message box service.
constexpr char kSource[] = "filedialogs/winfutls";
constexpr char kConverterSection[] = "ExternalPrograms";
constexpr char kConverterKey[] = "ZiziVedCommand";

}  // namespace

bool win_HasClassName(HWND window, const char* className) {
    return window != nullptr && className != nullptr && IsWindow(window) &&
           qwin_ClassName(window) == className;
}

std::vector<std::string> win_ZiziVedArguments(const std::string& path, int versionIndex, bool flag) {
    static const char* const kVersions[] = {"70", "71", "80", "90", "91", "100", "101", "110", "111", "120"};
    const bool known = versionIndex >= 0 && versionIndex < static_cast<int>(std::size(kVersions));
    // Index 2 with the flag set gives the path, "80" and "1"; index -1 or 10 falls back to "110".
    return {path, known ? kVersions[versionIndex] : "110", flag ? "1" : "0"};
}

bool win_StartZiziVed(const std::string& path, int versionIndex, bool flag) {
    IniFile prefs(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS), false);
    // splitCommand parts the text at spaces and keeps double-quoted parts together, so a program
    // path with spaces needs quotes.
    const QStringList command =
        QProcess::splitCommand(QString::fromStdString(prefs.GetText(kConverterSection, kConverterKey, "")));
    if (command.isEmpty()) {
        LOGGER_Warning("The Parasolid converter is not set up; the conversion is off", kSource, __LINE__);
        FILEDLG_Services().messageBox(
            1, "The Parasolid converter is not set up.",
            "Name its command under [ExternalPrograms] ZiziVedCommand in txPrefs.ini.");
        return false;
    }
    // Arguments from the preferences come first, then path, version and flag.
    QStringList arguments = command.mid(1);
    for (const std::string& argument : win_ZiziVedArguments(path, versionIndex, flag)) {
        arguments << QFile::decodeName(QByteArray::fromStdString(argument));
    }
    const QString program = command.front();
    // True means only that the process started, not that the conversion worked. A program named
    // without a folder gets the current folder as its working folder.
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
}
