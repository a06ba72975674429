// kelPathesPrefsPage: the Pathes page of the preferences dialog: the
// program's data locations (installation, network, custom, all users, user),
// the choice between the network and the custom folder, and the copy of the
// render libraries from one location to another. The custom field and its
// browse button are enabled only while the custom choice is checked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "modeling/dialogs/preferences/prefs_page.h"

class kelCheckBtnControl;
class kelDropDownControl;
class kelPathesPrefsGroup;
class kelRadioBtnControl;

// Control ids of the page.
inline constexpr int32_t PATHESPAGE_INSTALL = 1501;
inline constexpr int32_t PATHESPAGE_NETWORK_RADIO = 1502;
inline constexpr int32_t PATHESPAGE_NETWORK = 1503;
inline constexpr int32_t PATHESPAGE_CUSTOM_RADIO = 1504;
inline constexpr int32_t PATHESPAGE_CUSTOM = 1505;
inline constexpr int32_t PATHESPAGE_ALLUSERS = 1507;
inline constexpr int32_t PATHESPAGE_USER = 1509;
inline constexpr int32_t PATHESPAGE_SOURCE = 1513;
inline constexpr int32_t PATHESPAGE_DESTINATION = 1514;
inline constexpr int32_t PATHESPAGE_REPLACE = 1515;
inline constexpr int32_t PATHESPAGE_COPY = 1516;
inline constexpr int32_t PATHESPAGE_BROWSE = 1517;

// The folder chooser the browse button opens over the dialog: the chosen
// folder, "" when cancelled. The program installs the toolkit's.
using PathesFolderChooser = std::function<std::string(kelDialog* dialog)>;
void PATHESPAGE_SetFolderChooser(PathesFolderChooser chooser);

class kelPathesPrefsPage : public kelPrefsCtlPage {
  public:
    kelPathesPrefsPage(kelPathesPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    void Notify(int32_t controlId, kelEvent* event) override;
    void Save() override;
    void Revert() override;

    // Enables the custom field and the browse button while the custom choice
    // is checked and reads the controls into the page (the custom folder
    // with a trailing '/').
    void UpdateState();
    void BrowseCustomFolder();
    // Checks the two locations and copies the libraries; false when a check
    // failed or a copy stopped.
    bool CopyLibraries();

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);
    // The installation folder: the parent of the program's folder, with '/'.
    static std::string InstallationFolder();

    // The folder texts as last read, and the working values.
    std::string installFolder, networkFolder, customFolder, allUsersFolder, userFolder;
    int16_t NetworkIsChecked = 1;
    int16_t CustomIsChecked = 0;
    int16_t ReplaceIsChecked = 0;
    int32_t CurItemIndexFirstCB = 0;
    int32_t CurItemIndexSecondCB = 0;

  private:
    std::string FieldText(int32_t id) const;
    void SetChoice(int32_t radioId);

    kelPathesPrefsGroup& pathes_;
    kelDialog* dialog_;
    kelRadioBtnControl* network_ = nullptr;
    kelRadioBtnControl* custom_ = nullptr;
    kelCheckBtnControl* replace_ = nullptr;
    kelDropDownControl* source_ = nullptr;
    kelDropDownControl* destination_ = nullptr;
};
