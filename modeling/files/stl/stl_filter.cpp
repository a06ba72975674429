// The STL filter: its option controls and settings, and the import and export
// through the reader and the writers.
#include "modeling/files/stl/stl_filter.h"

#include <string>

#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/filters/filter_merge.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/files/filters/iofilesdlg.h"
#include "modeling/files/stl/stl_reader.h"
#include "modeling/files/stl/stl_texts.h"
#include "modeling/files/stl/stl_writer.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Both keys live in the section that SectionName() gives. A save or load touches just the key of
// the current direction, so storing an import unit leaves the stored export format as it was.
constexpr const char* kKeyFormat = "ExportFormat";
constexpr const char* kKeyUnits = "Units";
constexpr const char* kExtension = "stl";
constexpr int16_t kLowerBy = 250;
// The frame's etched look, the second format button's flag and the list's tab stop.
constexpr uint32_t kFrameEtched = 0x2;
constexpr uint32_t kSecondButton = 0x80000000u;
constexpr uint32_t kTabStop = 0x10000000u;

}  // namespace

kelSTLFilterC::kelSTLFilterC(kelDialog* owner, int32_t lowerOptions, kelCtlPage* optionPage, const char* name)
    : kelFileFilterC(owner, STL_FILE_TYPE, name, kExtension, 1, 1, 1),
      optionPage_(optionPage),
      lowerOptions_(lowerOptions) {}

// The controls belong to the page (or the dialog) they were added to.
kelSTLFilterC::~kelSTLFilterC() = default;

// Folds any nonzero value to 1 and copies it to textFormat, so the two agree after each call. The
// dialog is not told here; callers that want it to follow call RefreshOwner afterwards.
void kelSTLFilterC::SetExportAscii(int16_t ascii) {
    exportAscii_ = ascii != 0 ? 1 : 0;
    textFormat = exportAscii_;
}

// The cast gives null for a missing owner as well as for another kind of dialog, and then nothing
// happens.
void kelSTLFilterC::RefreshOwner() {
    if (auto* dialog = dynamic_cast<kelIOFilesDlgC*>(ownerDialog))
        dialog->RefreshTextFormat(1);
}

int16_t kelSTLFilterC::Import(const FileSpec* given) {
    FileSpec spec;
    if (given != nullptr)
        spec = *given;
    else if (win_OpenFileRequest(&spec, typeCode) == 0)
        return 0;
    // The reader gets this filter so that it can take the unit from importUnit_: index 2 becomes
    // unit code 4, and coordinates are multiplied by 0.03937008, millimetres to inches.
    return filter_MergeImport(&spec, scopeFlag, [&]() -> int16_t { return STL_Import(spec, this); });
}

int16_t kelSTLFilterC::Export(const FileSpec& spec) {
    const int16_t scope = scopeFlag != 0 ? STL_SCOPE_SELECTION : STL_SCOPE_ALL;
    const short kind = scopeFlag != 0 ? DOC_SAVE_SELECTION : -1;
    // The mark has to be set before the writer runs and taken back with the same kind. That is why
    // the writer's result is held in a variable and returned last: a failed write also reaches the
    // second call.
    DOC_MarkSaveSelection(kind, 1);
    const int16_t result = exportAscii_ != 0 ? STL_ExportAscii(spec, scope) : STL_ExportBinary(spec, scope);
    DOC_MarkSaveSelection(kind, 0);
    return result;
}

int16_t kelSTLFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (ownerDialog == nullptr)
        return 0;
    // The shift goes on top and bottom alike, so a control keeps its height: a frame from 21 to 64
    // moves to 271 to 314.
    const int16_t down = lowerOptions_ != 0 ? kLowerBy : 0;
    auto rect = [down](int16_t left, int16_t top, int16_t right, int16_t bottom) {
        return filter_UnitRect(left, static_cast<int16_t>(top + down), right,
                               static_cast<int16_t>(bottom + down));
    };
    auto place = [this](auto* control) { return filter_Place(ownerDialog, optionPage_, control); };
    if (forImport != 0) {
        // The frame's pointer tells whether this direction's controls exist. They are made on the
        // first showing and only shown again later.
        if (importFrame_ == nullptr) {
            const std::string title = IString_Text(STL_TEXT_UNITS_FRAME, "Units");
            importFrame_ = place(new kelBoxControl(ownerDialog, -1, kFrameEtched, rect(157, 21, 280, 64)));
            importTitle_ =
                place(new kelTextControl(ownerDialog, 0, 0, title.c_str(), rect(162, 25, 275, 35)));
            unitList_ =
                place(new kelDropDownControl(ownerDialog, STL_ID_UNITS, kTabStop, rect(162, 37, 275, 189)));
        }
        // Read on every import showing, so the stored unit replaces one that was set but not
        // saved. The list is filled before SetCurSel, since the index needs entries to refer to.
        LoadOptions();
        filter_FillUnitsList(unitList_);
        if (unitList_ != nullptr)
            unitList_->SetCurSel(importUnit_);
        filter_ShowControls({importFrame_, importTitle_, unitList_}, 1);
        return 1;
    }
    if (exportFrame_ == nullptr) {
        const std::string title = IString_Text(STL_TEXT_FORMAT_FRAME, "Format");
        const std::string ascii = IString_Text(STL_TEXT_ASCII, "ASCII");
        const std::string binary = IString_Text(STL_TEXT_BINARY, "Binary");
        exportFrame_ = place(new kelBoxControl(ownerDialog, -1, kFrameEtched, rect(169, 21, 268, 80)));
        exportTitle_ = place(new kelTextControl(ownerDialog, 0, 0, title.c_str(), rect(174, 25, 263, 35)));
        asciiButton_ = place(
            new kelRadioBtnControl(ownerDialog, STL_ID_ASCII, 0, ascii.c_str(), rect(181, 38, 254, 55)));
        binaryButton_ = place(new kelRadioBtnControl(ownerDialog, STL_ID_BINARY, kSecondButton,
                                                     binary.c_str(), rect(181, 56, 254, 73)));
        // Unlike the unit, the format is loaded only when its controls are made; a format clicked
        // earlier is still there after hiding and showing.
        LoadOptions();
    }
    if (exportFrame_ == nullptr || asciiButton_ == nullptr || binaryButton_ == nullptr)
        return 0;
    filter_ShowControls({exportFrame_, exportTitle_, asciiButton_, binaryButton_}, 1);
    asciiButton_->SetCheck(exportAscii_ != 0);
    binaryButton_->SetCheck(exportAscii_ == 0);
    // The value is unchanged, but the call sets textFormat again from this filter's format before
    // the owner is refreshed.
    SetExportAscii(exportAscii_);
    RefreshOwner();
    return 1;
}

// The controls are hidden, not destroyed, and their pointers stay set for the next ShowOptions.
int16_t kelSTLFilterC::HideOptions() {
    if (ownerDialog == nullptr)
        return 0;
    if (importDirection != 0)
        filter_ShowControls({importFrame_, importTitle_, unitList_}, 0);
    else
        filter_ShowControls({exportFrame_, exportTitle_, asciiButton_, binaryButton_}, 0);
    return 1;
}

void kelSTLFilterC::TakeFormatButtons(bool refresh) {
    // Without the export controls there is nothing to read, and the format stays as it was set or
    // loaded. Otherwise the ASCII button alone decides: unchecked means binary.
    if (asciiButton_ == nullptr)
        return;
    SetExportAscii(asciiButton_->IsChecked() ? 1 : 0);
    if (refresh)
        RefreshOwner();
}

void kelSTLFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    const bool ok = kel_ButtonPushed(event, controlId, FILTER_ID_OK);
    if (importDirection != 0) {
        // The unit is taken on OK alone, so leaving the dialog another way keeps the old one. Any
        // other event gives -1, which the range test below drops.
        const int32_t index = ok ? filter_SelectedIndex(unitList_) : -1;
        if (index >= 0 && index < FILTER_UNITS_COUNT)
            importUnit_ = static_cast<int16_t>(index);
        return;
    }
    // A click on either format button takes effect at once and refreshes the owner; OK reads the
    // buttons once more without a refresh.
    if (ok)
        TakeFormatButtons(false);
    else if ((controlId == STL_ID_ASCII || controlId == STL_ID_BINARY) &&
             event->group == KEL_GROUP_RADIOBTN && event->code == KEL_RADIO_CLICKED)
        TakeFormatButtons(true);
}

// Writes the fields, not what the controls show, so HandleEvent must have handled OK first for a
// newly picked unit to be stored.
void kelSTLFilterC::SaveOptions() {
    if (ownerDialog == nullptr)
        return;
    IniFile ini(OptionsFile(), true);
    if (importDirection != 0)
        ini.WriteUShort(SectionName().c_str(), kKeyUnits, static_cast<uint16_t>(importUnit_));
    else
        ini.WriteBool(SectionName().c_str(), kKeyFormat, exportAscii_ != 0);
}

void kelSTLFilterC::LoadOptions() {
    if (ownerDialog == nullptr)
        return;
    IniFile ini(OptionsFile(), true);
    if (importDirection != 0) {
        const uint16_t index = ini.GetUShort(SectionName().c_str(), kKeyUnits, 0);
        // An index outside the list falls back to 0, inches. A unit of -1, which
        // SetImportUnitIndex would accept, is saved as 65535 and comes back as 0.
        importUnit_ = index < FILTER_UNITS_COUNT ? static_cast<int16_t>(index) : 0;
        return;
    }
    // With no stored value the format is ASCII, the same as the member's initial value.
    SetExportAscii(ini.GetBool(SectionName().c_str(), kKeyFormat, true) ? 1 : 0);
    RefreshOwner();
}
