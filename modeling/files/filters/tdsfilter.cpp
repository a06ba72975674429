// The 3D Studio filter: its import page and the import through the reader.
#include "modeling/files/filters/tdsfilter.h"

#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/files/filters/filter_merge.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

// Keeps the two switches of a 3D Studio import in step between the options file, the fields and
// the check boxes. The first ShowOptions makes the boxes and loads the fields, OK copies the ticks
// back into the fields, and SaveOptions stores the fields. Import hands the filter itself to the
// reader, which can so read the switches.
constexpr FilterCheckRow kGroupRow = {TDS_FILTER_GROUP_ID, 8357, "Group meshes", 162, 33, 272, 50};
constexpr FilterCheckRow kSmoothRow = {TDS_FILTER_SMOOTH_ID, 8358, "Smooth normals", 162, 53, 272, 70};
constexpr const char* kKeyGroup = "GroupMesh";
constexpr const char* kKeySmooth = "SmoothNormals";

}  // namespace

kel3DSFilterC::kel3DSFilterC(kelDialog* owner, kelCtlPage* optionPage, const char* name)
    : kelFileFilterC(owner, TDS_FILTER_TYPE, name, "3ds", 1, 0, 0), optionPage_(optionPage) {}

// The controls belong to the page (or the dialog) they were added to.
kel3DSFilterC::~kel3DSFilterC() = default;

// A false answer from filter_FileToRead ends the import with 0 before anything is merged. The
// lambda holds spec by reference, so it must run before this method returns.
int16_t kel3DSFilterC::Import(const FileSpec* given) {
    FileSpec spec;
    if (!filter_FileToRead(given, TDS_FILTER_TYPE, &spec))
        return 0;
    return filter_MergeImport(&spec, scopeFlag, [&] { return foreign_Port().tds_ReadFile(&spec, this); });
}

int16_t kel3DSFilterC::Export(const FileSpec&) {
    return 0;
}

int16_t kel3DSFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (!ImportPage())
        return 0;
    // groupCheck_ stands for both boxes: they are made together, once. Loading here only keeps
    // confirmed choices in force when the page is shown again.
    if (groupCheck_ == nullptr) {
        groupCheck_ = filter_MakeCheckBox(ownerDialog, optionPage_, kGroupRow);
        smoothCheck_ = filter_MakeCheckBox(ownerDialog, optionPage_, kSmoothRow);
        LoadOptions();
    }
    groupCheck_->SetCheck(groupMesh != 0 ? 1 : 0);
    smoothCheck_->SetCheck(smoothNormals != 0 ? 1 : 0);
    groupCheck_->Show(1);
    smoothCheck_->Show(1);
    // With groupMesh 0 and smoothNormals 1 the box is ticked but disabled, and SmoothsNormals()
    // gives false.
    smoothCheck_->Enable(groupMesh != 0 ? 1 : 0);
    return 1;
}

int16_t kel3DSFilterC::HideOptions() {
    if (ownerDialog != nullptr && groupCheck_ != nullptr) {
        groupCheck_->Show(0);
        smoothCheck_->Show(0);
    }
    return 1;
}

void kel3DSFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (!ImportPage() || event == nullptr || groupCheck_ == nullptr)
        return;
    if (kel_ButtonPushed(event, controlId, FILTER_ID_OK)) {
        // The smooth tick is stored even while its box is disabled, so the choice returns when
        // grouping is switched on again.
        groupMesh = groupCheck_->IsChecked() ? 1 : 0;
        smoothNormals = smoothCheck_->IsChecked() ? 1 : 0;
        smoothCheck_->Enable(groupMesh);
    } else if (controlId == TDS_FILTER_GROUP_ID && event->code == KEL_CHECK_CLICKED) {
        // Smoothing works on grouped meshes only.
        smoothCheck_->Enable(groupCheck_->IsChecked() ? 1 : 0);
    }
}

void kel3DSFilterC::SaveOptions() {
    if (!ImportPage())
        return;
    // Writes the fields, not the boxes: a tick that OK has not copied is not saved.
    IniFile ini(OptionsFile(), true);
    ini.WriteBool(SectionName().c_str(), kKeyGroup, groupMesh != 0);
    ini.WriteBool(SectionName().c_str(), kKeySmooth, smoothNormals != 0);
}

void kel3DSFilterC::LoadOptions() {
    if (!ImportPage())
        return;
    IniFile ini(OptionsFile(), true);
    groupMesh = ini.GetBool(SectionName().c_str(), kKeyGroup, true) ? 1 : 0;
    smoothNormals = ini.GetBool(SectionName().c_str(), kKeySmooth, true) ? 1 : 0;
}
