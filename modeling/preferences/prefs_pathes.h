// kelPathesPrefsGroup: the Pathes preferences (section "Pathes"): whether the
// program's data files may also come from a custom data folder the user
// chose, and the choices of the page that copies the render libraries from
// one data location to another. The folder service reads the custom folder
// through PATHES_CustomFolder, which the program installs at start-up.
//
// PATHES_CopyLibraries copies the render library folders (textures,
// materials, backgrounds, foregrounds, decals, posts and their "tsi/"
// preview folders) from one location to another; the page shows its result.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "modeling/preferences/prefs_group.h"

inline constexpr uint16_t PREFS_PATHES_GROUP_ID = 24;
inline constexpr uint32_t PREFS_PATHES_TITLE_TEXT = 7330;
inline constexpr const char* PREFS_PATHES_SECTION = "Pathes";
// The longest custom folder the group keeps.
inline constexpr std::size_t PREFS_PATHES_CUSTOM_LIMIT = 511;

// Texts of the library copy's results.
inline constexpr uint32_t PATHES_TEXT_NO_SOURCE = 7340;
inline constexpr uint32_t PATHES_TEXT_NO_DESTINATION = 7341;
inline constexpr uint32_t PATHES_TEXT_ONE_FILE = 7342;
inline constexpr uint32_t PATHES_TEXT_FILES = 7343;
inline constexpr uint32_t PATHES_TEXT_NO_FILES = 7344;
inline constexpr uint32_t PATHES_TEXT_SAME = 7345;
inline constexpr uint32_t PATHES_TEXT_DONE_TITLE = 7346;
inline constexpr uint32_t PATHES_TEXT_NOTHING_TITLE = 7347;
inline constexpr uint32_t PATHES_TEXT_BAD_CUSTOM = 7348;

class kelPathesPrefsGroup : public kelPrefsGroup {
  public:
    kelPathesPrefsGroup();

    void Load() override;
    // Writes every key at every save.
    void Save() override;

    // The custom folder the folder service searches: Custom while
    // CustomIsChecked is set, else "".
    std::string CustomFolder() const;

    std::string Custom;
    int16_t NetworkIsChecked = 1;
    int16_t CustomIsChecked = 0;
    int16_t ReplaceIsChecked = 1;
    int32_t CurItemIndexFirstCB = 0;
    int32_t CurItemIndexSecondCB = 0;
};

// The custom folder of the manager's Pathes group; "" without the manager or
// the group (also while the groups are being made).
std::string PATHES_CustomFolder();

// A folder as the page stores it: empty stays empty, else with a trailing '/'.
std::string PATHES_WithSlash(const std::string& folder);

// One library copy: the folders shown for the two locations (their texts are
// compared and checked) and the locations' source bits of the folder lists.
struct PathesCopyRequest {
    std::string sourceText;
    short sourceLocation = 0;
    std::string destinationText;
    short destinationLocation = 0;
    bool replace = false;
};
// What came of it: the message to show (text and title ids; none after a
// failed file copy, which showed its own message), the files copied.
struct PathesCopyResult {
    bool checked = false;  // the three checks passed and copying began
    bool completed = false;
    int count = 0;
    uint32_t textId = 0;
    uint32_t titleId = 0;
    std::string message;  // the full text, count included
};
// The three checks: same folders, no source, no destination folder; a
// result with no text id when they pass.
PathesCopyResult PATHES_CheckCopy(const PathesCopyRequest& request);
// Checks the request (same folders, no source, no destination folder), then
// copies the library folders in their fixed order; a failed copy stops it.
PathesCopyResult PATHES_CopyLibraries(const PathesCopyRequest& request);
