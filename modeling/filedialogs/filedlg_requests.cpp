// The open and save requests, the remembered folders and the helper's path.
#include "modeling/filedialogs/filedlg_requests.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/filedialogs/filedlg_server.h"
#include "modeling/filedialogs/winfutls.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "pickerapp/picker_protocol.h"
#include "platform/win/winwindow.h"

namespace {

// The message box kind of the open request's alert.
constexpr short kAlertKind = 1;
// Picture and movie codes that share one remembered folder, in the order the
// folder is written.
constexpr short kSharedPictureCodes[] = {19, 20, 21, 22, 23, 12, 28, 29};
// The flush after a dialog ends at the latest after this many events, so a
// window that keeps posting cannot hold it.
constexpr int kMaxFlushedEvents = 10000;

std::string& PickerPathSetting() {
    static std::string path;
    return path;
}

bool g_saveRunning = false;

std::string FilePathsIni() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_FILEPATHS);
}

// The section of a file type: its extension; empty for a type without one.
std::string SectionOf(short fileType) {
    const char* extension = FILETYPE_ExtById(fileType);
    return extension != nullptr ? std::string(extension).substr(0, 31) : std::string();
}

// Where a dialog starts when nothing is remembered: the user's documents
// folder, or the home folder when there is none. Never the installation.
std::string DefaultFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    std::string path = QFile::encodeName(folder).toStdString();
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

// Copies text into a record field; false when it does not fit with its NUL.
bool SetField(char (&field)[FILEDLG_TEXT_SIZE], const std::string& text) {
    if (text.size() >= FILEDLG_TEXT_SIZE || text.find('\0') != std::string::npos) {
        return false;
    }
    std::copy(text.begin(), text.end(), field);
    field[text.size()] = '\0';
    return true;
}

}  // namespace

std::string win_GetFilePickerPath() {
    if (!PickerPathSetting().empty()) {
        return PickerPathSetting();
    }
    const std::string program = win_GetModulePath();
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1) + "filpick";
}

void win_SetFilePickerPath(const std::string& path) {
    PickerPathSetting() = path;
}

uint32_t win_LoadFilePath(bool open, short fileType, std::string* folder) {
    const std::string section = SectionOf(fileType);
    if (!section.empty()) {
        IniFile ini(FilePathsIni(), true);
        const std::string path = ini.GetText(section.c_str(), open ? "ReadPath" : "WritePath", "");
        if (!path.empty() && path.size() < FILEDLG_TEXT_SIZE) {
            *folder = path;
            return ini.GetUINT32(section.c_str(), open ? "ReadFilterNdx" : "WriteFilterNdx", 1);
        }
    }
    *folder = DefaultFolder();
    return 1;
}

void win_SaveFilePath(bool open, short fileType, const std::string& folder, uint32_t filterIndex) {
    const std::string section = SectionOf(fileType);
    if (section.empty()) {
        return;
    }
    IniFile ini(FilePathsIni(), true);
    ini.WriteString(section.c_str(), open ? "ReadPath" : "WritePath", folder.c_str());
    ini.WriteUINT32(section.c_str(), open ? "ReadFilterNdx" : "WriteFilterNdx", filterIndex);
}

void win_FlushEvents() {
    // Each idle call takes one pending message; the event-taken flag is raised
    // by the call that finds none left.
    win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
    if (globals == nullptr) {
        return;
    }
    globals->EventReady = 0;
    for (int guard = 0; guard < kMaxFlushedEvents && globals->EventReady == 0; ++guard) {
        win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
    }
    globals->EventReady = 0;
}

short win_RunFileRequest(bool open, FileSpec* spec, const std::string& filter, short fileType) {
    if (spec == nullptr) {
        return 0;
    }
    std::string folder;
    const uint32_t filterIndex = win_LoadFilePath(open, fileType, &folder);

    FileDlgRequest request;
    request.mode = open ? 'O' : 'S';
    const std::string name = open ? std::string() : spec->name.substr(0, spec->name.find('.'));
    short result = 0;
    if (SetField(request.folder, folder) && SetField(request.name, name) &&
        SetField(request.filter, filter) && SetField(request.program, win_GetFilePickerPath())) {
        const HWND owner = win_FrameWindow();
        xGetPath(&request, &owner);
        // The user's last keys and clicks went to the helper, another program: the
        // frame asks for the activation back, so that a message box shown next is the
        // active program's and takes the keyboard, not a window the user left.
        if (owner != nullptr)
            SetActiveWindow(owner);
        const std::string answer(request.answer);
        if (!answer.empty()) {
            const std::size_t slash = answer.rfind('/');
            spec->volume = 1;
            spec->directory = 1;
            spec->name = slash == std::string::npos ? answer : answer.substr(slash + 1);
            spec->folder = slash == std::string::npos ? std::string() : answer.substr(0, slash + 1);
            if (open && !FileSpec_Exists(*spec)) {
                FILEDLG_Services().messageBox(
                    kAlertKind, FILEDLG_Text(FILEDLG_STR_NOT_FOUND, "The file was not found."),
                    FILEDLG_Text(FILEDLG_STR_NOT_FOUND_HINT, "Check the name and the folder and try again."));
                return 0;
            }
            win_SaveFilePath(open, fileType, spec->folder, filterIndex);
            if (std::find(std::begin(kSharedPictureCodes), std::end(kSharedPictureCodes), fileType) !=
                std::end(kSharedPictureCodes)) {
                for (const short code : kSharedPictureCodes) {
                    win_SaveFilePath(open, code, spec->folder, filterIndex);
                }
            }
            result = 1;
        }
    }
    win_FlushEvents();
    return result;
}

std::string win_BrowseForFolder(HWND owner) {
    // The helper's folder dialog, run like an open request: scripted answers
    // and the waiting getter serve both alike.
    FileDlgRequest request;
    request.mode = kPickerModeFolder;
    std::string folder;
    if (SetField(request.program, win_GetFilePickerPath())) {
        xGetPath(&request, &owner);
        if (owner != nullptr)
            SetActiveWindow(owner);
        folder = request.answer;
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
    }
    win_FlushEvents();
    return folder;
}

short win_OpenFileRequest(FileSpec* spec, short fileType) {
    if (spec == nullptr) {
        return 0;
    }
    *spec = FileSpec();
    return win_RunFileRequest(true, spec, win_RequestFilter(fileType, true), fileType);
}

short win_SaveFileRequest(short fileType, FileSpec* spec) {
    if (g_saveRunning || spec == nullptr) {
        return 0;
    }
    g_saveRunning = true;
    const short result = win_RunFileRequest(false, spec, win_RequestFilter(fileType, false), fileType);
    spec->extra.clear();
    g_saveRunning = false;
    return result;
}
