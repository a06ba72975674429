// The stored shortcut sets of "Shortcuts.ini": start-up and exit, loading,
// saving and deleting a set, and the names of the stored sets (keyset.h).
#include <filesystem>
#include <list>
#include <memory>
#include <new>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/base/txt.h"
#include "modeling/keys/key_catalogue.h"
#include "modeling/keys/keyset.h"

namespace {

// The set KEY_Init made (KEY_SetCurrentSet may install another one).
std::unique_ptr<KeySet> gOwned;

std::string ReadCurSetName(IniFile& ini) {
    char name[KEY_SET_NAME_MAX + 1];
    ini.GetString(KEY_DEFAULT_SET, KEY_CUR_SET_ENTRY, KEY_DEFAULT_SET, name, sizeof name);
    return name;
}

}  // namespace

std::string KEY_SettingsPath() {
    // Resolving the name looks for the file, regardless of case, in each
    // folder it may be in; the sets' dialogs ask for it at every step. The
    // answer is kept while the folders and the language it was resolved for
    // stay in force, the file is there or missing as it was and the folder
    // it names keeps its time (a file made, renamed or deleted there changes
    // the folder's time).
    struct Resolved {
        std::string folders;
        std::string path;
        std::filesystem::file_time_type folderTime{};
        bool existed = false;
    };
    static Resolved resolved;
    const auto folderTime = [](const std::string& path) {
        std::error_code error;
        const auto time = std::filesystem::last_write_time(std::filesystem::path(path).parent_path(), error);
        return error ? std::filesystem::file_time_type{} : time;
    };
    const FileManagerServices& services = FILE_GetServices();
    std::string folders = _QueryUserSettingsRoot() + '\n' + _QueryAllUsersRoot() + '\n' + _QueryCustomRoot() +
                          '\n' + FILE_GetProgramDataFolder() + '\n' +
                          (services.languageName ? services.languageName() : std::string());
    if (resolved.path.empty() || folders != resolved.folders ||
        resolved.folderTime == std::filesystem::file_time_type{} ||
        folderTime(resolved.path) != resolved.folderTime || FILE_Exists(resolved.path) != resolved.existed) {
        resolved.path = FILE_GetFilePath(FOLDERID_ENVIRON, KEY_FILE_ID);
        resolved.folders = std::move(folders);
        resolved.folderTime = folderTime(resolved.path);
        resolved.existed = FILE_Exists(resolved.path);
    }
    return resolved.path;
}

void KEY_Init() {
    KEY_Exit();
    gOwned.reset(new (std::nothrow) KeySet());
    if (!gOwned)
        return;
    KEY_SetCurrentSet(gOwned.get());
    {
        IniFile ini(KEY_SettingsPath(), false);
        gOwned->SetName(ReadCurSetName(ini).c_str());
    }
    KEY_LoadSet(nullptr);
    KEY_SortRows();
}

void KEY_Exit() {
    if (gOwned && KEY_CurrentSet() == gOwned.get())
        KEY_SetCurrentSet(nullptr);
    gOwned.reset();
}

bool KEY_LoadSet(const char* name) {
    KeySet* set = KEY_CurrentSet();
    if (set == nullptr)
        return false;
    if (name != nullptr)
        set->SetName(name);
    KEY_BuildCatalogue(true);
    IniFile ini(KEY_SettingsPath(), false);
    std::list<std::string> entries;
    ini.GetEntryNames(set->Name().c_str(), entries);
    int applied = 0;
    for (const std::string& entry : entries) {
        char value[KEY_VALUE_MAX + 1];
        ini.GetString(set->Name().c_str(), entry.c_str(), "", value, sizeof value);
        const uint8_t key = KEY_ParseKeyText(value);
        int16_t index = 0;
        if (key == 0 || !set->FindRow(entry.c_str(), &index))
            continue;
        // A key stored for two entries ends on the entry read last.
        KEY_CheckKey(key, false, true);
        set->SetRowKey(index, key);
        ++applied;
    }
    return applied > 0;
}

bool KEY_SaveSet(const char* name) {
    const KeySet* set = KEY_CurrentSet();
    if (set == nullptr)
        return false;
    std::string section = name != nullptr ? name : set->Name();
    if (section.size() > KEY_SET_NAME_MAX)
        section.resize(KEY_SET_NAME_MAX);
    if (section.empty())
        return false;
    IniFile ini(KEY_SettingsPath(), true);
    ini.DeleteSection(section.c_str());
    ini.WriteString(KEY_DEFAULT_SET, KEY_CUR_SET_ENTRY, section.c_str());
    // Rows that share a key name write one entry: the last of them in row order wins.
    for (int16_t i = 0; i < set->Count(); ++i) {
        const KeySetRow* row = set->Row(i);
        if (row->key != 0 && !row->keyName.empty())
            ini.WriteString(section.c_str(), row->keyName.c_str(), KEY_KeyText(row->key).c_str());
    }
    return true;
}

bool KEY_DeleteSet(const char* name) {
    if (KEY_CurrentSet() == nullptr || name == nullptr)
        return false;
    IniFile ini(KEY_SettingsPath(), true);
    ini.DeleteSection(name);
    return true;
}

void KEY_SetCurSetName(const char* name) {
    if (KeySet* set = KEY_CurrentSet())
        set->SetName(name);
}

bool KEY_GetCurSetName(char* buffer, std::size_t size) {
    const KeySet* set = KEY_CurrentSet();
    if (set == nullptr || buffer == nullptr || size == 0)
        return false;
    return STR_CopyN(buffer, set->Name().c_str(), size);
}

bool KEY_GetSetName(int16_t index, char* buffer, std::size_t size) {
    if (KEY_CurrentSet() == nullptr)
        return false;
    if (index < 0) {
        LOGGER_Error("Ndx >= 0", "keybrd", __LINE__);
        return false;
    }
    if (buffer == nullptr) {
        LOGGER_Error("KeySetName", "keybrd", __LINE__);
        return false;
    }
    if (size < 1) {
        LOGGER_Error("Size > 0", "keybrd", __LINE__);
        return false;
    }
    const std::vector<std::string> names = KEY_SetNames();
    if (static_cast<std::size_t>(index) >= names.size())
        return false;
    return STR_CopyN(buffer, names[static_cast<std::size_t>(index)].c_str(), size);
}

std::vector<std::string> KEY_SetNames() {
    if (KEY_CurrentSet() == nullptr)
        return {};
    IniFile ini(KEY_SettingsPath(), false);
    std::list<std::string> names;
    ini.GetSectionNames(names);
    return {names.begin(), names.end()};
}

bool KEY_FirstSetName(int16_t* iterator, char* buffer, std::size_t size) {
    if (iterator == nullptr)
        return false;
    *iterator = 0;
    return KEY_GetSetName(0, buffer, size);
}

bool KEY_NextSetName(int16_t* iterator, char* buffer, std::size_t size) {
    if (iterator == nullptr)
        return false;
    ++*iterator;
    return KEY_GetSetName(*iterator, buffer, size);
}
