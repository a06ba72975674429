// The Help and tutorial menu commands (see help_menu.h).
#include "modeling/help/help_menu.h"

#include <algorithm>
#include <list>

#include "modeling/base/filemgr.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/txt.h"
#include "modeling/help/support_mail.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/win2d/win2d_system.h"
#include "modeling/windows/winclasses.h"

namespace {

// Borrowed, not owned. An installed object has to stay alive until another one, or null, takes its
// place.
HelpServices* gServices = nullptr;

constexpr short kHelpIniFile = 24;      // "help.ini"
constexpr short kTutorialsFolder = 33;  // "Tutorials/"
constexpr const char* kMenuSection = "MenuText";
// Longest values read: kinds, targets, command lines and tutorial texts.
constexpr std::size_t kKindLength = 31;
constexpr std::size_t kTargetLength = 511;
constexpr std::size_t kCommandLineLength = 255;
constexpr std::size_t kTutorialLength = 1023;
// The tutorial sections of rows 0, 1 and 2.
constexpr const char* kTutorialSections[3] = {"Step-by-step", "Video", "Model"};
// The message of a tutorial file that is not there: two texts and the title "Error".
constexpr uint32_t kTextTutorialMissing = 5812;
constexpr uint32_t kTextItemDisabled = 5813;

// A value of the file, cut to its longest length; empty when missing.
std::string Value(IniFile& ini, const std::string& section, const char* key, std::size_t longest,
                  const char* fallback = "") {
    std::string value = ini.GetText(section.c_str(), key, fallback);
    // A fallback goes through the same cut as a value read from the file.
    if (value.size() > longest)
        value.resize(longest);
    return value;
}

// The tutorial files' paths, sorted by name.
std::vector<std::string> TutorialFiles() {
    kelFolder descriptions(kTutorialsFolder, "", ".ini");
    descriptions.Sort(1);
    std::vector<std::string> paths;
    for (int i = 0; i < descriptions.GetCount(); ++i) {
        std::string path;
        // Entries whose path cannot be had are skipped, so an index into the result need not equal
        // the index in the folder.
        if (descriptions.GetFullPath(i, path))
            paths.push_back(path);
    }
    return paths;
}

}  // namespace

// With the default services Help item 128 does nothing visible; the program must install services
// of its own to get an About window.
void HelpServices::ShowAbout() {}

// The answer is chosen anew on each call, so a caller that keeps the reference would miss a later
// help_SetServices.
HelpServices& help_Services() {
    static HelpServices defaults;
    return gServices != nullptr ? *gServices : defaults;
}

void help_SetServices(HelpServices* services) {
    gServices = services;
}

std::string help_IniPath() {
    return FILE_GetFilePath(FOLDERID_HELP, kHelpIniFile);
}

// ---- texts -------------------------------------------------------------------------

std::string STR_ReplaceAll(const std::string& text, const std::string& pattern,
                           const std::string& replacement) {
    // An empty pattern is found at every position, and the loop below would not end.
    if (pattern.empty())
        return text;
    std::string result = text;
    // The search resumes behind the inserted text, which also ends the loop when the replacement
    // holds the pattern. Replacing "a" by "aa" in "aba" gives "aaba", goes on from 2, finds the
    // next "a" at 3, gives "aabaa" and stops.
    for (std::size_t at = result.find(pattern); at != std::string::npos;
         at = result.find(pattern, at + replacement.size())) {
        result.replace(at, pattern.size(), replacement);
    }
    return result;
}

std::string help_VersionToken() {
    return std::string("tx") + "v" + STR_ReplaceAll(APP_VERSION_TEXT, ".", "_");
}

std::string help_FilePath(const std::string& value, const std::string& helpPath) {
    // Values of up to three characters come back as they are, neither joined to the folder nor
    // given forward slashes. The test also covers the empty value before value[0] is read.
    if (value.size() <= 3)
        return value;
    std::string path = value;
    if (value.compare(0, 2, "..") == 0 || value[0] == '\\') {
        // Only forward slashes are looked for, so helpPath must be written with them; without one
        // the value gets no folder in front. "D:/Help/help.ini" and "..\Docs\a.pdf" give
        // "D:/Help/../Docs/a.pdf"; the ".." stays in the path.
        const std::size_t slash = helpPath.find_last_of('/');
        path = (slash == std::string::npos ? std::string() : helpPath.substr(0, slash + 1)) + value;
    }
    // Paths in the settings files are written with backslashes.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// ---- openers -----------------------------------------------------------------------

bool help_OpenChm(const std::string& path, bool contents) {
    if (path.empty())
        return false;
    const std::string full = FILE_GetFolderPathEx(FOLDERID_HELP, path);
    if (win_ShowHelp(full, contents))
        return true;
    // Compiled help files need a viewer the desktop may not have.
    message_Port().MessageBox(
        1, "The help file \"" + full + "\" could not be opened: no program on this computer shows it.",
        "Help");
    return false;
}

bool help_OpenUrl(const std::string& address) {
    return !address.empty() && win_OpenWebPage(address);
}

bool help_OpenDocument(const std::string& path) {
    return !path.empty() && win_OpenDocument(path);
}

bool help_StartProgram(const std::string& path, const std::string& parameters) {
    return !path.empty() && win_ShellOpen(path, parameters.c_str());
}

// ---- entries -----------------------------------------------------------------------

int16_t help_EntryIsType(IniFile& help, const std::string& entry, const char* kind) {
    // "Type" is read only when "winType" is missing or empty. An entry with winType=chm and
    // Type=www is therefore a chm entry and not a www entry. With neither key it matches no kind.
    std::string type = Value(help, entry, "winType", kKindLength);
    if (type.empty())
        type = Value(help, entry, "Type", kKindLength);
    return !type.empty() && STR_EqualNoCase(type.c_str(), kind, -1) ? 1 : 0;
}

int16_t help_RunChm(IniFile& help, const std::string& entry) {
    if (!help_EntryIsType(help, entry, "chm"))
        return 0;
    const std::string file = Value(help, entry, "chm", kTargetLength);
    if (file.empty())
        return 0;
    // A missing "opentoc" counts as TRUE. The result of the opener is dropped on purpose of the
    // return value: help_OpenChm has already told the user of a failure, so the entry counts as
    // handled.
    help_OpenChm(file, help.GetBool(entry.c_str(), "opentoc", true));
    return 1;
}

int16_t help_RunWeb(IniFile& help, const std::string& entry) {
    if (help_EntryIsType(help, entry, "www")) {
        const std::string address = Value(help, entry, "www", kTargetLength);
        if (!address.empty())
            return help_OpenUrl(address) ? 1 : 0;
    }
    // Only this kind has "%CURRENT%" replaced; a "www" address is opened as written. The cut to
    // 511 characters comes before the replacement, so the final address may be longer.
    if (help_EntryIsType(help, entry, "url")) {
        const std::string address = Value(help, entry, "url", kTargetLength);
        if (!address.empty())
            return help_OpenUrl(STR_ReplaceAll(address, "%CURRENT%", help_VersionToken())) ? 1 : 0;
    }
    return 0;
}

int16_t help_RunFile(IniFile& help, const std::string& entry) {
    if (!help_EntryIsType(help, entry, "file"))
        return 0;
    const std::string file = Value(help, entry, "file", kTargetLength);
    if (file.empty())
        return 0;
    // Unlike a chm entry, a document that does not open makes the answer 0, and no message is
    // shown here.
    return help_OpenDocument(help_FilePath(file, help_IniPath())) ? 1 : 0;
}

int16_t help_RunProgram(IniFile& help, const std::string& entry) {
    if (!help_EntryIsType(help, entry, "exe"))
        return 0;
    const std::string program = Value(help, entry, "exe", kTargetLength);
    if (program.empty())
        return 0;
    // "cmdline" is optional; when it is missing the program is started with empty parameters.
    const std::string parameters = Value(help, entry, "cmdline", kCommandLineLength);
    return help_StartProgram(FILE_GetFolderPathEx(FOLDERID_HELP, program), parameters) ? 1 : 0;
}

int16_t help_RunEntry(const std::string& name) {
    IniFile help(help_IniPath(), false);
    // The loop takes its function type from the list, so a further handler must have exactly the
    // same signature. An entry has one kind, so the order does not decide which handler acts;
    // after a failed opening the remaining handlers are still asked and refuse the entry by its
    // kind.
    for (auto handler : {help_RunChm, help_RunWeb, help_RunFile, help_RunProgram, help_RunMail})
        if (handler(help, name) == 1)
            return 1;
    return 0;
}

void help_RunMenuItem(int16_t item) {
    // The entries of help.ini come first: About is reached only when no entry is found for item
    // 128.
    const std::string entry = help_MenuEntry(item);
    if (!entry.empty()) {
        help_RunEntry(entry);
        return;
    }
    if (item == HELP_ITEM_ABOUT)
        help_Services().ShowAbout();
}

void help_RunTutorialItem(int16_t menu, int16_t item) {
    if (gMainMenuBar == nullptr || gMainMenuBar->GetMenu() == nullptr)
        return;
    // The walk goes from the bar to Help, to Tutorials, to the numbered tutorial menu and to its
    // row. A missing step leaves everything below it null, and the command then ends without a
    // message.
    kelMenu* help = gMainMenuBar->GetMenu()->FindSubMenu(HELP_MENU);
    kelMenu* tutorials = help != nullptr ? help->FindSubMenu(MENUID_TUTORIALS) : nullptr;
    kelMenu* tutorial = tutorials != nullptr ? tutorials->FindSubMenu(menu) : nullptr;
    kelMenuItem* row = tutorial != nullptr ? tutorial->FindItem(kel_CommandId(menu, item)) : nullptr;
    if (row == nullptr)
        return;
    // The title, not the menu number, ties the menu to its file. Files are compared by their
    // "title" or, without one, by their default title, and the loop does not stop at a match, so
    // two files with the same title are both handled.
    const std::string title = tutorial->GetTitle();
    // This second listing has no ".ini" filter, since it is searched for the tutorial's target and
    // not for its description.
    kelFolder files(kTutorialsFolder, "", "");
    files.Sort(1);
    for (const std::string& path : TutorialFiles()) {
        IniFile ini(path, false);
        const std::string defaultTitle = menu_TutorialDefaultTitle(path);
        if (Value(ini, "Settings", "title", kTutorialLength, defaultTitle.c_str()) != title)
            continue;
        // Keeps the index inside the three names of kTutorialSections.
        if (item < 0 || item > 2)
            continue;
        const char* section = kTutorialSections[item];
        // The type's value is also the key that holds the target: a section without "type" counts
        // as "file", and its target is read from the key "file". Other types are passed over
        // below.
        const std::string type = Value(ini, section, "type", kTutorialLength, "file");
        const std::string target = Value(ini, section, type.c_str(), kTutorialLength);
        if (type != "file")
            continue;
        std::string found;
        if (files.Find(target, found)) {
            help_OpenDocument(found);
        } else {
            message_Port().MessageBox(1, app_Text(kTextTutorialMissing) + "\n" + app_Text(kTextItemDisabled),
                                      "Error");
            // The row was looked up before the files were read so that it can be greyed here once
            // the target proves missing.
            row->Enable(false);
        }
    }
}
