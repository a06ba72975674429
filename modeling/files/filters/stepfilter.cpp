// The STEP filter: the repair option and the import and export roads through
// the STEP reader and writer.
#include "modeling/files/filters/stepfilter.h"

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/filters/filter_merge.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int16_t kLowerBy = 250;
constexpr const char* kKeyAutoRepair = "AutoRepair";

}  // namespace

kelSTEPFilterC::kelSTEPFilterC(kelDialog* owner, int32_t lower, kelCtlPage* page, const char* name)
    : kelFileFilterC(owner, STEP_FILTER_TYPE, name, "stp", 1, 1, 1), optionPage(page), lowerOptions(lower) {}

int16_t kelSTEPFilterC::Import(const FileSpec* given) {
    FileSpec spec;
    if (!filter_FileToRead(given, typeCode, &spec))
        return 0;
    return filter_MergeImport(
        &spec, scopeFlag, [&]() -> int16_t { return foreign_Port().STEP_Import(spec, this) == 1 ? 1 : 0; });
}

int16_t kelSTEPFilterC::Export(const FileSpec& spec) {
    const int16_t scope = scopeFlag != 0 ? 3 : 2;
    const short kind = scope == 3 ? DOC_SAVE_SELECTION : DOC_SAVE;
    DOC_MarkSaveSelection(kind, 1);
    const int16_t result = foreign_Port().STEP_Export(spec, scope, this);
    DOC_MarkSaveSelection(kind, 0);
    return result == 1 ? 1 : 0;
}

int16_t kelSTEPFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (ownerDialog == nullptr || forImport == 0)
        return 0;
    if (repairBox_ == nullptr) {
        const int16_t y = lowerOptions != 0 ? kLowerBy : 0;
        repairBox_ =
            filter_MakeCheckBox(ownerDialog, optionPage,
                                {STEP_ID_AUTO_REPAIR, STEP_STR_AUTO_REPAIR, "Repair bodies on reading", 163,
                                 static_cast<int16_t>(25 + y), 280, static_cast<int16_t>(41 + y)});
        LoadOptions();
    }
    repairBox_->SetCheck(AutoRepair != 0 ? 1 : 0);
    repairBox_->Enable(1);
    repairBox_->Show(1);
    return 1;
}

int16_t kelSTEPFilterC::HideOptions() {
    if (ownerDialog == nullptr)
        return 0;
    if (importDirection != 0 && repairBox_ != nullptr)
        repairBox_->Show(0);
    return 1;
}

void kelSTEPFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event != nullptr && importDirection != 0 && repairBox_ != nullptr &&
        kel_ButtonPushed(event, controlId, FILTER_ID_OK))
        AutoRepair = repairBox_->IsChecked() ? 1 : 0;
}

void kelSTEPFilterC::SaveOptions() {
    if (ownerDialog == nullptr || importDirection == 0)
        return;
    IniFile ini(OptionsFile(), true);
    ini.WriteShort(SectionName().c_str(), kKeyAutoRepair, AutoRepair != 0 ? 1 : 0);
}

void kelSTEPFilterC::LoadOptions() {
    if (ownerDialog == nullptr || importDirection == 0)
        return;
    IniFile ini(OptionsFile(), true);
    ReadOptions(ini);
}

void kelSTEPFilterC::LoadAllOptions() {
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
    ReadOptions(ini);
}

void kelSTEPFilterC::ReadOptions(IniFile& ini) {
    AutoRepair = ini.GetShort(SectionName().c_str(), kKeyAutoRepair, 1) != 0 ? 1 : 0;
}
