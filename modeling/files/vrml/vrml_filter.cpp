// The VRML filter: its version buttons and setting, and the export through
// the writer.
#include "modeling/files/vrml/vrml_filter.h"

#include <cstring>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/files/filters/iofilesdlg.h"
#include "modeling/files/vrml/vrml_writer.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Offers two format versions in an export dialog and runs the writer with this filter as its
// settings. ExportFormat is the shared state: 1 stands for version 1.0 and 0 for version 2.0, and
// both the buttons and the stored setting are converted to and from it. ShowOptions creates the
// buttons once and loads the setting; a click or the OK button copies the buttons back through
// TakeButtons. LoadAllOptions fetches the setting without needing a dialog.
constexpr const char* kKeyFormat = "ExportFormat";
constexpr const char* kExtension = "wrl";
constexpr int16_t kLowerBy = 250;
// The second button of the set.
constexpr uint32_t kSecondButton = 0x80000000u;

}  // namespace

kelVRMLFilterC::kelVRMLFilterC(kelDialog* owner, int32_t lowerOptions, kelCtlPage* optionPage,
                               const char* name)
    : kelFileFilterC(owner, VRML_FILE_TYPE, name, kExtension, 0, 1, 1),
      optionPage_(optionPage),
      lowerOptions_(lowerOptions) {}

// The controls belong to the page (or the dialog) they were added to.
kelVRMLFilterC::~kelVRMLFilterC() = default;

// An exact, case-sensitive match on the display name. ShowOptions reacts by fixing the buttons,
// LoadAllOptions by setting ExportFormat to 0.
bool kelVRMLFilterC::ForcesVersion2() const {
    return displayText == "I-DEAS" || displayText == "Think3";
}

void kelVRMLFilterC::RefreshOwner() {
    textFormat = 1;
    if (auto* dialog = dynamic_cast<kelIOFilesDlgC*>(ownerDialog))
        dialog->RefreshTextFormat(1);
}

int16_t kelVRMLFilterC::Export(const FileSpec& spec) {
    const int16_t scope = scopeFlag != 0 ? VRML_SCOPE_SELECTION : VRML_SCOPE_ALL;
    const short kind = scopeFlag != 0 ? DOC_SAVE_SELECTION : -1;
    // Set for the duration of the write only and cleared below with the same kind, so the two
    // calls must stay paired around VRML_Export.
    DOC_MarkSaveSelection(kind, 1);
    const int16_t result = VRML_Export(spec, scope, *this);
    DOC_MarkSaveSelection(kind, 0);
    return result;
}

int16_t kelVRMLFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (ownerDialog == nullptr || forImport != 0)
        return 0;
    // version1_ doubles as the mark that the controls exist. The setting is loaded only on that
    // first showing, so showing the options again keeps the choice held in ExportFormat.
    if (version1_ == nullptr) {
        // Moves the whole group down when other options sit above it: the frame's 21..80 becomes
        // 271..330.
        const int16_t down = lowerOptions_ != 0 ? kLowerBy : 0;
        auto rect = [down](int16_t left, int16_t top, int16_t right, int16_t bottom) {
            return filter_UnitRect(left, static_cast<int16_t>(top + down), right,
                                   static_cast<int16_t>(bottom + down));
        };
        auto place = [this](auto* control) { return filter_Place(ownerDialog, optionPage_, control); };
        frame_ = place(new kelGroupControl(ownerDialog, -1, 0, "VRML Format", rect(169, 21, 268, 80)));
        version1_ = place(
            new kelRadioBtnControl(ownerDialog, VRML_ID_VERSION1, 0, "Version 1.0", rect(181, 38, 254, 55)));
        version2_ = place(new kelRadioBtnControl(ownerDialog, VRML_ID_VERSION2, kSecondButton, "Version 2.0",
                                                 rect(181, 56, 254, 73)));
        LoadOptions();
    }
    if (frame_ == nullptr || version1_ == nullptr || version2_ == nullptr)
        return 0;
    filter_ShowControls({frame_, version1_, version2_}, 1);
    version1_->SetCheck(ExportFormat != 0);
    version2_->SetCheck(ExportFormat == 0);
    RefreshOwner();
    // Must follow the general SetCheck calls, which it overrides. ExportFormat keeps its value
    // until TakeButtons reads the buttons.
    if (ForcesVersion2()) {
        version1_->SetCheck(false);
        version1_->Enable(0);
        version2_->SetCheck(true);
    }
    return 1;
}

int16_t kelVRMLFilterC::HideOptions() {
    if (ownerDialog == nullptr || importDirection != 0 || version1_ == nullptr)
        return 0;
    filter_ShowControls({frame_, version1_, version2_}, 0);
    return 1;
}

void kelVRMLFilterC::TakeButtons() {
    // One button of the pair is enough to decide: version 2.0 is whatever is not version 1.0.
    ExportFormat = version1_ != nullptr && version1_->IsChecked() ? 1 : 0;
}

void kelVRMLFilterC::OnVersionClick() {
    TakeButtons();
    RefreshOwner();
}

void kelVRMLFilterC::OnConfirm() {
    TakeButtons();
}

void kelVRMLFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || importDirection != 0)
        return;
    // OK reads the buttons once more, so the final state counts even if no click was handled.
    if (kel_ButtonPushed(event, controlId, FILTER_ID_OK))
        OnConfirm();
    else if ((controlId == VRML_ID_VERSION1 || controlId == VRML_ID_VERSION2) &&
             event->group == KEL_GROUP_RADIOBTN && event->code == KEL_RADIO_CLICKED)
        OnVersionClick();
}

void kelVRMLFilterC::SaveOptions() {
    if (ownerDialog == nullptr || importDirection != 0)
        return;
    IniFile ini(OptionsFile(), true);
    // Stored as a flag that is true for version 1.0; both load methods read it in the same sense.
    ini.WriteBool(SectionName().c_str(), kKeyFormat, ExportFormat != 0);
}

void kelVRMLFilterC::LoadOptions() {
    if (ownerDialog == nullptr || importDirection != 0)
        return;
    IniFile ini(OptionsFile(), true);
    ExportFormat = ini.GetBool(SectionName().c_str(), kKeyFormat, true) ? 1 : 0;
    RefreshOwner();
}

void kelVRMLFilterC::LoadAllOptions() {
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
    // A filter that forces version 2.0 gets 0 whatever the stored flag says.
    ExportFormat = ini.GetBool(SectionName().c_str(), kKeyFormat, true) && !ForcesVersion2() ? 1 : 0;
}
