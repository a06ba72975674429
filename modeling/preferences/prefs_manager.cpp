// The preferences manager (see prefs_manager.h).
#include "modeling/preferences/prefs_manager.h"

#include <new>
#include <string>
#include <utility>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/preferences/prefs_assoc.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_copying.h"
#include "modeling/preferences/prefs_dcm.h"
#include "modeling/preferences/prefs_display.h"
#include "modeling/preferences/prefs_draftasst.h"
#include "modeling/preferences/prefs_filing.h"
#include "modeling/preferences/prefs_grid.h"
#include "modeling/preferences/prefs_local.h"
#include "modeling/preferences/prefs_pathes.h"
#include "modeling/preferences/prefs_select.h"
#include "modeling/preferences/prefs_skins.h"
#include "modeling/preferences/prefs_spacemouse.h"

// Builds the preference groups from a fixed table, keeps them for the whole run and moves their
// settings between files and memory. PREFS_Init makes the manager, whose constructor walks the
// table; each maker leaves a plain pointer in the manager while AddGroup takes ownership of the
// same object. gPrefsMgr is set once the groups exist, and Load then reads the switches and runs
// the deferred loads. Hooks have to be set before PREFS_Init to take part in it. PREFS_CloseAll
// must come before PREFS_Shutdown, which deletes the groups without saving them.
kelPrefsMgr* gPrefsMgr = nullptr;

namespace {

constexpr const char* kSource = "prefs_manager.cpp";
constexpr const char* kMisc = "Misc";
constexpr size_t kNameLength = 256;

int16_t Flag(bool on) {
    return on ? 1 : 0;
}

// A local static, built at the first call, so hooks can be set from another source file whatever
// the order of static initialisation. Until they are set, each std::function is empty and tests
// false.
PrefsHooks& Hooks() {
    static PrefsHooks hooks;
    return hooks;
}

// The makers share one pattern: the plain pointer in the manager owns nothing, while the returned
// pointer to the same object is for the caller to own. The nothrow new gives null when the
// object's own memory cannot be had, and both pointers are then null. The typed pointer is still
// null while the group's constructor runs.
kelPrefsGroup* MakeGeneral(kelPrefsMgr& manager) {
    manager.general = new (std::nothrow) kelGeneralPrefsGroup();
    return manager.general;
}

kelPrefsGroup* MakeColors(kelPrefsMgr& manager) {
    manager.colors = new (std::nothrow) kelColorPrefsGroup();
    return manager.colors;
}

kelPrefsGroup* MakeDcm(kelPrefsMgr& manager) {
    manager.dcm = new (std::nothrow) kelDCMPrefsGroup();
    return manager.dcm;
}

kelPrefsGroup* MakeFiling(kelPrefsMgr& manager) {
    manager.filing = new (std::nothrow) kelFilePrefsGroup();
    return manager.filing;
}

kelPrefsGroup* MakeFileAssoc(kelPrefsMgr& manager) {
    manager.fileAssoc = new (std::nothrow) kelFileAssocPrefsGroup();
    return manager.fileAssoc;
}

kelPrefsGroup* MakePathes(kelPrefsMgr& manager) {
    manager.pathes = new (std::nothrow) kelPathesPrefsGroup();
    return manager.pathes;
}

kelPrefsGroup* MakeCopying(kelPrefsMgr& manager) {
    manager.copying = new (std::nothrow) kelCopyingPrefsGroup();
    return manager.copying;
}

kelPrefsGroup* MakeDraftAsst(kelPrefsMgr& manager) {
    manager.draftAsst = new (std::nothrow) kelDraftAsstPrefsGroup();
    return manager.draftAsst;
}

kelPrefsGroup* MakeLocal(kelPrefsMgr& manager) {
    manager.local = new (std::nothrow) kelLocalPrefsGroup();
    return manager.local;
}

kelPrefsGroup* MakeSpaceMouse(kelPrefsMgr& manager) {
    manager.spaceMouse = new (std::nothrow) kelSpaceMousePrefsGroup();
    return manager.spaceMouse;
}

kelPrefsGroup* MakeDisplay(kelPrefsMgr& manager) {
    manager.display = new (std::nothrow) kelDisplayPrefsGroup();
    return manager.display;
}

kelPrefsGroup* MakeGrid(kelPrefsMgr& manager) {
    manager.grid = new (std::nothrow) kelGridPrefsGroup();
    return manager.grid;
}

kelPrefsGroup* MakeSelect(kelPrefsMgr& manager) {
    manager.select = new (std::nothrow) kelSelectPrefsGroup();
    return manager.select;
}

kelPrefsGroup* MakeSkins(kelPrefsMgr& manager) {
    manager.skins = new (std::nothrow) kelSkinPrefsGroup();
    return manager.skins;
}

kelPrefsGroup* MakeUnits(kelPrefsMgr& manager) {
    manager.units = new (std::nothrow) kelUnitPrefsGroup();
    return manager.units;
}

// Whether the tools' options are restored and saved: the General group's
// setting; off without the group, so that nothing is written on a guess.
bool KeepsToolOptions() {
    return gPrefsMgr != nullptr && gPrefsMgr->general != nullptr &&
           gPrefsMgr->general->current.saveLastToolsOption != 0;
}

// Calling an empty std::function would throw std::bad_function_call, hence the test.
void Run(const std::function<void()>& hook) {
    if (hook)
        hook();
}

}  // namespace

const std::array<PrefsGroupRow, PREFS_GROUP_ROWS>& PREFS_GroupRows() {
    // The constructor walks this table from the top, so moving a row moves its group in groups_. A
    // table with fewer rows than PREFS_GROUP_ROWS still compiles and ends in zeroed rows, whose
    // null maker the constructor skips; one row too many does not compile.
    static const std::array<PrefsGroupRow, PREFS_GROUP_ROWS> rows = {{
        {PREFS_COLORS_GROUP_ID, PREFS_COLORS_SECTION, MakeColors},
        {PREFS_DCM_GROUP_ID, PREFS_DCM_SECTION, MakeDcm},
        {PREFS_DISPLAY_GROUP_ID, PREFS_DISPLAY_SECTION, MakeDisplay},
        {PREFS_DRAFTASST_GROUP_ID, PREFS_DRAFTASST_SECTION, MakeDraftAsst},
        {PREFS_ASSOC_GROUP_ID, PREFS_ASSOC_SECTION, MakeFileAssoc},
        {PREFS_FILING_GROUP_ID, PREFS_FILING_SECTION, MakeFiling},
        {PREFS_GENERAL_GROUP_ID, PREFS_GENERAL_SECTION, MakeGeneral},
        {PREFS_GRID_GROUP_ID, PREFS_GRID_SECTION, MakeGrid},
        {PREFS_LOCAL_GROUP_ID, PREFS_LOCAL_SECTION, MakeLocal},
        {PREFS_COPYING_GROUP_ID, PREFS_COPYING_SECTION, MakeCopying},
        {PREFS_PATHES_GROUP_ID, PREFS_PATHES_SECTION, MakePathes},
        {PREFS_SELECT_GROUP_ID, PREFS_SELECT_SECTION, MakeSelect},
        {PREFS_SKINS_GROUP_ID, PREFS_SKINS_SECTION, MakeSkins},
        {PREFS_SPACEMOUSE_GROUP_ID, PREFS_SPACEMOUSE_SECTION, MakeSpaceMouse},
        {PREFS_UNITS_GROUP_ID, PREFS_UNITS_SECTION, MakeUnits},
    }};
    return rows;
}

void PREFS_SetHooks(PrefsHooks hooks) {
    Hooks() = std::move(hooks);
}

kelPrefsMgr::kelPrefsMgr() {
    for (const PrefsGroupRow& row : PREFS_GroupRows()) {
        if (row.make == nullptr)
            continue;
        if (AddGroup(std::unique_ptr<kelPrefsGroup>(row.make(*this))))
            continue;
        // The typed pointer stays null and every reader checks it; the user
        // hears once which settings fell back to the program's own.
        const std::string message = "The preference group \"" + std::string(row.section) +
                                    "\" could not be made; its settings keep "
                                    "the built-in values.";
        LOGGER_Error(message.c_str(), kSource, __LINE__);
        if (Hooks().statusMessage)
            Hooks().statusMessage(message);
    }
}

// Member destruction frees the groups through groups_. Nothing is saved here, and the typed
// pointers must not be deleted as well.
kelPrefsMgr::~kelPrefsMgr() = default;

bool kelPrefsMgr::AddGroup(std::unique_ptr<kelPrefsGroup> group) {
    if (group == nullptr)
        return false;
    // Growing the vector moves the unique_ptrs, not the groups, so the typed pointers stay valid.
    groups_.push_back(std::move(group));
    return true;
}

int16_t kelPrefsMgr::Load(int16_t folderId, int16_t fileId) {
    std::string path;
    if (fileId == PREFS_FILE_FACTORY) {
        // The factory file is looked up by name in the given folder, and without a name the path
        // stays empty; other files go through FILE_GetFilePath.
        const char* name = FILE_GetIniFileName(fileId);
        path = name != nullptr ? FILE_GetFolderPathEx(folderId, name) : std::string();
    } else {
        path = FILE_GetFilePath(folderId, fileId);
    }
    IniFile ini(path, true);
    // These values change in memory only: for a file other than the user's, the loop below writes
    // the groups to the user's file but not the "Misc" keys.
    autoConstraints = Flag(ini.GetBool(kMisc, "AutoConstraints", false));
    selectMode = Flag(ini.GetBool(kMisc, "SelectMode", true));
    snapToLockedObjects = Flag(ini.GetBool(kMisc, "SnapToLockedObjects", false));
    modelStartScale = ini.GetDFLOAT(kMisc, "ModelStartScale", 1.0);
    userName = ini.GetText(kMisc, "UserName", "").substr(0, kNameLength);
    companyName = ini.GetText(kMisc, "CompanyName", "").substr(0, kNameLength);
    if (fileId != PREFS_FILE_USER) {
        // Every key of every group is read from the other file and written,
        // all of them, into the user's.
        for (const auto& group : groups_) {
            // The group points at the other file just for its Load. Its own ids must be back
            // before Save, or the values would go to the file they came from. forceSave is raised
            // for this one Save so that values equal to the last stored ones are written too, and
            // then gets its earlier value back.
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
        // By now the groups are all made, and under PREFS_Init gPrefsMgr is set, so a deferred
        // load can look at other groups, which a group's constructor cannot do through gPrefsMgr.
        for (const auto& group : groups_)
            group->LoadDeferred();
    }
    return 1;
}

int16_t kelPrefsMgr::ShowDialog() {
    return Hooks().runDialog ? Hooks().runDialog(*this) : 0;
}

int16_t PREFS_Init() {
    // The pointer is cleared right after the delete, so the groups built below find null and not
    // the deleted manager.
    delete gPrefsMgr;
    gPrefsMgr = nullptr;
    // A handle on each file while every group reads it: all handles on a file
    // share one parsed document, so each file is parsed once and a damaged
    // one is reported once, not once per group and key reader.
    const IniFile userFile(FILE_GetFilePath(2, PREFS_FILE_USER), false);
    const char* factoryName = FILE_GetIniFileName(PREFS_FILE_FACTORY);
    const IniFile factoryFile(factoryName != nullptr ? FILE_GetFolderPathEx(2, factoryName) : std::string(),
                              false);
    auto* manager = new kelPrefsMgr();
    // Set only once every group is built: a group's own load finds no manager.
    gPrefsMgr = manager;
    manager->Load(2, PREFS_FILE_USER);
    // The provider reads the manager each time, so a scope that swaps it
    // for a while and puts it back never holds a stale group.
    TXT_SetDisplayPrefsProvider(PREFS_DisplayPrefs);
    // Comes after gPrefsMgr is set because the answer is read from the General group; without that
    // group the defaults are set.
    if (KeepsToolOptions())
        Run(Hooks().loadToolOptions);
    else
        Run(Hooks().setToolOptionDefaults);
    return 1;
}

void PREFS_CloseAll() {
    if (gPrefsMgr == nullptr)
        return;
    for (const auto& group : gPrefsMgr->Groups())
        group->SaveOnClose();
}

void PREFS_Shutdown() {
    if (gPrefsMgr == nullptr)
        return;
    // Has to come before the delete, since the test reads the General group. The display provider
    // reads the manager, so it is taken away first as well.
    if (KeepsToolOptions())
        Run(Hooks().saveToolOptions);
    TXT_SetDisplayPrefsProvider(nullptr);
    delete gPrefsMgr;
    gPrefsMgr = nullptr;
}
