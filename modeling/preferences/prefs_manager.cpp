// The preferences manager (see prefs_manager.h).
#include "modeling/preferences/prefs_manager.h"

#include <new>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"

kelPrefsMgr* gPrefsMgr = nullptr;

namespace {

constexpr const char* kMisc = "Misc";

int16_t Flag(bool on) {
    return on ? 1 : 0;
}

}  // namespace

kelPrefsMgr::kelPrefsMgr() {
    auto group = std::unique_ptr<kelGeneralPrefsGroup>(new (std::nothrow) kelGeneralPrefsGroup());
    kelGeneralPrefsGroup* made = group.get();
    if (AddGroup(std::move(group)))
        general = made;
}

kelPrefsMgr::~kelPrefsMgr() = default;

bool kelPrefsMgr::AddGroup(std::unique_ptr<kelPrefsGroup> group) {
    if (group == nullptr)
        return false;
    groups_.push_back(std::move(group));
    return true;
}

int16_t kelPrefsMgr::Load(int16_t folderId, int16_t fileId) {
    std::string path;
    if (fileId == PREFS_FILE_FACTORY) {
        const char* name = FILE_GetIniFileName(fileId);
        path = name != nullptr ? FILE_GetFolderPathEx(folderId, name) : std::string();
    } else {
        path = FILE_GetFilePath(folderId, fileId);
    }
    IniFile ini(path, true);
    autoConstraints = Flag(ini.GetBool(kMisc, "AutoConstraints", false));
    selectMode = Flag(ini.GetBool(kMisc, "SelectMode", true));
    snapToLockedObjects = Flag(ini.GetBool(kMisc, "SnapToLockedObjects", false));
    modelStartScale = ini.GetDFLOAT(kMisc, "ModelStartScale", 1.0);
    if (fileId != PREFS_FILE_USER) {
        // Every key of every group is read from the other file and written,
        // all of them, into the user's.
        for (const auto& group : groups_) {
            const int16_t folder = group->folderId, file = group->fileId;
            const uint8_t force = group->forceSave;
            group->folderId = folderId;
            group->fileId = fileId;
            group->Load();
            group->folderId = folder;
            group->fileId = file;
            group->forceSave = 1;
            group->Save();
            group->forceSave = force;
        }
    } else {
        for (const auto& group : groups_)
            group->LoadDeferred();
    }
    return 1;
}

int16_t PREFS_Init() {
    delete gPrefsMgr;
    gPrefsMgr = nullptr;
    auto* manager = new kelPrefsMgr();
    // Set only once every group is built: a group's own load finds no manager.
    gPrefsMgr = manager;
    manager->Load(2, PREFS_FILE_USER);
    return 1;
}

void PREFS_CloseAll() {
    if (gPrefsMgr == nullptr)
        return;
    for (const auto& group : gPrefsMgr->Groups())
        group->SaveOnClose();
}

void PREFS_Shutdown() {
    delete gPrefsMgr;
    gPrefsMgr = nullptr;
}
