// The environment-map settings dialog and command (see LwEnvMapSettings.h).
#include "modeling/dialogs/render/envmap/LwEnvMapSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/base/folder.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/render/library/AddToLibrary.h"
#include "modeling/display/window/window_document.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/filesdropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/render/image_files.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
// Indexed by axis in the order X, Y, Z, the same order as the coordinate fields that step up from
// LWENV_X by two.
constexpr uint32_t kAxisTexts[3] = {2546, 2163, 2547};
constexpr uint32_t kRightAligned = 0x4;
// Indexed by picture slot, so this order also fixes which image name of the record belongs to
// which face of the cube: slot 3, for example, is Y-.
constexpr const char* kCubeLabels[6] = {"X+", "X-", "Y+", "Y-", "Z+", "Z-"};
// Picture names are read through a buffer this long, so names up to 255
// characters are kept whole.
constexpr int16_t kNameBuffer = 256;

// Types 0 and 1 use all six picture slots; the other types use slot 0 alone.
bool IsCube(int16_t type) {
    return type == 0 || type == 1;
}
// Types 1 and 3 need a size and can have a centre. Type 1 is both a cube and fixed, so it needs
// six pictures and a size.
bool IsFixed(int16_t type) {
    return type == 1 || type == 3;
}

// Picture lists sit two ids apart because each one's label takes the id just below it: slot 2 has
// its list at LWENV_PICTURE + 4 and its label at LWENV_PICTURE + 3.
int32_t PictureId(int i) {
    return LWENV_PICTURE + 2 * i;
}

// Gives null when the control is not there or is of another kind, so callers must test the result.
kelFilesDropDownControl* Pictures(kelDialog& d, int i) {
    return dynamic_cast<kelFilesDropDownControl*>(d.FindControl(PictureId(i)));
}

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// True only when the size field holds a finite number. The text is fetched just to tell an empty
// field from a filled one; the number itself comes from GetItemDouble. value may be null when the
// caller wants only the test, and it is left untouched on failure.
bool SizeNumber(kelDialog& d, double* value) {
    char text[64] = "";
    d.GetItemText(LWENV_SIZE, text, sizeof text);
    double read = 0.0;
    if (text[0] == '\0' || d.GetItemDouble(LWENV_SIZE, &read) != 1 || !std::isfinite(read))
        return false;
    if (value != nullptr)
        *value = read;
    return true;
}

}  // namespace

// Builds the controls without any of the record's values, since the record is set afterwards;
// Initialise fills them in when the dialog's init event arrives.
kelLwEnvMapSettingsDlgC::kelLwEnvMapSettingsDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, Text(LWENV_STR_TITLE).c_str(), dlg_UnitBox(400, 333), flags, helpValue,
                "LWEnvMapSet") {
    LoadPosition(DLG_PLACE_ON_FRAME);
    AddControl(
        new kelGroupControl(this, 101, 0, Text(LWENV_STR_TITLE).c_str(), dlg_UnitRect(4, 2, 396, 296)));
    AddControl(new kelTextControl(this, 102, kRightAligned, Text(LWENV_STR_TYPE).c_str(),
                                  dlg_UnitRect(10, 20, 90, 37)));
    auto* types = new kelDropDownControl(this, LWENV_TYPE, 0, dlg_UnitRect(94, 16, 300, 316));
    AddControl(types);
    // The place in this list is the mapType itself: Initialise selects by it and HandleEvent
    // stores the chosen index unchanged. Reordering the entries would change the meaning of stored
    // records.
    for (uint32_t i = 0; i < 7; ++i)
        types->AddString(Text(LWENV_STR_TYPES + i).c_str());
    AddControl(
        new kelGroupControl(this, 104, 0, Text(LWENV_STR_PICTURES).c_str(), dlg_UnitRect(10, 44, 200, 290)));
    for (int i = 0; i < 6; ++i) {
        // Six rows, 36 units apart: the last starts at 62 + 36 * 5 = 242 and its label ends at
        // 259, inside the group that ends at 290.
        const auto top = static_cast<int16_t>(62 + 36 * i);
        AddControl(new kelTextControl(this, PictureId(i) - 1, 0, "",
                                      dlg_UnitRect(16, top, 60, static_cast<int16_t>(top + 17))));
        AddControl(new kelFilesDropDownControl(
            this, PictureId(i), 0,
            dlg_UnitRect(62, static_cast<int16_t>(top - 4), 194, static_cast<int16_t>(top + 150)), nullptr, 0,
            0, LWENV_TEXTURE_FOLDER, ""));
    }
    AddControl(
        new kelGroupControl(this, 117, 0, Text(LWENV_STR_CENTRE).c_str(), dlg_UnitRect(206, 44, 390, 150)));
    for (int i = 0; i < 3; ++i) {
        const auto top = static_cast<int16_t>(64 + 28 * i);
        AddControl(new kelTextControl(this, 118 + 2 * i, kRightAligned, Text(kAxisTexts[i]).c_str(),
                                      dlg_UnitRect(212, top, 240, static_cast<int16_t>(top + 17))));
        AddControl(new kelFloatControl(
            this, LWENV_X + 2 * i, 0, 0.0,
            dlg_UnitRect(244, static_cast<int16_t>(top - 4), 384, static_cast<int16_t>(top + 19))));
    }
    AddControl(new kelTextControl(this, 124, kRightAligned, Text(LWENV_STR_SIZE).c_str(),
                                  dlg_UnitRect(206, 162, 240, 179)));
    AddControl(new kelEditControl(this, LWENV_SIZE, 0, "", dlg_UnitRect(244, 158, 384, 181)));
    AddControl(new kelCheckBtnControl(this, LWENV_AUTO, 0, "Auto", dlg_UnitRect(244, 190, 384, 207)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, Text(kOk).c_str(), dlg_UnitRect(236, 302, 312, 325)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, Text(kCancel).c_str(),
                                     dlg_UnitRect(318, 302, 394, 325)));
    AddControl(new kelPushBtnControl(this, LWENV_ADD, 0, Text(LWENV_STR_ADD).c_str(),
                                     dlg_UnitRect(244, 220, 384, 243)));
}

// Pairs with LoadPosition in the constructor, so the position is kept after Cancel as well as
// after OK.
kelLwEnvMapSettingsDlgC::~kelLwEnvMapSettingsDlgC() {
    SavePosition();
}

// Shows the record's centre converted to the document's display unit. HandleEvent and Ok convert
// the other way when they read the fields.
void kelLwEnvMapSettingsDlgC::LoadCentreFields() {
    if (record_ == nullptr)
        return;
    const double values[3] = {record_->centre.x, record_->centre.y, record_->centre.z};
    for (int i = 0; i < 3; ++i)
        if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(LWENV_X + 2 * i))) {
            field->SetValue(UNIT_ToDisplay(values[i], UNIT_DOCUMENT));
            field->Redisplay();
        }
}

void kelLwEnvMapSettingsDlgC::Initialise() {
    if (record_ == nullptr)
        return;
    if (auto* types = dynamic_cast<kelDropDownControl*>(FindControl(LWENV_TYPE))) {
        // A type outside 0 to 6 has no entry to select. The record keeps its value until the user
        // picks a type.
        if (record_->mapType >= 0 && record_->mapType <= 6)
            types->SetCurSel(record_->mapType);
        else
            types->SelectString(nullptr);
    }
    for (int i = 0; i < 6; ++i)
        if (kelFilesDropDownControl* list = Pictures(*this, i)) {
            const std::string name = record_->GetImageName(static_cast<int16_t>(i));
            // A slot without a name, or whose picture the list cannot select, shows the "no file"
            // item. The record's name is not cleared here; it changes only when a selection is
            // made in that list or Ok drops the picture.
            if (name.empty() || !list->SelectString(name.c_str()))
                list->SetCurSel(KEL_FILES_NO_FILE_ITEM);
        }
    LoadCentreFields();
    SetItemDouble(LWENV_SIZE, UNIT_ToDisplay(record_->size, UNIT_DOCUMENT), 0, 16);
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(LWENV_AUTO)))
        box->SetCheck(record_->autoFit != 0);
    // Must come after the check box is set, because the centre controls are enabled from its
    // state.
    UpdateTypeControls();
}

// Fits labels and enabled controls to the record's type, so mapType has to be stored before the
// call. Selections in disabled lists are left alone: going from type 0 to type 2 and back still
// finds all six pictures.
void kelLwEnvMapSettingsDlgC::UpdateTypeControls() {
    // Without a record, -1 is neither cube nor fixed, which leaves only the first picture list
    // enabled.
    const int16_t type = record_ != nullptr ? record_->mapType : -1;
    for (int i = 0; i < 6; ++i) {
        const std::string label = IsCube(type) ? kCubeLabels[i] : i == 0 ? Text(LWENV_STR_PICTURE) : "";
        SetItemText(PictureId(i) - 1, label.c_str());
        if (i > 0) {
            EnableItem(PictureId(i) - 1, IsCube(type));
            EnableItem(PictureId(i), IsCube(type));
        }
    }
    EnableItem(LWENV_AUTO, IsFixed(type));
    UpdateCentreControls(IsFixed(type));
}

// The centre and size controls can be used only for a fixed type with Auto unticked. The ids run
// without a gap from the group box at 117, so a control added within this range would be switched
// along with them.
void kelLwEnvMapSettingsDlgC::UpdateCentreControls(bool fixed) {
    bool autoOn = false;
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(LWENV_AUTO)))
        autoOn = box->IsChecked();
    for (int32_t id = 117; id <= 125; ++id)
        EnableItem(id, fixed && !autoOn);
}

// Enables OK and Add to library only when the current type has what it needs. Pictures are judged
// by the lists' selections, not by the record's names, so a stored name that its list could not
// select counts as missing.
bool kelLwEnvMapSettingsDlgC::IsComplete() {
    bool complete = true;
    if (record_ != nullptr) {
        const auto chosen = [this](int i) {
            kelFilesDropDownControl* list = Pictures(*this, i);
            int32_t index = -1;
            return list != nullptr && list->GetCurSel(&index, nullptr, 0) && index != KEL_FILES_NO_FILE_ITEM;
        };
        const bool numbers = SizeNumber(*this, nullptr);
        bool all = true;
        for (int i = 0; i < 6; ++i)
            all = all && chosen(i);
        // Type 0 needs six pictures and type 1 six and a size; type 3 needs the first picture and
        // a size, the rest just the first picture. With five faces chosen, type 0 stays incomplete
        // while type 2 is complete if slot 0 is among them. An unknown type, or no record, blocks
        // nothing.
        switch (record_->mapType) {
            case 0:
                complete = all;
                break;
            case 1:
                complete = all && numbers;
                break;
            case 3:
                complete = chosen(0) && numbers;
                break;
            case 2:
            case 4:
            case 5:
            case 6:
                complete = chosen(0);
                break;
            default:
                break;
        }
    }
    EnableItem(KEL_ID_OK, complete);
    EnableItem(LWENV_ADD, complete);
    return complete;
}

// Last pass over the record before the dialog closes with 1: pictures that are too large are taken
// out and reported, then the centre is read again from its fields. Size, type and Auto need no
// reading here, as HandleEvent stores them on each change.
void kelLwEnvMapSettingsDlgC::Ok() {
    if (record_ == nullptr) {
        EndDialog(1);
        return;
    }
    const kelFolder folder(LWENV_TEXTURE_FOLDER, "", "");
    std::vector<std::string> refused;
    // All six slots are checked whatever the type, so an oversized picture in a slot the type does
    // not use is removed too.
    for (int16_t i = 0; i < 6; ++i) {
        const std::string name = record_->GetImageName(i);
        std::string path;
        // A name that is not found in the texture folder stays in the record as it is.
        if (name.empty() || !folder.Find(name, path))
            continue;
        int width = 0, height = 0;
        // Exceeding the limit on one side is enough for refusal. A file whose size cannot be read
        // is kept.
        if (!img_ReadSize(path, &width, &height) || (width <= LWENV_MAX_SIDE && height <= LWENV_MAX_SIDE))
            continue;
        // A picture used on several faces is listed once in the message, but it is cleared from
        // each of its slots below.
        if (std::find(refused.begin(), refused.end(), name) == refused.end())
            refused.push_back(name);
        record_->SetImageName(i, "");
    }
    if (!refused.empty()) {
        std::string text = Text(LWENV_STR_TOO_LARGE) + "\n" + Text(LWENV_STR_LEFT_OUT) + "\n";
        for (const std::string& name : refused)
            text += name + "\n";
        msgbox_Run(text.c_str(), Text(LWENV_STR_TOO_LARGE_TITLE).c_str(), 1);
    }
    Pt3D shown;
    for (int i = 0; i < 3; ++i) {
        double value = 0.0;
        // A coordinate that cannot be read becomes 0 here, whereas during typing the record just
        // keeps its last readable value.
        if (GetItemDouble(LWENV_X + 2 * i, &value) != 1 || !std::isfinite(value))
            value = 0.0;
        (i == 0 ? shown.x : i == 1 ? shown.y : shown.z) = value;
    }
    Pt3D centre;
    // The three values are converted together as a point, from display units back to the record's.
    UNIT_PointFromDisplay(&centre, shown, UNIT_DOCUMENT);
    record_->SetCentre(centre);
    EndDialog(1);
}

// Each handled change goes straight into the record, after which IsComplete sets the buttons
// again. Events not handled here, and everything except init while there is no record, go to the
// base class.
void kelLwEnvMapSettingsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    bool handled = true;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        // The base class handles init before Initialise puts the record's values into the
        // controls.
        kelDialog::HandleEvent(controlId, event);
        Initialise();
    } else if (record_ == nullptr) {
        handled = false;
    } else if (controlId == LWENV_TYPE && event->group == KEL_GROUP_LIST &&
               event->code == KEL_LIST_SELCHANGE) {
        int32_t index = -1;
        // Without a valid selection the record keeps its former type, and the controls are then
        // set for that type.
        if (auto* types = dynamic_cast<kelDropDownControl*>(FindControl(LWENV_TYPE));
            types != nullptr && types->GetCurSel(&index, nullptr, 0) && index >= 0 && index <= 6)
            record_->mapType = static_cast<int16_t>(index);
        UpdateTypeControls();
    } else if (controlId >= LWENV_PICTURE && controlId <= PictureId(5) &&
               (controlId - LWENV_PICTURE) % 2 == 0 && event->group == KEL_GROUP_LIST &&
               event->code == KEL_LIST_SELCHANGE) {
        kelDialog::HandleEvent(controlId, event);
        char name[kNameBuffer] = "";
        kelFilesDropDownControl* list = Pictures(*this, (controlId - LWENV_PICTURE) / 2);
        // With no file name to read, the slot's name is stored as empty.
        if (list == nullptr || !list->GetSelFileName(name, sizeof name))
            name[0] = '\0';
        record_->SetImageName(static_cast<int16_t>((controlId - LWENV_PICTURE) / 2), name);
    } else if ((controlId == LWENV_X || controlId == LWENV_Y || controlId == LWENV_Z) &&
               event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        double value = 0.0;
        // Half-typed text that does not read as a finite number leaves the centre alone. Only the
        // edited coordinate is replaced; the other two come from the record.
        if (GetItemDouble(controlId, &value) == 1 && std::isfinite(value)) {
            Pt3D centre = record_->centre;
            const double inches = UNIT_FromDisplay(value, UNIT_DOCUMENT);
            (controlId == LWENV_X ? centre.x : controlId == LWENV_Y ? centre.y : centre.z) = inches;
            record_->SetCentre(centre);
        }
    } else if (controlId == LWENV_SIZE && event->group == KEL_GROUP_EDIT &&
               event->code == KEL_EDIT_TEXTCHANGE) {
        double value = 0.0;
        // Clearing the field keeps the last readable size in the record, but IsComplete then
        // disables OK for types 1 and 3.
        if (SizeNumber(*this, &value))
            record_->size = UNIT_FromDisplay(value, UNIT_DOCUMENT);
    } else if (controlId == LWENV_AUTO && event->group == KEL_GROUP_CHECKBTN &&
               event->code == KEL_CHECK_CLICKED) {
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(LWENV_AUTO)))
            record_->autoFit = box->IsChecked() ? 1 : 0;
        // Passing true is enough because the Auto box is enabled only for fixed types.
        UpdateCentreControls(true);
    } else if (kel_ButtonPushed(event, controlId, LWENV_ADD)) {
        envmap_AddToLibrary(*record_);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        Ok();
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
    } else {
        handled = false;
    }
    if (!handled) {
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    event->result = 1;
    IsComplete();
}

// Edits a local copy of the model's environment and writes it back only after OK. The result is 1
// after Cancel too, so it does not tell the caller whether anything changed.
int16_t envmap_EditModelEnvironment() {
    kelLwEnvMapSettingsDlgC dialog(0, DLG_MODAL);
    EnvironmentMapRecord working;
    // Read without making the model's render settings: only OK may change
    // the model, so Cancel leaves a model that had none without them.
    if (!rend_GetModelEnvironment(false, &working))
        working = EnvironmentMapRecord();
    // The dialog edits this copy directly. Being declared after the dialog, the copy is destroyed
    // first, so the dialog's destructor must not use the record.
    dialog.SetRecord(&working);
    dialog.LoadCentreFields();
    if (dialog.DoModal() == 1) {
        win_SetDocumentChanged(1);
        rend_SetModelEnvironment(working, 1);
    }
    return 1;
}
