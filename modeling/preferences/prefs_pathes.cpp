// The Pathes preferences and the library copy (see prefs_pathes.h).
#include "modeling/preferences/prefs_pathes.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/folder.h"
#include "modeling/base/istring.h"
#include "modeling/preferences/prefs_manager.h"

namespace {

// The library folders in copy order, each with its sub-folder; every
// preview folder is named with its separator so that its files are listed.
struct LibraryStep {
    short folderId;
    const char* subFolder;
};
// The plain folder of an id comes before its "tsi/" folder; 12, 29 and 34 have no preview step.
// The order shows when a copy fails: PATHES_CopyLibraries stops there, so the steps above are
// already done and those below are untouched.
constexpr LibraryStep kLibrarySteps[] = {
    {12, ""}, {11, ""},     {11, "tsi/"}, {29, ""},     {34, ""}, {13, ""},     {13, "tsi/"},
    {14, ""}, {14, "tsi/"}, {15, ""},     {15, "tsi/"}, {16, ""}, {16, "tsi/"},
};

// With the error_code overload a path that is missing or cannot be examined gives false and does
// not throw.
bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// Copies one library folder between two locations; false after a failed
// copy (already reported).
bool CopyLibraryFolder(const LibraryStep& step, short source, short destination, bool replace, int& count) {
    const kelFolder from(step.folderId, step.subFolder, "", 0, source);
    // An empty source folder counts as done, and returning here keeps it from creating an empty
    // folder at the destination.
    if (from.GetCount() == 0)
        return true;
    const kelFolder to(step.folderId, step.subFolder, "", 0, destination);
    std::string target;
    to.GetPath(target);
    // A missing library folder at the destination is made; one that cannot
    // be made fails at the first file's copy, with its message.
    if (!target.empty() && !IsFolder(target))
        FILE_CreateFolder(target);
    // count goes by reference through all the steps, so it is one total for the whole copy; 0 from
    // the call means success.
    return FILE_CopyFolderFiles(from, to, replace, count) == 0;
}

}  // namespace

kelPathesPrefsGroup::kelPathesPrefsGroup()
    : kelPrefsGroup(1, PREFS_PATHES_GROUP_ID, IString_Text(PREFS_PATHES_TITLE_TEXT, "Pathes").c_str(),
                    PREFS_VENDOR) {
    kelPathesPrefsGroup::Load();
}

void kelPathesPrefsGroup::Load() {
    PrefsKeyReader keys(*this, PREFS_PATHES_SECTION);
    Custom = keys.UserString("Custom", "").substr(0, PREFS_PATHES_CUSTOM_LIMIT);
    // One location choice at a time: the network folder unless the files
    // choose the custom one.
    NetworkIsChecked = keys.Bool("NetworkIsChecked", true) ? 1 : 0;
    CustomIsChecked = keys.Bool("CustomIsChecked", false) ? 1 : 0;
    // Files with both switches on give network 0 and custom 1. With both off, both stay 0, since
    // nothing here turns the network on.
    if (CustomIsChecked != 0)
        NetworkIsChecked = 0;
    ReplaceIsChecked = keys.Bool("ReplaceIsChecked", true) ? 1 : 0;
    // Save casts the index to unsigned, so -1 goes out as 4294967295, and this cast turns that
    // number back into -1.
    CurItemIndexFirstCB = static_cast<int32_t>(keys.UInt32("CurItemIndexFirstCB", 0));
    CurItemIndexSecondCB = static_cast<int32_t>(keys.UInt32("CurItemIndexSecondCB", 0));
}

void kelPathesPrefsGroup::Save() {
    const uint8_t force = forceSave;
    // The group keeps no copies of the last stored values, so the writer gets scratch variables,
    // one of them shared by the three switches. Forcing the save has the keys written whatever
    // those variables hold.
    forceSave = 1;
    {
        PrefsKeyWriter keys(*this, PREFS_PATHES_SECTION);
        std::string storedText;
        int16_t stored = 0;
        uint32_t storedIndex = 0;
        keys.String("Custom", Custom, &storedText);
        keys.Bool("NetworkIsChecked", NetworkIsChecked, &stored);
        keys.Bool("CustomIsChecked", CustomIsChecked, &stored);
        keys.Bool("ReplaceIsChecked", ReplaceIsChecked, &stored);
        keys.UInt32("CurItemIndexFirstCB", static_cast<uint32_t>(CurItemIndexFirstCB), &storedIndex);
        keys.UInt32("CurItemIndexSecondCB", static_cast<uint32_t>(CurItemIndexSecondCB), &storedIndex);
    }
    // The earlier value comes back, not 0, because kelPrefsMgr::Load raises forceSave itself
    // around this call.
    forceSave = force;
}

std::string kelPathesPrefsGroup::CustomFolder() const {
    return CustomIsChecked != 0 ? Custom : std::string();
}

std::string PATHES_CustomFolder() {
    if (gPrefsMgr == nullptr || gPrefsMgr->pathes == nullptr)
        return std::string();
    return gPrefsMgr->pathes->CustomFolder();
}

std::string PATHES_WithSlash(const std::string& folder) {
    // Makes "/data" into "/data/"; a second pass changes nothing.
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + '/';
}

PathesCopyResult PATHES_CheckCopy(const PathesCopyRequest& request) {
    PathesCopyResult result;
    auto fail = [&result](uint32_t textId, const char* fallback) {
        result.textId = textId;
        result.message = IString_Text(textId, fallback);
        return result;
    };
    // Two empty texts are equal, so they are reported as the same folder and not as a missing
    // source. The texts are compared as they stand: "/a" and "/a/" differ unless both have been
    // through PATHES_WithSlash.
    if (request.sourceText == request.destinationText)
        return fail(PATHES_TEXT_SAME, "The source and the destination are the same folder.");
    if (request.sourceText.empty())
        return fail(PATHES_TEXT_NO_SOURCE, "There is no source folder to copy from.");
    if (!IsFolder(request.destinationText))
        return fail(PATHES_TEXT_NO_DESTINATION, "The destination folder does not exist.");
    return result;
}

PathesCopyResult PATHES_CopyLibraries(const PathesCopyRequest& request) {
    PathesCopyResult result = PATHES_CheckCopy(request);
    if (result.textId != 0)
        return result;
    result.checked = true;
    // A failed step returns with completed false and textId 0, while checked stays true; files
    // copied by earlier steps are not taken back.
    for (const LibraryStep& step : kLibrarySteps)
        if (!CopyLibraryFolder(step, request.sourceLocation, request.destinationLocation, request.replace,
                               result.count))
            return result;
    result.completed = true;
    if (result.count == 0) {
        result.textId = PATHES_TEXT_NO_FILES;
        result.titleId = PATHES_TEXT_NOTHING_TITLE;
        result.message = IString_Text(PATHES_TEXT_NO_FILES, "No files were copied.");
    } else {
        // With the fallback texts, one file gives "1 file was copied." and three give "3 files
        // were copied."
        result.textId = result.count == 1 ? PATHES_TEXT_ONE_FILE : PATHES_TEXT_FILES;
        result.titleId = PATHES_TEXT_DONE_TITLE;
        result.message = std::to_string(result.count) + " " +
                         (result.count == 1 ? IString_Text(PATHES_TEXT_ONE_FILE, "file was copied.")
                                            : IString_Text(PATHES_TEXT_FILES, "files were copied."));
    }
    return result;
}
