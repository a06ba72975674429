// The Pathes page (see prefs_pathespage.h).
#include "modeling/dialogs/preferences/prefs_pathespage.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/istring.h"
#include "modeling/preferences/prefs_pathes.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Builds a preferences page on a dialog and moves its settings between three places: the controls,
// the page's public working values and the settings group. Revert goes from group to controls,
// UpdateState from controls to working values, and Save from working values into the group. Notify
// routes control events to these steps, to the folder chooser or to the library copy. UpdateState
// has to run before the working values are used, because a typed folder or a ticked box reaches
// them in no other way. The folder chooser is shared by all pages through one static function
// object.
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kEtched = 0x2;
constexpr int16_t kFieldText = 512;

// The static is built on the first call, so a chooser may be installed before or after any page
// exists. Until then it is an empty std::function, which BrowseCustomFolder tests for, since
// calling an empty one throws std::bad_function_call.
PathesFolderChooser& Chooser() {
    static PathesFolderChooser chooser;
    return chooser;
}

void ShowMessage(const std::string& text, const std::string& title) {
    FILE_GetServices().messageBox(text, title, 1);
}

}  // namespace

void PATHESPAGE_SetFolderChooser(PathesFolderChooser chooser) {
    Chooser() = std::move(chooser);
}

// Follows the Linux link to the running executable and goes up two levels: /opt/app/bin/prog gives
// /opt/app/bin, then /opt/app, returned as "/opt/app/". The error_code overload keeps a failed
// lookup from throwing; the result is then an empty string.
std::string kelPathesPrefsPage::InstallationFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.has_parent_path())
        return std::string();
    return PATHES_WithSlash(program.parent_path().parent_path().string());
}

kelPathesPrefsPage::kelPathesPrefsPage(kelPathesPrefsGroup& group, kelDialog* dialog,
                                       kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), pathes_(group), dialog_(dialog) {
    // Without a dialog or a place in the list the page stays without controls and its control
    // pointers stay null. The other methods therefore test each pointer before use.
    if (dialog_ == nullptr || !Join(list))
        return;
    auto label = [this](uint32_t textId, const char* fallback, kelRect rect) {
        Place(new kelTextControl(dialog_, -1, 0, IString_Text(textId, fallback).c_str(), rect));
    };
    auto field = [this](int32_t id, kelRect rect) {
        auto* edit = new kelEditControl(dialog_, id, kTabStop, "", rect);
        Place(edit);
    };
    label(7331, "Installation folder:", UnitRect(4, 5, 230, 20));
    field(PATHESPAGE_INSTALL, UnitRect(4, 20, 230, 40));
    network_ = new kelRadioBtnControl(dialog_, PATHESPAGE_NETWORK_RADIO, kTabStop | 0x20000000,
                                      IString_Text(7332, "Network folder").c_str(), UnitRect(4, 45, 230, 60));
    // A control that could not be placed is forgotten here, so that later code sees null and not a
    // pointer it must not use. The same holds for the other kept controls below.
    if (!Place(network_))
        network_ = nullptr;
    // The network folder has no place on this system: its field stays empty
    // and lies outside the visible page.
    field(PATHESPAGE_NETWORK, UnitRect(604, 62, 830, 82));
    custom_ = new kelRadioBtnControl(dialog_, PATHESPAGE_CUSTOM_RADIO, kTabStop,
                                     IString_Text(7333, "Custom folder").c_str(), UnitRect(4, 67, 205, 82));
    if (!Place(custom_))
        custom_ = nullptr;
    field(PATHESPAGE_CUSTOM, UnitRect(4, 109, 230, 129));
    Place(new kelPushBtnControl(dialog_, PATHESPAGE_BROWSE, kTabStop, IString_Text(7350, "Browse...").c_str(),
                                UnitRect(130, 85, 230, 102)));
    label(7334, "All users folder:", UnitRect(4, 134, 230, 149));
    field(PATHESPAGE_ALLUSERS, UnitRect(4, 149, 230, 169));
    label(7335, "User folder:", UnitRect(4, 174, 230, 189));
    field(PATHESPAGE_USER, UnitRect(4, 189, 230, 209));
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(4, 210, 230, 300)));
    label(7336, "Copy", UnitRect(10, 225, 40, 245));
    source_ = new kelDropDownControl(dialog_, PATHESPAGE_SOURCE, kTabStop, UnitRect(44, 225, 129, 325));
    if (!Place(source_))
        source_ = nullptr;
    label(7337, "render libraries", UnitRect(133, 225, 243, 245));
    label(7338, "to", UnitRect(10, 250, 40, 270));
    destination_ =
        new kelDropDownControl(dialog_, PATHESPAGE_DESTINATION, kTabStop, UnitRect(44, 250, 129, 350));
    if (!Place(destination_))
        destination_ = nullptr;
    Place(new kelPushBtnControl(dialog_, PATHESPAGE_COPY, kTabStop, IString_Text(7339, "Copy").c_str(),
                                UnitRect(133, 250, 223, 270)));
    replace_ = new kelCheckBtnControl(dialog_, PATHESPAGE_REPLACE, kTabStop,
                                      IString_Text(7349, "Replace existing files").c_str(),
                                      UnitRect(10, 273, 180, 293));
    if (!Place(replace_))
        replace_ = nullptr;
    // The order of the entries is a contract with CopyLibraries, which goes by index and not by
    // text: source 0 is the user folder and 1 the all users folder, destination 0 is the all users
    // folder and 1 the network entry. Inserting or reordering entries means changing the branches
    // there and giving thought to indexes already stored in the group.
    if (source_ != nullptr) {
        source_->AddString("User");
        source_->AddString("All Users");
    }
    if (destination_ != nullptr) {
        destination_->AddString("All Users");
        destination_->AddString("Network");
    }
    // These fixed locations are filled in before Revert, whose closing UpdateState reads the
    // fields back into the folder strings. Set later, they would leave those strings empty until
    // the next update.
    dialog_->SetItemText(PATHESPAGE_NETWORK, "");
    dialog_->SetItemText(PATHESPAGE_ALLUSERS, _QueryAllUsersRoot().c_str());
    dialog_->SetItemText(PATHESPAGE_USER, _QueryUserRoot().c_str());
    dialog_->SetItemText(PATHESPAGE_INSTALL, InstallationFolder().c_str());
    Revert();
}

void kelPathesPrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    // A group of another type fails the cast and simply gets no page. The new page is not kept
    // here; it makes itself known to the list through Join in its constructor.
    if (auto* pathes = dynamic_cast<kelPathesPrefsGroup*>(&group))
        new kelPathesPrefsPage(*pathes, dialog, list);
}

std::string kelPathesPrefsPage::FieldText(int32_t id) const {
    char buffer[kFieldText] = {};
    // A missing dialog and a length of 0 both come back as an empty string, so callers cannot tell
    // an empty field from one that could not be read.
    if (dialog_ == nullptr || dialog_->GetItemText(id, buffer, kFieldText) == 0)
        return std::string();
    return buffer;
}

// Brings the page in line with its controls and is repeated after each change handled here. It can
// be called at any time, as it starts from the controls and not from the earlier flags.
void kelPathesPrefsPage::UpdateState() {
    if (dialog_ == nullptr)
        return;
    // Everything is disabled first and the custom field and browse button are enabled again below,
    // so a switch away from the custom choice needs no branch of its own.
    for (int32_t id :
         {PATHESPAGE_INSTALL, PATHESPAGE_NETWORK, PATHESPAGE_CUSTOM, PATHESPAGE_ALLUSERS, PATHESPAGE_USER})
        dialog_->DisableItem(id);
    dialog_->DisableItem(PATHESPAGE_BROWSE);
    // The && binds tighter than the ?:, so a control that was never placed counts as unchecked and
    // gives 0.
    CustomIsChecked = custom_ != nullptr && custom_->IsChecked() ? 1 : 0;
    NetworkIsChecked = network_ != nullptr && network_->IsChecked() ? 1 : 0;
    ReplaceIsChecked = replace_ != nullptr && replace_->IsChecked() ? 1 : 0;
    if (CustomIsChecked != 0) {
        dialog_->EnableItem(PATHESPAGE_CUSTOM, true);
        dialog_->EnableItem(PATHESPAGE_BROWSE, true);
    }
    installFolder = FieldText(PATHESPAGE_INSTALL);
    networkFolder = FieldText(PATHESPAGE_NETWORK);
    customFolder = FieldText(PATHESPAGE_CUSTOM);
    const std::string withSlash = PATHES_WithSlash(customFolder);
    // Writes the slash back so that the user sees the folder that will be stored: "/data/lib"
    // becomes "/data/lib/". If the extra character would pass the limit, the text stays as typed.
    // Reading the field again keeps customFolder equal to what the control really holds.
    if (withSlash != customFolder && withSlash.size() <= PREFS_PATHES_CUSTOM_LIMIT) {
        dialog_->SetItemText(PATHESPAGE_CUSTOM, withSlash.c_str());
        customFolder = FieldText(PATHESPAGE_CUSTOM);
    }
    allUsersFolder = FieldText(PATHESPAGE_ALLUSERS);
    userFolder = FieldText(PATHESPAGE_USER);
    int32_t index = 0;
    // When a list has no selection to report, the index from before is kept and not reset to 0.
    if (source_ != nullptr && source_->GetCurSel(&index, nullptr, 0))
        CurItemIndexFirstCB = index;
    if (destination_ != nullptr && destination_->GetCurSel(&index, nullptr, 0))
        CurItemIndexSecondCB = index;
}

// Sets both buttons from the one id, so checking one clears the other. The flags are not touched
// here; UpdateState derives them from the buttons and so has to come last.
void kelPathesPrefsPage::SetChoice(int32_t radioId) {
    if (network_ != nullptr)
        network_->SetCheck(radioId == PATHESPAGE_NETWORK_RADIO);
    if (custom_ != nullptr)
        custom_->SetCheck(radioId == PATHESPAGE_CUSTOM_RADIO);
    UpdateState();
}

void kelPathesPrefsPage::Notify(int32_t controlId, kelEvent* event) {
    // Dialog-wide events are left alone. For the rest, result is set to 1 only in the branches
    // that act on the event.
    if (event == nullptr || event->group == KEL_GROUP_DIALOG)
        return;
    if ((controlId == PATHESPAGE_NETWORK_RADIO || controlId == PATHESPAGE_CUSTOM_RADIO) &&
        event->code == KEL_RADIO_CLICKED) {
        SetChoice(controlId);
        event->result = 1;
    } else if ((controlId == PATHESPAGE_SOURCE || controlId == PATHESPAGE_DESTINATION) &&
               event->code == KEL_LIST_SELCHANGE) {
        UpdateState();
        event->result = 1;
    } else if (controlId == PATHESPAGE_COPY && event->code == KEL_BTN_PRESSED) {
        CopyLibraries();
        event->result = 1;
    } else if (controlId == PATHESPAGE_BROWSE && event->code == KEL_BTN_PRESSED) {
        BrowseCustomFolder();
        event->result = 1;
    }
}

void kelPathesPrefsPage::BrowseCustomFolder() {
    if (dialog_ == nullptr || !Chooser())
        return;
    const std::string folder = Chooser()(dialog_);
    // An empty answer means the chooser was cancelled, and the field keeps its text. A chosen
    // folder goes only into the field and the working values; the group gets it on Save.
    if (folder.empty())
        return;
    dialog_->SetItemText(PATHESPAGE_CUSTOM, folder.c_str());
    UpdateState();
}

bool kelPathesPrefsPage::CopyLibraries() {
    // The button is disabled for the whole run and must be enabled again on each way out, after a
    // failed check as well as after the copy.
    if (dialog_ != nullptr)
        dialog_->DisableItem(PATHESPAGE_COPY);
    UpdateState();
    PathesCopyRequest request;
    request.replace = ReplaceIsChecked != 0;
    // An index other than 0 or 1 matches no branch and leaves the text and location of the request
    // at their defaults.
    if (CurItemIndexFirstCB == 0) {
        request.sourceText = userFolder;
        request.sourceLocation = FOLDER_SOURCE_USER;
    } else if (CurItemIndexFirstCB == 1) {
        request.sourceText = allUsersFolder;
        request.sourceLocation = FOLDER_SOURCE_ALLUSERS;
    }
    if (CurItemIndexSecondCB == 0) {
        request.destinationText = allUsersFolder;
        request.destinationLocation = FOLDER_SOURCE_ALLUSERS;
    } else if (CurItemIndexSecondCB == 1) {
        // The second entry stands for whichever folder the radio buttons choose, and its location
        // is the custom one in both cases. With the custom choice checked and "/data/lib/" in the
        // field, source 0 and destination 1 copy from the user folder to "/data/lib/".
        request.destinationText =
            NetworkIsChecked != 0 ? networkFolder : (CustomIsChecked != 0 ? customFolder : std::string());
        request.destinationLocation = FOLDER_SOURCE_CUSTOM;
    }
    // The checks come first, on the page's texts; the copy itself reads the
    // custom location from the stored settings, which the page saves first.
    const PathesCopyResult check = PATHES_CheckCopy(request);
    if (check.textId != 0) {
        ShowMessage(check.message, "Error");
        if (dialog_ != nullptr)
            dialog_->EnableItem(PATHESPAGE_COPY, true);
        // A failed check puts the stored settings back on the page, which drops choices not yet
        // saved, and returns before anything is saved or copied.
        Revert();
        return false;
    }
    Save();
    const PathesCopyResult result = PATHES_CopyLibraries(request);
    // A result that was checked but not completed shows no message here; the caller learns of it
    // only through the false return.
    if (result.completed)
        ShowMessage(result.message, IString_Text(result.titleId, "Copy"));
    else if (!result.checked)
        ShowMessage(result.message, "Error");
    if (dialog_ != nullptr)
        dialog_->EnableItem(PATHESPAGE_COPY, true);
    return result.completed;
}

void kelPathesPrefsPage::Save() {
    UpdateState();
    // A typed folder must name an existing folder; else the stored one stays.
    std::error_code error;
    // An empty field is accepted and clears the stored folder. With the error_code overload a
    // folder that cannot be examined counts as not being one and does not throw. A refused folder
    // holds back only this one setting; the flags and indexes below are still stored.
    if (customFolder.empty() || std::filesystem::is_directory(customFolder, error)) {
        pathes_.Custom = customFolder;
    } else {
        ShowMessage(
            "\"" + customFolder + "\" " +
                IString_Text(PATHES_TEXT_BAD_CUSTOM, "is not a folder: the custom folder stays as it was."),
            "Error");
    }
    pathes_.NetworkIsChecked = NetworkIsChecked;
    pathes_.CustomIsChecked = CustomIsChecked;
    pathes_.ReplaceIsChecked = ReplaceIsChecked;
    pathes_.CurItemIndexFirstCB = CurItemIndexFirstCB;
    pathes_.CurItemIndexSecondCB = CurItemIndexSecondCB;
    // The base save comes last so that it finds the group already filled.
    kelPrefsCtlPage::Save();
}

void kelPathesPrefsPage::Revert() {
    customFolder = pathes_.Custom;
    NetworkIsChecked = pathes_.NetworkIsChecked;
    CustomIsChecked = pathes_.CustomIsChecked;
    ReplaceIsChecked = pathes_.ReplaceIsChecked;
    CurItemIndexFirstCB = pathes_.CurItemIndexFirstCB;
    CurItemIndexSecondCB = pathes_.CurItemIndexSecondCB;
    // The controls must be set before UpdateState at the end, which overwrites the working values
    // with what the controls show. Without these calls it would bring the old state straight back.
    if (network_ != nullptr)
        network_->SetCheck(NetworkIsChecked != 0);
    if (custom_ != nullptr)
        custom_->SetCheck(CustomIsChecked != 0);
    if (replace_ != nullptr)
        replace_->SetCheck(ReplaceIsChecked != 0 ? 1 : 0);
    if (dialog_ != nullptr)
        dialog_->SetItemText(PATHESPAGE_CUSTOM, pathes_.Custom.c_str());
    if (source_ != nullptr)
        source_->SetCurSel(CurItemIndexFirstCB);
    if (destination_ != nullptr)
        destination_->SetCurSel(CurItemIndexSecondCB);
    UpdateState();
}
