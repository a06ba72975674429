// The quad mesh and panel-code export filter and its page.
#include "modeling/files/filters/meshfilter.h"

#include <string>

#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/files/qm/qmfile.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

// Writes the quad mesh or panel-code file through qm_WriteFile and runs the page where the layout
// is chosen. ShowOptions builds the controls on first use and loads the stored values, HandleEvent
// copies the controls into quadFormat and headerFooter when OK is pushed, and Export and
// SaveOptions read those two fields. A choice on the page therefore counts only after OK. The
// controls are made together, so the other methods test groupFrame_ alone to learn whether they
// exist.
constexpr const char* kKeyFormat = "QuadFormat";
constexpr const char* kKeyHeader = "CMARCHdrFtr";
constexpr uint32_t kTextWriting = 8350;
constexpr uint32_t kTextWritten = 8351;
constexpr uint32_t kTextFormat = 8352;
constexpr uint32_t kTextQuad = 8353;
constexpr uint32_t kTextPanel = 8354;
constexpr uint32_t kTextOther = 8355;
constexpr uint32_t kTextHeader = 8356;
constexpr int16_t kStatusHint = 4;
constexpr int16_t kLowerBy = 250;
constexpr uint32_t kFrameEtched = 0x2;
constexpr uint32_t kFlagGroup = 0x20000000;
constexpr uint32_t kFlagTabStop = 0x10000000;
constexpr short kSelectionWithDependents = 3;
constexpr short kEverything = 2;

}  // namespace

kelMeshFilterC::kelMeshFilterC(kelDialog* owner, int32_t lowerOptions, kelCtlPage* optionPage)
    : kelFileFilterC(owner, QM_FILE_TYPE, "*.QM", "qm", 0, 1, 1),
      optionPage_(optionPage),
      lowerOptions_(lowerOptions) {}

// The controls belong to the page (or the dialog) they were added to.
kelMeshFilterC::~kelMeshFilterC() = default;

int16_t kelMeshFilterC::Import(const FileSpec*) {
    // The format is written only, so a read answers 0 and leaves the model alone.
    return 0;
}

int16_t kelMeshFilterC::Export(const FileSpec& spec) {
    // Tested before the marking, so this early return has nothing to undo.
    if (ModelList == nullptr)
        return 0;
    // Worked out once, because the call that takes the marks off must name the same kind as the
    // one that sets them.
    const short kind = scopeFlag != 0 ? kSelectionWithDependents : kEverything;
    DOC_MarkSaveSelection(kind, 1);
    status_Port().ui_ShowStatus(kStatusHint, 0,
                                IString_Text(kTextWriting, "Writing the quad mesh file...").c_str());
    QuadMeshOptions options;
    options.format = quadFormat;
    options.headerFooter = headerFooter != 0;
    options.selectedOnly = scopeFlag != 0;
    const short result = qm_WriteFile(spec.FullPath(), options);
    if (result == 1)
        status_Port().ui_ShowStatus(kStatusHint, 0,
                                    IString_Text(kTextWritten, "The quad mesh file is written.").c_str());
    // The result is held until here so that the marks come off after a failed write too.
    DOC_MarkSaveSelection(kind, 0);
    return result;
}

void kelMeshFilterC::BuildControls() {
    // Each vertical coordinate below adds y: the frame's top edge at 21 units becomes 271 when the
    // controls are lowered.
    const int16_t y = lowerOptions_ != 0 ? kLowerBy : 0;
    auto place = [this](kelControl* control) { filter_PlaceControl(ownerDialog, optionPage_, control); };
    groupFrame_ =
        new kelBoxControl(ownerDialog, -1, kFrameEtched, filter_UnitRect(157, y + 21, 280, y + 100));
    groupTitle_ = new kelTextControl(ownerDialog, -1, 0, IString_Text(kTextFormat, "Format").c_str(),
                                     filter_UnitRect(162, y + 24, 275, y + 36));
    // The group flag sits on the first radio button alone; the two that follow are made without it
    // and belong to the group it starts.
    formatRadio_[0] = new kelRadioBtnControl(ownerDialog, MESH_FILTER_QUAD_ID, kFlagGroup,
                                             IString_Text(kTextQuad, "Quad mesh").c_str(),
                                             filter_UnitRect(165, y + 38, 226, y + 55));
    formatRadio_[1] = new kelRadioBtnControl(ownerDialog, MESH_FILTER_PANEL_ID, 0,
                                             IString_Text(kTextPanel, "Panel code (CMARC)").c_str(),
                                             filter_UnitRect(165, y + 58, 226, y + 74));
    formatRadio_[2] = new kelRadioBtnControl(ownerDialog, MESH_FILTER_OTHER_ID, 0,
                                             IString_Text(kTextOther, "Other").c_str(),
                                             filter_UnitRect(165, y + 77, 228, y + 93));
    headerCheck_ = new kelCheckBtnControl(ownerDialog, MESH_FILTER_HEADER_ID, kFlagTabStop,
                                          IString_Text(kTextHeader, "Header and footer").c_str(),
                                          filter_UnitRect(166, y + 111, 271, y + 128));
    place(groupFrame_);
    place(groupTitle_);
    for (kelRadioBtnControl* radio : formatRadio_)
        place(radio);
    place(headerCheck_);
}

int16_t kelMeshFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (!ExportPage())
        return 0;
    // The stored options are read just once, when the controls are built. Showing the page again
    // keeps the values taken over by OK even if they are not saved yet.
    if (groupFrame_ == nullptr) {
        BuildControls();
        LoadOptions();
    }
    groupFrame_->Show(1);
    groupTitle_->Show(1);
    for (int i = 0; i < 3; ++i) {
        // Formats count from 1 and the buttons from 0: quadFormat 2 checks formatRadio_[1]. A
        // stored number outside 1 to 3 checks none of them.
        formatRadio_[i]->SetCheck(quadFormat == i + 1);
        formatRadio_[i]->Show(1);
    }
    formatRadio_[2]->Enable(0);
    headerCheck_->SetCheck(headerFooter != 0 ? 1 : 0);
    headerCheck_->Show(1);
    // The header box is open for panel code alone. HandleEvent repeats this rule while the user
    // clicks, since quadFormat itself does not change before OK.
    headerCheck_->Enable(quadFormat == QM_FORMAT_PANEL ? 1 : 0);
    return 1;
}

int16_t kelMeshFilterC::HideOptions() {
    // A page that was never built counts as hidden, so the answer is 1 here as well.
    if (!ExportPage() || groupFrame_ == nullptr)
        return 1;
    groupFrame_->Show(0);
    groupTitle_->Show(0);
    for (kelRadioBtnControl* radio : formatRadio_)
        radio->Show(0);
    headerCheck_->Show(0);
    return 1;
}

void kelMeshFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (importDirection != 0 || event == nullptr || groupFrame_ == nullptr)
        return;
    if (kel_ButtonPushed(event, controlId, FILTER_ID_OK)) {
        // The first checked button decides, and the format is its index plus 1. With none checked,
        // quadFormat keeps its value.
        for (int i = 0; i < 3; ++i)
            if (formatRadio_[i]->IsChecked()) {
                quadFormat = static_cast<int16_t>(i + 1);
                break;
            }
        headerFooter = headerCheck_->IsChecked() ? 1 : 0;
    } else if (event->group == KEL_GROUP_RADIOBTN && event->code == KEL_RADIO_CLICKED &&
               controlId >= MESH_FILTER_QUAD_ID && controlId <= MESH_FILTER_OTHER_ID) {
        // The boilerplate belongs to panel-code output only.
        headerCheck_->Enable(formatRadio_[1]->IsChecked() ? 1 : 0);
        event->result = 1;
    }
}

void kelMeshFilterC::SaveOptions() {
    // The settings file is the owner's, so a filter without a dialog stores nothing and keeps its
    // fields as they are.
    if (ownerDialog == nullptr)
        return;
    IniFile ini(OptionsFile(), true);
    ini.WriteShort(SectionName().c_str(), kKeyFormat, quadFormat);
    ini.WriteShort(SectionName().c_str(), kKeyHeader, headerFooter != 0 ? 1 : 0);
}

void kelMeshFilterC::LoadOptions() {
    if (ownerDialog == nullptr)
        return;
    IniFile ini(OptionsFile(), true);
    // A missing key gives the quad mesh layout, and a missing header key gives no header.
    quadFormat = ini.GetShort(SectionName().c_str(), kKeyFormat, QM_FORMAT_QUAD);
    headerFooter = ini.GetShort(SectionName().c_str(), kKeyHeader, 0) != 0 ? 1 : 0;
}
