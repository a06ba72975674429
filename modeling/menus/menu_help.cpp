// The Help menu, read from "help.ini", and its Tutorials sub-menu, read from
// the tutorial description files of the Tutorials folder.
#include <cstring>
#include <list>

#include "modeling/base/filemgr.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/log.h"
#include "modeling/base/txt.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/menus/menu_rows.h"

using namespace menu_rows;

namespace {

// Turns the entry names of the "MenuText" section into Help rows, in the order the ini file gives
// them. menu_BuildHelpMenu numbers the ordinary entries from 1, and help_MenuEntry later walks the
// same list with the same tests to turn a row number back into its entry name, so the two counts
// must stay in step. The Tutorials sub-menu gets one menu of three rows per description file, with
// menu ids that follow the sorted order of the files.
constexpr short kHelpIniFile = 24;       // "help.ini"
constexpr short kTutorialsFolder = 33;   // "Tutorials/"
constexpr size_t kMenuTextLength = 128;  // a Help row's text, terminator included
constexpr size_t kTitleLength = 1024;    // a tutorial's title, terminator included
constexpr char kMenuSection[] = "MenuText";

// The three rows of a tutorial: its section and its text.
struct TutorialRow {
    const char* section;
    uint32_t textId;
};
constexpr TutorialRow kTutorialRows[3] = {{"Step-by-step", 5809}, {"Video", 5810}, {"Model", 5811}};

}  // namespace

void help_ReadMenuString(IniFile& ini, const char* section, const char* key, const char* defaultText,
                         char* buffer, size_t length) {
    // A zero length must stop here, because length - 1 would wrap round to a huge count below.
    if (buffer == nullptr || length == 0)
        return;
    const char* fallback = defaultText ? defaultText : "";
    // The switch is read from "MenuText" even when the text itself comes from another section.
    if (ini.GetBool(kMenuSection, "UseThese", true)) {
        ini.GetString(section, key, fallback, buffer, length);
        if (buffer[0] != '\0')
            return;
    }
    // strncpy writes no terminator when the text fills the count, so the last byte is set by hand:
    // with length 128, at most 127 characters and the zero.
    std::strncpy(buffer, fallback, length - 1);
    buffer[length - 1] = '\0';
}

namespace {

// Tests the first nine characters, so "SEPARATOR2" counts as well and one section can hold several
// differently named separators. Unlike the switch test, it is case-sensitive.
bool IsSeparatorEntry(const std::string& name) {
    return name.compare(0, 9, "SEPARATOR") == 0;
}

// "UseThese" is the section's switch, not an entry of the menu.
bool IsSwitch(const std::string& name) {
    return STR_EqualNoCase(name.c_str(), "UseThese", -1);
}

std::list<std::string> MenuEntries(IniFile& ini) {
    std::list<std::string> names;
    ini.GetEntryNames(kMenuSection, names);
    // Dropped here, for both callers at once, so that the switch can never shift the row numbers.
    names.remove_if(IsSwitch);
    return names;
}

}  // namespace

std::string menu_TutorialDefaultTitle(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searched after the folder is cut off, so a dot in a folder name does no harm. "a.b.ini"
    // gives "a.b", while a bare ".ini" keeps its whole name.
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string help_MenuEntry(int16_t item) {
    IniFile ini(FILE_GetFilePath(FOLDERID_HELP, kHelpIniFile), false);
    int16_t regular = 0;
    // The count rises just for names that pass both tests before it: with "Contents",
    // "SEPARATOR1", "Index", item 2 is "Index". Item 0 matches nothing.
    for (const std::string& name : MenuEntries(ini))
        if (name != "Tutorials" && !IsSeparatorEntry(name) && ++regular == item)
            return name;
    return std::string();
}

kelMenu* menu_BuildHelpMenu() {
    const int16_t m = MENUID_HELP;
    kelMenu* menu = NewMenu(m, 1834);
    IniFile ini(FILE_GetFilePath(FOLDERID_HELP, kHelpIniFile), false);
    int16_t regular = 0;
    for (const std::string& name : MenuEntries(ini)) {
        if (name == "Tutorials") {
            Sub(menu, menu_BuildTutorialsMenu());
        } else if (IsSeparatorEntry(name)) {
            Separator(menu);
        } else if (regular < MENUID_HELP_ABOUT - 1) {
            char text[kMenuTextLength];
            help_ReadMenuString(ini, kMenuSection, name.c_str(), "", text, sizeof text);
            // Counted even when the entry has no text, as help_MenuEntry counts it too.
            ++regular;
            Literal(menu, m, regular, text);
        } else {
            // Item numbers above 127 would run into the about box's.
            Log::Warning("Help menu: the entry " + name + " of help.ini is left out: at most 127 rows");
        }
    }
    Separator(menu);
    Item(menu, m, MENUID_HELP_ABOUT, 1837);
    return menu;
}

kelMenu* menu_BuildTutorialsMenu() {
    kelFolder descriptions(kTutorialsFolder, "", ".ini");
    if (descriptions.GetCount() == 0)
        return nullptr;
    kelFolder files(kTutorialsFolder, "", "");
    // Must come before the loop, since the index after sorting fixes the menu id of a tutorial.
    descriptions.Sort(1);
    kelMenu* menu = NewMenu(MENUID_TUTORIALS, 5808);
    for (int i = 0; i < descriptions.GetCount(); ++i) {
        std::string path;
        descriptions.GetFullPath(i, path);
        if (i >= MENUID_TUTORIAL_COUNT) {
            Log::Warning("Tutorials menu: " + path + " is left out: at most " +
                         std::to_string(MENUID_TUTORIAL_COUNT) + " tutorials");
            continue;
        }
        IniFile ini(path, false);
        const std::string defaultTitle = menu_TutorialDefaultTitle(path);
        char title[kTitleLength];
        ini.GetString("Settings", "title", defaultTitle.c_str(), title, sizeof title);
        const int16_t id = static_cast<int16_t>(MENUID_FIRST_TUTORIAL + i);
        auto* tutorial = new kelMenu(title, kel_CommandId(id, 0));
        for (int16_t item = 0; item < 3; ++item) {
            const TutorialRow& row = kTutorialRows[item];
            Item(tutorial, id, item, row.textId);
            // The value of "type" is itself the key under which the name is stored: "type=file"
            // reads the key "file", another type reads the key of that name. Just the rows of type
            // "file" are checked against the folder and greyed out when nothing is found.
            const std::string type = ini.GetText(row.section, "type", "file");
            const std::string name = ini.GetText(row.section, type.c_str(), "");
            std::string found;
            if (type == "file" && !files.Find(name, found))
                EnableRow(tutorial, id, item, false);
        }
        Sub(menu, tutorial);
    }
    return menu;
}
