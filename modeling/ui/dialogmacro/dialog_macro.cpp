// Dialog dumps and dialog macro files (see dialog_macro.h).
#include "modeling/ui/dialogmacro/dialog_macro.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "modeling/base/calc.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/dialogmacro/dialog_picture.h"
#include "modeling/ui/dialogmacro/idstrmap.h"
#include "modeling/ui/msgbox/progress.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winwindow.h"

namespace {

constexpr const char* kSource = "ui\\DialogDump";
// The "Dialogs" data folder.
constexpr short kDialogsFolder = 19;
constexpr std::size_t kMaxFileName = 255;
constexpr std::size_t kMaxText = 255;
constexpr const char* kDialogSection = "Dialog";
// Texts of the dump: the progress line, the question before replacing a file
// and its caption, and the menu's title, dump and apply items.
constexpr uint32_t kTextWriting = 5185;
constexpr uint32_t kTextReplace = 5186;
constexpr uint32_t kTextReplaceCaption = 5187;
constexpr uint32_t kTextMenuTitle = 3504;
constexpr uint32_t kTextMenuDump = 5181;
constexpr uint32_t kTextMenuApply = 5183;
constexpr uint32_t kTextMenuPicture = 5182;
constexpr int32_t kMenuBase = 61;
// The window layer's message box answers Yes with 93.
constexpr int16_t kAnswerYes = 93;

bool IsTextKind(int16_t kind) {
    return kind == KEL_KIND_DIALOG || kind == KEL_KIND_TEXT || kind == KEL_KIND_RADIO ||
           kind == KEL_KIND_CHECKBOX || kind == KEL_KIND_PUSHBUTTON || kind == KEL_KIND_GROUP;
}

// The control's rectangle in its dialog's client coordinates, inclusive (as
// the macro file gives it back to SetRect).
bool ControlRect(kelControl* control, kelRect* rect) {
    kelRect r;
    if (!control->GetRect(&r, 1))
        return false;
    r.right = static_cast<int16_t>(r.right - 1);
    r.bottom = static_cast<int16_t>(r.bottom - 1);
    *rect = r;
    return true;
}

// The client area's width and height (pixels).
bool ClientSize(kelDialog* dialog, int32_t* width, int32_t* height) {
    RECT r;
    if (!dialog->GetHwnd() || !GetClientRect(dialog->GetHwnd(), &r))
        return false;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return true;
}

// Comma-separated numbers of an entry, each part an expression that may use
// the evaluator's symbols (the file's parameters and macros, $cliWd, $cliHt).
// False, with a warning, when the entry is missing, has another number of
// parts, or a part does not evaluate to a 16-bit number.
bool ReadNumbers(IniFile& ini, const char* section, const char* entry, std::size_t count, int16_t* out) {
    bool missing = false;
    std::string text = ini.GetText(section, entry, "", &missing);
    if (missing || text.empty())
        return false;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    bool ok = parts.size() == count;
    for (std::size_t i = 0; ok && i < count; ++i) {
        // Parenthesised, a part that starts with a symbol's "$" is read, not defined.
        const std::string expression = "(" + parts[i] + ")";
        const char* end = nullptr;
        double value = 0.0;
        ok = calc_Evaluate(expression.c_str(), &end, &value, false) && std::isfinite(value) &&
             value >= INT16_MIN && value <= INT16_MAX;
        if (ok)
            out[i] = static_cast<int16_t>(std::lround(value));
    }
    if (!ok) {
        std::string note =
            std::string("Dialog macro: [") + section + "] " + entry + " cannot be read: " + text;
        LOGGER_Warning(note.c_str(), kSource, __LINE__);
    }
    return ok;
}

// The control id a section names: a text that starts with a digit is a
// number, any other a name of the id map; the low 16 bits, 0 when unknown.
int32_t SectionId(const std::string& text, const IdStrMap& ids) {
    int32_t id = 0;
    if (text[0] >= '0' && text[0] <= '9')
        id = static_cast<int32_t>(std::strtoul(text.c_str(), nullptr, 10));
    else if (!ids.FindByText(text.c_str(), &id))
        return 0;
    return static_cast<int16_t>(id & 0xFFFF);
}

// Writes one section per control.
class _DumpIter : public kelIter {
  public:
    _DumpIter(IniFile& ini, kelProgressDlgC& progress, kelDialog* dialog)
        : ini_(ini), progress_(progress), dialog_(dialog) {
        dlgmacro_FillTypeMap(&types_);
        dlgmacro_FillIdMap(&ids_);
    }
    bool Begin(int32_t count, void*) override {
        total_ = std::max(count, 1);
        return true;
    }
    bool Visit(void* item, void*) override {
        auto* control = static_cast<kelControl*>(item);
        kelRect rect;
        if (!control || !ControlRect(control, &rect))
            return true;
        ++visited_;
        progress_.SetBar1(static_cast<double>(visited_) / total_);
        char key[32] = {};
        dialog_->NextControlKey(control, &section_, key, sizeof key);
        char name[64] = {};
        if (ids_.FindById(control->GetId(), name, sizeof name))
            ini_.WriteString(key, "Id", name);
        else
            ini_.WriteString(key, "Id", std::to_string(static_cast<uint32_t>(control->GetId())).c_str());
        if (types_.FindById(control->GetKind(), name, sizeof name))
            ini_.WriteString(key, "Type", name);
        else
            ini_.WriteString(key, "Type", ("UNKNOWN_" + std::to_string(control->GetKind())).c_str());
        if (IsTextKind(control->GetKind())) {
            char text[kMaxText + 1] = {};
            control->GetText(text, sizeof text);
            ini_.WriteString(key, "Text", text);
        }
        ini_.WriteRect(key, "Rect", rect.left, rect.top, rect.right, rect.bottom);
        return true;
    }

  private:
    IniFile& ini_;
    kelProgressDlgC& progress_;
    kelDialog* dialog_;
    IdStrMap types_;
    IdStrMap ids_;
    int32_t total_ = 1;
    int32_t visited_ = 0;
    uint32_t section_ = 0;
};

// Applies one section per control.
class _ApplyIter : public kelIter {
  public:
    _ApplyIter(IniFile& ini, kelDialog* dialog) : ini_(ini), dialog_(dialog) { dlgmacro_FillIdMap(&ids_); }
    bool Visit(void* item, void*) override {
        auto* visited = static_cast<kelControl*>(item);
        if (!visited)
            return true;
        char key[32] = {};
        dialog_->NextControlKey(visited, &section_, key, sizeof key);
        const std::string idText = ini_.GetText(key, "Id", "");
        const int32_t id = idText.empty() ? 0 : SectionId(idText, ids_);
        if (id == 0)
            return true;
        kelControl* control = visited->GetId() == id ? visited : dialog_->FindControl(id);
        if (!control)
            return true;
        if (IsTextKind(control->GetKind()) && ini_.GetBool(key, "ApplyText", false)) {
            const std::string text = ini_.GetText(key, "Text", "");
            if (!text.empty())
                control->SetText(text.c_str());
        }
        int16_t r[4];
        if (ReadNumbers(ini_, key, "Rect", 4, r))
            control->SetRect(kelRect(r[0], r[1], r[2], r[3]), 0, 0);
        return true;
    }

  private:
    IniFile& ini_;
    kelDialog* dialog_;
    IdStrMap ids_;
    uint32_t section_ = 0;
};

}  // namespace

bool dlgmacro_UsableName(const std::string& name, std::size_t suffixLength) {
    if (name.empty() || name.size() + suffixLength > kMaxFileName)
        return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string dlgmacro_FilePath(kelDialog* dialog, const char* suffix) {
    if (!dialog)
        return std::string();
    const std::string name = dialog->GetName(nullptr, 0);
    const std::string ending = std::string(suffix ? suffix : "") + ".ini";
    if (!dlgmacro_UsableName(name, ending.size())) {
        LOGGER_Warning(("Dialog name unusable as a file name: " + name).c_str(), kSource, __LINE__);
        return std::string();
    }
    return FILE_GetFolderPathEx(kDialogsFolder, name + ending);
}

bool dlgmacro_Dump(kelDialog* dialog) {
    const std::string path = dlgmacro_FilePath(dialog, "_Dump");
    if (path.empty() || !dialog->GetHwnd())
        return false;
    kelProgressDlgC progress(0, 0, 0);
    progress.SetLabel1(ctl_Text(kTextWriting).c_str(), 0);
    progress.DoModal();
    if (FILE_Exists(path) && progress.MessageBox(4, ctl_Text(kTextReplace).c_str(),
                                                 ctl_Text(kTextReplaceCaption).c_str()) != kAnswerYes)
        return false;
    char title[kMaxText + 1] = {};
    dialog->GetText(title, sizeof title);
    int32_t width = 0;
    int32_t height = 0;
    ClientSize(dialog, &width, &height);
    {
        IniFile ini(path, true);
        ini.Clear();
        ini.WriteString(kDialogSection, "UName", dialog->GetName(nullptr, 0));
        ini.WriteBool(kDialogSection, "IgnoreThisDlg", true);
        ini.WritePoint(kDialogSection, "ClientWdHt", static_cast<int16_t>(width),
                       static_cast<int16_t>(height));
        ini.WriteBool(kDialogSection, "ApplyText", false);
        ini.WriteString(kDialogSection, "Text", title);
        _DumpIter iterator(ini, progress, dialog);
        dialog->ForEachControl(iterator, dialog);
    }
    progress.Close();
    return true;
}

namespace {

// The time of a folder; the epoch for a folder that is not there.
std::filesystem::file_time_type FolderTime(const std::string& folder) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(folder, error);
    return error ? std::filesystem::file_time_type{} : time;
}

// The macro file's path of a dialog name. Every dialog asks at each opening,
// and resolving the name looks for the file, regardless of case, in the
// dialog folder of the language and in the dialog folder itself, walking
// the path and reading folders where it is missing. The answer for a name
// is kept while the data folder and the language stay, the file is as
// there or missing as it was, and the data folder, the dialog folder and
// its language folder keep their times (a file or folder made, renamed or
// deleted in them changes the time).
std::string MacroPath(kelDialog* dialog) {
    struct Resolved {
        std::string path;
        bool existed = false;
        std::array<std::filesystem::file_time_type, 3> times{};
    };
    static std::string gFolders;
    static std::unordered_map<std::string, Resolved> gResolved;
    if (!dialog)
        return std::string();
    const FileManagerServices& services = FILE_GetServices();
    const std::string language = services.languageName ? services.languageName() : std::string();
    const std::string dialogs = _QueryAppFolderPath(kDialogsFolder);
    std::string folders = FILE_GetProgramDataFolder() + '\n' + dialogs + '\n' + language;
    if (folders != gFolders) {
        gResolved.clear();
        gFolders = std::move(folders);
    }
    const std::array<std::filesystem::file_time_type, 3> times{
        FolderTime(FILE_GetProgramDataFolder()), FolderTime(dialogs),
        FolderTime(language.empty() ? std::string() : dialogs + language)};
    const std::string name = dialog->GetName(nullptr, 0);
    if (auto it = gResolved.find(name);
        it != gResolved.end() && it->second.times == times &&
        (it->second.path.empty() || FILE_Exists(it->second.path) == it->second.existed))
        return it->second.path;
    Resolved fresh;
    fresh.path = dlgmacro_FilePath(dialog, "");
    fresh.existed = !fresh.path.empty() && FILE_Exists(fresh.path);
    fresh.times = times;
    gResolved[name] = fresh;
    return fresh.path;
}

}  // namespace

bool dlgmacro_Apply(kelDialog* dialog) {
    const std::string path = MacroPath(dialog);
    if (path.empty() || !dialog->GetHwnd() || !FILE_Exists(path))
        return false;
    IniFile ini(path, false);
    if (ini.GetBool(kDialogSection, "IgnoreThisDlg", false))
        return false;
    calc_LoadSymbols(path.c_str(), "DlgParams", "DlgMacros", "");
    if (!ini.HasSection(kDialogSection))
        return false;

    int16_t size[2];
    RECT window;
    RECT client;
    if (ReadNumbers(ini, kDialogSection, "ClientWdHt", 2, size) &&
        GetWindowRect(dialog->GetHwnd(), &window) && GetClientRect(dialog->GetHwnd(), &client)) {
        // The client area keeps its top-left corner: the window keeps its
        // corner and the frame it has around the client area.
        const int32_t frameWidth = (window.right - window.left) - client.right;
        const int32_t frameHeight = (window.bottom - window.top) - client.bottom;
        kelRect r(static_cast<int16_t>(window.left), static_cast<int16_t>(window.top),
                  static_cast<int16_t>(window.left + size[0] + frameWidth - 1),
                  static_cast<int16_t>(window.top + size[1] + frameHeight - 1));
        dialog->SetRect(r, 0, 0);
    } else if (ReadNumbers(ini, kDialogSection, "WdHt", 2, size)) {
        dialog->SetSize(kelSize{size[0], size[1]});
    }
    // The client size as it is now, whether the file changed it or not.
    int32_t width = 0;
    int32_t height = 0;
    ClientSize(dialog, &width, &height);
    calc_SetParam("$cliWd", width);
    calc_SetParam("$cliHt", height);

    if (ini.GetBool(kDialogSection, "ApplyText", false)) {
        const std::string title = ini.GetText(kDialogSection, "Text", "");
        if (!title.empty())
            dialog->SetTitle(title.c_str());
    }
    _ApplyIter iterator(ini, dialog);
    dialog->ForEachControl(iterator, dialog);
    return true;
}

bool dlgmacro_DumpIsOn() {
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
    return ini.GetBool("Localization", "DialogDumpIsOn", false);
}

void dlgmacro_ShowMenu(kelDialog* dialog, int16_t x, int16_t y) {
    if (!dialog)
        return;
    PopupMenu menu(kMenuBase);
    menu.AddItem(1, ctl_Text(kTextMenuTitle).c_str());
    menu.EnableItem(1, false);
    menu.AddSeparator();
    menu.AddItem(3, ctl_Text(kTextMenuDump).c_str());
    menu.AddItem(4, ctl_Text(kTextMenuApply).c_str());
    menu.AddItem(6, ctl_Text(kTextMenuPicture).c_str());
    int32_t menuNumber = 0;
    const int32_t item = menu.TrackAt(dialog, x, y, 0, &menuNumber);
    if (item == 6) {
        kelDialog_SavePicture(dialog, 1, 0);
        return;
    }
    if (item != 3 && item != 4)
        return;
    dialog->Disable();
    if (item == 3)
        dialog->Dump();
    else
        dialog->Apply();
    dialog->Enable(1);
}
