// The font menus (see font_menu.h).
#include "modeling/cad_entities/text/font_menu.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

constexpr int kDialogText = 3160;
// Command numbers 1..250 are font items; the two dialog items take the last two.
constexpr int kFirstDialogCommand = 254;
constexpr int kLastDialogCommand = 255;

struct MenuState {
    std::vector<int> positions;  // command number -> table position
    int budget = 0;
};

FontMenuPort& Port() {
    static FontMenuPort port;
    return port;
}

// Changes whenever the port is replaced: what its answers were no longer holds.
uint64_t& PortGeneration() {
    static uint64_t generation = 0;
    return generation;
}

int& BuildCount() {
    static int count = 0;
    return count;
}

// The two preferences the menus read, kept with what identifies the file they
// came from: the path, the INI edit count and the file's inode, size and time.
// Any of these changing reads the file again.
struct MenuOptions {
    int budget = FONT_MENU_MAX_ITEMS;  // as written, before clamping
    bool onlyTrueType = false;
};
struct OptionsSource {
    std::string path;
    uint64_t edits = 0;
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    bool operator==(const OptionsSource& o) const {
        return path == o.path && edits == o.edits && exists == o.exists && inode == o.inode &&
               size == o.size && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

OptionsSource SourceOf(std::string path) {
    OptionsSource source;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        source.exists = true;
        source.inode = st.st_ino;
        source.size = st.st_size;
        source.changed = st.st_mtim;
    }
    source.path = std::move(path);
    source.edits = IniFile_EditCount();
    return source;
}

// The preferences file's path. Finding it looks through the folders (and may
// copy the shipped file to the user's), so the path found is kept while the
// roots it was looked for in, the language and the INI edit count stay the same.
std::string PrefsPath() {
    struct Key {
        std::string user, allUsers, custom, app, language;
        uint64_t edits = 0;
        bool operator==(const Key&) const = default;
    };
    static bool found = false;
    static Key from;
    static std::string path;
    Key now{_QueryUserRootFor(FOLDERID_ENVIRON),   _QueryAllUsersRoot(),         _QueryCustomRoot(),
            _QueryAppFolderPath(FOLDERID_ENVIRON), IString_GetCurrentLanguage(), IniFile_EditCount()};
    if (!found || !(now == from)) {
        path = FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS);
        now.edits = IniFile_EditCount();
        from = std::move(now);
        found = true;
    }
    return path;
}

MenuOptions Options() {
    static bool read = false;
    static OptionsSource from;
    static MenuOptions options;
    OptionsSource now = SourceOf(PrefsPath());
    if (read && now == from)
        return options;
    {
        IniFile prefs(now.path, false);
        options.budget = prefs.GetUShort("Fonts", "NumFontItemsInMenu", FONT_MENU_MAX_ITEMS);
        options.onlyTrueType = prefs.GetBool("Fonts", "OnlyShowTTFonts", false);
    }
    // Opening a missing file may leave it as it was or not: identify it after reading.
    from = SourceOf(std::move(now.path));
    read = true;
    return options;
}

// Everything a built menu shows depends on. A menu whose inputs are unchanged
// since it was built, and which nobody else has changed, is left as it is.
struct MenuInputs {
    const kelMenuBar* bar = nullptr;
    const kelMenu* root = nullptr;
    const kelMenu* menu = nullptr;
    int32_t entries = 0;  // the menu's entries when it was built
    MenuOptions options;
    std::vector<FontEntry> table;
    int16_t current = 0;
    bool available = true;
    bool dialogAvailable = true;
    const void* model = nullptr;
    std::string dialogText;
    uint64_t port = 0;
};

bool SameEntries(const std::vector<FontEntry>& a, const std::vector<FontEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FontEntry& x, const FontEntry& y) {
        return x.id == y.id && x.trueType == y.trueType && x.inUse == y.inUse &&
               std::strncmp(x.name, y.name, sizeof x.name) == 0;
    });
}

bool SameInputs(const MenuInputs& a, const MenuInputs& b) {
    return a.bar == b.bar && a.root == b.root && a.menu == b.menu && a.entries == b.entries &&
           a.options.budget == b.options.budget && a.options.onlyTrueType == b.options.onlyTrueType &&
           a.current == b.current && a.available == b.available && a.dialogAvailable == b.dialogAvailable &&
           a.model == b.model && a.dialogText == b.dialogText && a.port == b.port &&
           SameEntries(a.table, b.table);
}

// The inputs as they are now, with the preferences as read; no menu when the
// bar has no such submenu.
MenuInputs InputsNow(int16_t number, const MenuOptions& options) {
    MenuInputs in;
    in.bar = gMainMenuBar;
    in.root = gMainMenuBar != nullptr ? gMainMenuBar->GetMenu() : nullptr;
    in.menu = in.root != nullptr ? gMainMenuBar->GetMenu()->FindSubMenu(number) : nullptr;
    if (in.menu == nullptr)
        return in;
    in.entries = in.menu->GetEntryCount();
    in.options = options;
    in.table = font_Table().Entries();
    in.current = Port().currentFont ? font_IndexOfId(Port().currentFont(number)) : 0;
    in.available = !Port().available || Port().available(number);
    in.dialogAvailable = !Port().dialogAvailable || Port().dialogAvailable(number);
    in.model = ModelList;
    in.dialogText = IString_Text(kDialogText);
    in.port = PortGeneration();
    return in;
}

std::map<int16_t, MenuInputs>& Built() {
    static std::map<int16_t, MenuInputs> built;
    return built;
}

std::map<int16_t, MenuState>& Menus() {
    static std::map<int16_t, MenuState> menus;
    return menus;
}

void AddItem(kelMenu* menu, int16_t number, MenuState& state, int position, const std::string& text) {
    const int command = static_cast<int>(state.positions.size());
    if (command >= kFirstDialogCommand)
        return;
    state.positions.push_back(position);
    auto* item = new kelMenuItem(text.c_str(), kel_CommandId(number, command), 0, 0, &font_MenuItemHandler,
                                 number, position);
    // A command that reaches no handler would do nothing: its item is not offered.
    if (menu->AppendItem(item) && Port().available && !Port().available(number))
        item->SetUnavailable();
}

void AddDialogItem(kelMenu* menu, int16_t number, int command) {
    auto* item = new kelMenuItem(IString_Text(kDialogText).c_str(), kel_CommandId(number, command), 0, 0,
                                 &font_MenuItemHandler, number, FONT_MENU_DIALOG_ITEM);
    if (menu->AppendItem(item) && ((Port().dialogAvailable && !Port().dialogAvailable(number)) ||
                                   (Port().available && !Port().available(number))))
        item->SetUnavailable();
}

}  // namespace

void font_SetMenuPort(FontMenuPort port) {
    Port() = std::move(port);
    ++PortGeneration();
}

int font_MenuBuildCount() {
    return BuildCount();
}

std::string font_MenuItemText(int position) {
    const FontEntry& e = font_Table().GetItem(position);
    return std::string(e.name) + (e.trueType != 0 ? "\tTT" : "");
}

int16_t font_MenuItemHandler(int32_t menu, int32_t item) {
    if (Port().dispatch)
        Port().dispatch(static_cast<int16_t>(menu), static_cast<int16_t>(item));
    return 1;
}

const std::vector<int>& font_MenuPositions(int16_t menu) {
    return Menus()[menu].positions;
}

int font_MenuBudget(int16_t menu) {
    return Menus()[menu].budget;
}

int font_BuildMenu(int16_t number) {
    if (gMainMenuBar == nullptr || gMainMenuBar->GetMenu() == nullptr)
        return 0;
    kelMenu* menu = gMainMenuBar->GetMenu()->FindSubMenu(number);
    if (menu == nullptr)
        return 0;
    ++BuildCount();
    gMainMenuBar->TruncateMenu(number, 1);

    const MenuOptions options = Options();
    int budget = options.budget;
    const bool onlyTrueType = options.onlyTrueType;
    const FontTable& table = font_Table();
    budget = std::clamp(budget, 1, FONT_MENU_MAX_ITEMS);
    budget = std::min(budget, std::max(table.GetCount(), 1));

    MenuState& state = Menus()[number];
    state = MenuState();
    state.positions.push_back(0);  // command number 0 is no item
    state.budget = budget;
    AddDialogItem(menu, number, kFirstDialogCommand);
    menu->AppendSeparator();

    const auto skipped = [&](const FontEntry& e) { return onlyTrueType && e.trueType == 0 && e.inUse == 0; };
    int added = 0;
    for (int i = 1; i < table.GetCount() && budget > 0; ++i) {
        const FontEntry& e = table.GetItem(i);
        if (skipped(e) || e.inUse == 0)
            continue;
        AddItem(menu, number, state, i, font_MenuItemText(i));
        ++added;
        --budget;
    }
    if (added > 0 && budget > 0) {
        menu->AppendSeparator();
        --budget;
    }
    // The remaining budget bounds the table position, not the number of items.
    for (int i = 1; i < budget && i < table.GetCount(); ++i) {
        const FontEntry& e = table.GetItem(i);
        if (skipped(e) || e.inUse != 0)
            continue;
        AddItem(menu, number, state, i, font_MenuItemText(i));
        ++added;
    }
    menu->AppendSeparator();
    AddDialogItem(menu, number, kLastDialogCommand);
    state.positions.resize(kLastDialogCommand + 1, 0);
    state.positions[kFirstDialogCommand] = FONT_MENU_DIALOG_ITEM;
    state.positions[kLastDialogCommand] = FONT_MENU_DIALOG_ITEM;

    // The current font's item is checked.
    if (Port().currentFont) {
        const int current = font_IndexOfId(Port().currentFont(number));
        for (int command = 1; command < kFirstDialogCommand; ++command)
            if (state.positions[static_cast<std::size_t>(command)] == current && current != 0)
                if (kelMenuItem* item = menu->FindItem(kel_CommandId(number, command)))
                    item->Check(true);
    }
    if (ModelList != nullptr) {
        const int16_t parent = number == FONT_MENU_TEXT ? FONT_MENU_TEXT_PARENT : FONT_MENU_DIMENSION_PARENT;
        gMainMenuBar->EnableItem(parent, number, added > 0);
    }
    MenuInputs& built = Built()[number];
    built = InputsNow(number, options);
    return added;
}

void font_RebuildMenus() {
    font_MarkUsedFonts();
    const MenuOptions options = Options();
    for (const int16_t number : {FONT_MENU_TEXT, FONT_MENU_DIMENSION}) {
        const MenuInputs now = InputsNow(number, options);
        const auto it = Built().find(number);
        if (now.menu != nullptr && it != Built().end() && SameInputs(it->second, now))
            continue;
        font_BuildMenu(number);
    }
}
