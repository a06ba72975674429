// The Decal dialog and the New decal command (see DecalDlg.h).
#include "modeling/dialogs/modeling/decal/DecalDlg.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "modeling/base/folder.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/photorender/render_item.h"
#include "modeling/photorender/render_library.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/ports/message_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/filesdropdown.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/filesys/tempbeside.h"

namespace {

// Collects the choices for a new decal in a dialog, then turns them into a decal file and a
// library item. HandleEvent copies control changes into the dialog's public members, refreshes the
// rows that depend on the mask and logo kinds, and has UpdateOk decide whether OK is enabled. OnOk
// makes the last checks before the dialog ends. DecalDlg_NewDecal ties the steps together: after a
// confirmed modal run it passes the dialog to DecalDlg_MakeDecal, which reads the choices from
// those members, writes a temporary file, moves it into place and exchanges the library item.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 5815, kNameText = 5816, kCategoryText = 5817, kMaskText = 2392;
constexpr uint32_t kStencilText = 2393, kFactorText = 2395, kPictureText = 5820, kLogoText = 2396;
constexpr uint32_t kBlackText = 5819, kFileText = 2397;
constexpr uint32_t kCaption = 5821, kSystemDecal = 5822, kReplace = 5823;
constexpr uint32_t kPictureFailed = 5851, kPictureCaption = 5852;
constexpr uint32_t kOk = 128, kCancel = 129;
constexpr uint32_t kDefaultButton = 1;
constexpr uint32_t kTabStop = 0x10000000u;
constexpr int16_t kInformation = 1, kYesNo = 4, kYes = 93;
constexpr const char* kPictureKinds = "bmp;gif;ico;png;tga;tif;psd;";
constexpr std::size_t kFileLength = 255;

// The decal file of a category and name, letter case as typed.
std::string DecalFileName(const std::string& category, const std::string& name) {
    // Nothing separates the two parts, so different pairs can share a file: "Wood" with "Oak" and
    // "WoodO" with "ak" both give "WoodOak.tsd". The file check in OnOk covers such a pair, which
    // a library search by category and name does not find.
    return category + name + ".tsd";
}

bool SameName(const std::string& a, const std::string& b) {
    // Equal sizes are required first; the length passed is one more than the size, so the
    // comparison takes in the terminating null.
    return a.size() == b.size() && STR_EqualNoCase(a.c_str(), b.c_str(), static_cast<int>(a.size()) + 1);
}

// Whether any source of the decals folder holds the file in any letter case.
bool DecalFileExists(const std::string& file) {
    kelFolder folder(DECALDLG_DECAL_FOLDER, "", "", 1, 31);
    std::string found;
    // A find counts only when the last part of the found path is the wanted name, letter case
    // aside.
    return folder.Find(file, found) && SameName(std::filesystem::path(found).filename().string(), file);
}

// Where the file is written: the user's decals folder, over the file there
// that differs only in letter case; "" when the folder gives no path.
std::string DecalFilePath(const std::string& file) {
    kelFolder folder(DECALDLG_DECAL_FOLDER, "", "", 1, 31);
    std::string path;
    folder.GetEntryPath(file, path);
    if (path.empty())
        return {};
    std::error_code error;
    // With the error argument a folder that does not exist yet gives an empty walk instead of an
    // exception, and the plain path is returned; DecalDlg_MakeDecal creates the folder later.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path(), error))
        if (SameName(entry.path().filename().string(), file))
            return entry.path().string();
    return path;
}

// Shared by OnOk and DecalDlg_MakeDecal, so that both apply the same length limits and rules.
bool NamesOk(const kelDecalDlgC& dialog) {
    return renu_LibraryNameOk(dialog.name, DECALDLG_NAME_LENGTH) &&
           renu_LibraryNameOk(dialog.category, DECALDLG_CATEGORY_LENGTH);
}

}  // namespace

kelDecalDlgC::kelDecalDlgC(int32_t helpValue, uint32_t flags, kelRenderSpecDB* library)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(250, 210), flags, helpValue, "DecalDlg"),
      library_(library) {
    // Pairs with SavePosition in the destructor, which runs after Cancel as well as after OK.
    LoadPosition(DLG_PLACE_ON_FRAME);
    const auto text = [](uint32_t id) { return IString_Text(id); };
    // Places a label three units below the top of its row: top 6 gives a box from 9 to 24, beside
    // a field that runs from 6 to 27.
    const auto label = [&](int32_t id, uint32_t textId, int16_t top) {
        AddControl(new kelTextControl(
            this, id, 0, text(textId).c_str(),
            dlg_UnitRect(6, static_cast<int16_t>(top + 3), 80, static_cast<int16_t>(top + 18))));
    };
    label(101, kNameText, 6);
    nameField_ = new kelEditControl(this, DECALDLG_NAME, kTabStop, "", dlg_UnitRect(84, 6, 244, 27));
    AddControl(nameField_);
    label(103, kCategoryText, 31);
    categoryField_ = new kelEditControl(this, DECALDLG_CATEGORY, kTabStop, "", dlg_UnitRect(84, 31, 150, 52));
    AddControl(categoryField_);
    categories_ =
        new kelDropDownControl(this, DECALDLG_CATEGORIES, kTabStop, dlg_UnitRect(154, 31, 244, 150));
    AddControl(categories_);
    label(106, kMaskText, 56);
    maskKinds_ = new kelDropDownControl(this, DECALDLG_MASK_KIND, kTabStop, dlg_UnitRect(84, 56, 244, 150));
    AddControl(maskKinds_);
    // The stencil row and the opaqueness row share one place.
    label(DECALDLG_STENCIL_LABEL, kStencilText, 81);
    stencils_ = new kelFilesDropDownControl(this, DECALDLG_STENCIL, kTabStop, dlg_UnitRect(84, 81, 244, 200),
                                            nullptr, 0, 0, DECALDLG_TEXTURE_FOLDER, "");
    AddControl(stencils_);
    label(DECALDLG_OPAQUENESS_LABEL, kFactorText, 81);
    slider_ = new kelSliderControl(this, DECALDLG_OPAQUENESS, kTabStop, dlg_UnitRect(84, 81, 244, 99));
    AddControl(slider_);
    label(113, kLogoText, 106);
    logoKinds_ = new kelDropDownControl(this, DECALDLG_LOGO_KIND, kTabStop, dlg_UnitRect(84, 106, 244, 200));
    AddControl(logoKinds_);
    label(DECALDLG_FILE_LABEL, kFileText, 131);
    logos_ = new kelFilesDropDownControl(this, DECALDLG_LOGO, kTabStop, dlg_UnitRect(84, 131, 244, 250),
                                         nullptr, 0, 0, DECALDLG_TEXTURE_FOLDER, "");
    AddControl(logos_);
    // Lies exactly over the logo list. ShowMaskRows and ShowLogoRows decide which of the two is
    // visible.
    pictures_ = new kelFilesDropDownControl(this, DECALDLG_PICTURE, kTabStop, dlg_UnitRect(84, 131, 244, 250),
                                            nullptr, 0, 0, DECALDLG_TEXTURE_FOLDER, kPictureKinds);
    AddControl(pictures_);
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, kDefaultButton, text(kOk).c_str(),
                                     dlg_UnitRect(40, 180, 120, 204)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, text(kCancel).c_str(),
                                     dlg_UnitRect(130, 180, 210, 204)));

    if (library_ != nullptr) {
        // A cursor of our own leaves the library's walk where it was.
        char buffer[kelRenderSpec::kCategoryLength + 1];
        int32_t cursor = -1;
        for (const char* c = library_->GetFirstCategory(buffer, sizeof buffer, &cursor); c != nullptr;
             c = library_->GetNextCategory(buffer, sizeof buffer, &cursor))
            categories_->AddString(c);
    }
    // The order of the items is part of the logic: HandleEvent stores the selected index directly
    // as maskKind, so it must follow the DECALDLG_MASK_ values 0, 1 and 2. The logo items below
    // follow DECALDLG_LOGO_ in the same way.
    for (uint32_t id : {kStencilText, kFactorText, kPictureText})
        maskKinds_->AddString(text(id).c_str());
    maskKinds_->SetCurSel(0);
    for (uint32_t id : {kBlackText, kPictureText})
        logoKinds_->AddString(text(id).c_str());
    logoKinds_->SetCurSel(0);
    slider_->SetValueRange(0.0, 1.0, 100);
    slider_->SetLineSizeValue(0.01);
    slider_->SetPageSizeValue(0.05);
    // Matches the initial value of the opaqueness member, which is otherwise set only when the
    // slider reports a change.
    slider_->SetValue(1.0);
}

kelDecalDlgC::~kelDecalDlgC() {
    SavePosition();
}

// Without a selection, or without such a list, the member is emptied rather than left with its
// former file, so UpdateOk sees a choice that is still missing.
void kelDecalDlgC::TakeFile(int32_t id, std::string* member) {
    auto* list = dynamic_cast<kelFilesDropDownControl*>(FindControl(id));
    char buffer[kFileLength + 1] = "";
    if (list == nullptr || !list->GetSelFileName(buffer, sizeof buffer))
        member->clear();
    else
        *member = buffer;
}

// Of the two row methods, this is the one that hides the picture list when the mask kind moves
// away from a picture; ShowLogoRows touches that list only while the picture kind is chosen.
void kelDecalDlgC::ShowMaskRows() {
    ShowItem(DECALDLG_STENCIL_LABEL, maskKind == DECALDLG_MASK_STENCIL);
    ShowItem(DECALDLG_STENCIL, maskKind == DECALDLG_MASK_STENCIL);
    ShowItem(DECALDLG_OPAQUENESS_LABEL, maskKind == DECALDLG_MASK_FACTOR);
    ShowItem(DECALDLG_OPAQUENESS, maskKind == DECALDLG_MASK_FACTOR);
    ShowItem(DECALDLG_PICTURE, maskKind == DECALDLG_MASK_PICTURE);
}

// Shows the file row the logo kind needs. It may also change logoKind: a plain opaqueness forces a
// logo picture, so code that depends on logoKind has to run after it.
void kelDecalDlgC::ShowLogoRows() {
    ShowItem(DECALDLG_FILE_LABEL, logoKind != DECALDLG_LOGO_BLACK);
    if (maskKind == DECALDLG_MASK_PICTURE) {
        ShowItem(DECALDLG_PICTURE, logoKind == DECALDLG_LOGO_IMAGE);
        ShowItem(DECALDLG_LOGO, logoKind != DECALDLG_LOGO_IMAGE);
        return;
    }
    ShowItem(DECALDLG_LOGO, logoKind == DECALDLG_LOGO_IMAGE);
    if (maskKind == DECALDLG_MASK_FACTOR) {
        // A plain opaqueness has no picture of its own: the logo picture is compulsory.
        logoKinds_->SelectString(IString_Text(kPictureText).c_str());
        DisableItem(DECALDLG_LOGO_KIND);
        logoKind = DECALDLG_LOGO_IMAGE;
        // The rows were shown above from the logoKind of before. If that was black, both are
        // hidden at this point and must be shown again.
        ShowItem(DECALDLG_FILE_LABEL, true);
        ShowItem(DECALDLG_LOGO, true);
    }
}

// A stencil with a black logo needs no second file; every other combination does. With the
// opaqueness or picture kind, name, category and secondFile must all be filled. HandleEvent calls
// this after each event it handles, so the button follows the members.
void kelDecalDlgC::UpdateOk() {
    bool complete = !name.empty() && !category.empty();
    if (maskKind == DECALDLG_MASK_STENCIL)
        complete =
            complete && !stencilFile.empty() &&
            (logoKind == DECALDLG_LOGO_BLACK || (logoKind == DECALDLG_LOGO_IMAGE && !secondFile.empty()));
    else
        complete = complete && logoKind == DECALDLG_LOGO_IMAGE && !secondFile.empty();
    EnableItem(KEL_ID_OK, complete);
}

bool kelDecalDlgC::OnOk() {
    // The name and category make the decal's file name: nothing that could
    // leave the decals folder or that a file name cannot hold.
    if (!NamesOk(*this)) {
        MessageBox(kInformation, IString_Text(DECALDLG_STR_BAD_NAME).c_str(), IString_Text(kCaption).c_str());
        return false;
    }
    const kelRenderSpec* existing =
        library_ != nullptr ? library_->FindSpec(category.c_str(), name.c_str()) : nullptr;
    // Tested before the question about replacing, so that a Yes cannot be given for a system
    // decal.
    if (existing != nullptr && existing->IsSysDefined()) {
        MessageBox(kInformation, IString_Text(kSystemDecal).c_str(), IString_Text(kCaption).c_str());
        return false;
    }
    // A file of the same name in another letter case is the same decal too,
    // whether or not the library lists it.
    if (existing == nullptr && !DecalFileExists(DecalFileName(category, name)))
        return true;
    return MessageBox(kYesNo, IString_Text(kReplace).c_str(), IString_Text(kCaption).c_str()) == kYes;
}

void kelDecalDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    const bool listChanged = event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE;
    const bool textChanged = event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE;
    // Stays true for each branch that deals with the event itself; the final else clears it, so
    // that unknown events reach the base class.
    bool handled = true;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        nameField_->SetTextLimit(static_cast<int32_t>(DECALDLG_NAME_LENGTH));
        categoryField_->SetTextLimit(static_cast<int32_t>(DECALDLG_CATEGORY_LENGTH));
        // The mask rows start from the member defaults, stencil and black, so the opaqueness row
        // and both file lists are hidden at first.
        ShowMaskRows();
        ShowLogoRows();
    } else if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == 260) {
        // The framework's own handling of this code is not wanted here.
    } else if (controlId == DECALDLG_NAME && textChanged) {
        char buffer[DECALDLG_NAME_LENGTH + 1] = "";
        nameField_->GetText(buffer, sizeof buffer);
        name = buffer;
    } else if (controlId == DECALDLG_CATEGORY && textChanged) {
        // A text set by the program, as when a category is picked from the list, is not read back;
        // the branch for the list has already stored the category.
        if (!categoryField_->IsSettingText()) {
            char buffer[DECALDLG_CATEGORY_LENGTH + 1] = "";
            const bool read = categoryField_->GetText(buffer, sizeof buffer) >= 0;
            category = read ? buffer : "";
            // Keeps the list in step with the typing: a typed category that the list holds becomes
            // selected, any other text clears the selection.
            if (!read || category.empty() || !categories_->SelectString(buffer))
                categories_->SetCurSel(-1);
        }
    } else if (controlId == DECALDLG_CATEGORIES && listChanged) {
        int32_t index = -1;
        char buffer[kelRenderSpec::kCategoryLength + 1] = "";
        if (categories_->GetCurSel(&index, buffer, sizeof buffer) && index >= 0) {
            // The list may hold longer categories than the field takes, so the text is cut to
            // DECALDLG_CATEGORY_LENGTH, the limit the name check uses too.
            category = std::string(buffer).substr(0, DECALDLG_CATEGORY_LENGTH);
            categoryField_->SetText(category.c_str());
        }
    } else if (controlId == DECALDLG_MASK_KIND && listChanged) {
        int32_t index = -1;
        maskKinds_->GetCurSel(&index, nullptr, 0);
        // Choosing the kind already in force changes nothing, so the file and logo choices are
        // kept.
        if (index >= 0 && index != maskKind) {
            maskKind = index;
            if (maskKind == DECALDLG_MASK_PICTURE) {
                logoKind = DECALDLG_LOGO_IMAGE;
                logoKinds_->SetCurSel(DECALDLG_LOGO_IMAGE);
                // secondFile serves both lists, so it is read again from the one that now applies;
                // otherwise it would still name the file chosen in the other list.
                TakeFile(DECALDLG_PICTURE, &secondFile);
                DisableItem(DECALDLG_LOGO_KIND);
            } else {
                TakeFile(DECALDLG_LOGO, &secondFile);
                // Has to come before ShowLogoRows, which disables the logo kind again for a plain
                // opaqueness. In the reverse order that drop-down would stay enabled.
                EnableItem(DECALDLG_LOGO_KIND, true);
            }
            ShowLogoRows();
            ShowMaskRows();
        }
    } else if (controlId == DECALDLG_STENCIL && listChanged) {
        TakeFile(DECALDLG_STENCIL, &stencilFile);
    } else if (controlId == DECALDLG_OPAQUENESS && event->group == KEL_GROUP_SLIDER &&
               event->code >= KEL_SLIDER_VALCHANGE && event->code <= KEL_SLIDER_PAGE_RIGHTDN) {
        // Starts from the present value, which is kept when the slider gives none; what it gives
        // is limited to 0 through 1, so 1.2 would be stored as 1.0.
        double value = opaqueness;
        if (slider_->GetValue(&value))
            opaqueness = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
    } else if (controlId == DECALDLG_LOGO_KIND && listChanged) {
        int32_t index = -1;
        logoKinds_->GetCurSel(&index, nullptr, 0);
        if (index >= 0 && index != logoKind) {
            logoKind = index;
            ShowLogoRows();
        }
    } else if ((controlId == DECALDLG_LOGO || controlId == DECALDLG_PICTURE) && listChanged) {
        TakeFile(controlId, &secondFile);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        handled = OnOk();
        if (handled)
            EndDialog(1);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
    } else {
        handled = false;
    }
    if (handled) {
        // Runs for every handled event, also for the opening one, where the empty name and
        // category leave OK disabled.
        UpdateOk();
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

kelRenderSpec* DecalDlg_MakeDecal(const kelDecalDlgC& dialog, kelRenderSpecDB* library) {
    if (library == nullptr)
        return nullptr;
    const std::string caption = IString_Text(kCaption);
    // The common way out for failures from here on: one message, then a null that converts to the
    // function's pointer result.
    const auto refuse = [&] {
        message_Port().MessageBox(kInformation, IString_Text(DECALDLG_STR_NOT_WRITTEN), caption);
        return nullptr;
    };
    // The members are public and this function can be called with any dialog object, so the names
    // are checked again before they become part of a path.
    if (!NamesOk(dialog))
        return refuse();
    kelRenderDecal decal;
    bool made = true;
    if (dialog.maskKind == DECALDLG_MASK_STENCIL) {
        made = decal.SetMaskStencil(dialog.stencilFile.c_str());
    } else if (dialog.maskKind == DECALDLG_MASK_FACTOR) {
        made = decal.SetMaskFactor(dialog.opaqueness);
    } else if (!decal.MakeMaskAndLogo(dialog.secondFile.c_str(), 1.0)) {
        message_Port().MessageBox(kInformation, IString_Text(kPictureFailed), IString_Text(kPictureCaption));
    }
    if (dialog.maskKind != DECALDLG_MASK_PICTURE) {
        // The call stands before "&& made" so that the logo is set even when the mask failed; the
        // combined result is judged once, below.
        if (dialog.logoKind == DECALDLG_LOGO_IMAGE)
            made = decal.SetLogoImage(dialog.secondFile.c_str()) && made;
        else
            made = decal.SetLogoColor(Color8(0, 0, 0)) && made;
    }
    if (!made)
        return refuse();

    const std::string path = DecalFilePath(DecalFileName(dialog.category, dialog.name));
    // A path longer than kelRenderSpec::kPathLength is refused before anything is written to the
    // decals folder.
    if (path.empty() || path.size() > kelRenderSpec::kPathLength)
        return refuse();
    std::error_code error;
    // The error is not examined here: if the folder could not be made, the temporary file does not
    // open and the function refuses below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // The new file is written from empty beside its place and renamed over it,
    // so a failed write leaves the decal it replaces as it was.
    TempBeside scratch(path);
    if (!scratch.IsOpen() || !decal.WriteSpec(scratch.Path().c_str(), dialog.GetCategory(), dialog.GetName()))
        return refuse();
    // The written file replaced the empty temporary: a save the INI layer kept
    // in memory left it empty.
    if (std::filesystem::file_size(scratch.Path(), error) == 0 || error || !scratch.Commit())
        return refuse();
    // Done only after the new file is in place, so a failed write leaves the library's former item
    // untouched. RemoveSpec takes the item out of the library; deleting it is up to this function.
    if (kelRenderSpec* old = library->FindSpec(dialog.GetCategory(), dialog.GetName())) {
        library->RemoveSpec(old);
        delete old;
    }
    // The item is made from the finished file, not from the local decal. The unique_ptr frees it
    // if AddSpec refuses it; once it is added, release gives up that ownership.
    std::unique_ptr<kelRenderSpec> item(library->NewSpec(path.c_str()));
    if (item == nullptr || !library->AddSpec(item.get()))
        return refuse();
    return item.release();
}

kelRenderSpec* DecalDlg_NewDecal(kelRenderSpecDB* library) {
    kelDecalDlgC dialog(0, DLG_MODAL, library);
    // HandleEvent ends the dialog with 1 for OK and 0 for Cancel, so any result but 1 makes no
    // decal.
    if (dialog.DoModal() != 1)
        return nullptr;
    return DecalDlg_MakeDecal(dialog, library);
}
