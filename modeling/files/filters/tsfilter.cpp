// The solids-program filter: the release table, its export page and the
// generation of an export.
#include "modeling/files/filters/tsfilter.h"

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/nativetag.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Lets the user pick a solids release and makes the native export write in that release's
// generation. The index into kFlavors is the one value that travels: from the options file to
// FlavorExport, to the list's selection, back on OK, and into Export. The page exists for exports
// only.
constexpr int16_t kLowerBy = 250;
constexpr const char* kKeyFlavorExport = "FlavorExport";
// The position in this table is what the options file stores and what the list shows, so
// reordering it would change the meaning of saved choices.
constexpr const char* kFlavors[TS_FLAVOR_COUNT] = {"TS 2000 SP1", "TS 2000", "TS 99 SP1", "TS 99", "TS 98"};

bool InTable(int32_t flavor) {
    return flavor >= 0 && flavor < TS_FLAVOR_COUNT;
}

}  // namespace

const char* ts_FlavorText(int32_t flavor) {
    return InTable(flavor) ? kFlavors[flavor] : nullptr;
}

kelTSFilterC::kelTSFilterC(kelDialog* owner, int32_t lower, kelCtlPage* page, const char* name)
    : kelFileFilterC(owner, TS_FILTER_TYPE, name, "ts", 1, 1, 0), optionPage(page), lowerOptions(lower) {}

int16_t kelTSFilterC::Export(const FileSpec& spec) {
    // The scope object must be a named local: it has to live until the base export has returned. A
    // flavour outside the table, such as 7, passes the generation already in force.
    const FileSaveVersionScope generation(
        InTable(FlavorExport) ? FILE_SaveVersionForSolidsOption(FlavorExport) : FILE_GetSaveVersion());
    return kelFileFilterC::Export(spec);
}

int16_t kelTSFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (!HasOptions())
        return 0;
    if (versionList_ == nullptr) {
        const FilterListFrame frame =
            filter_MakeListFrame(ownerDialog, optionPage, TS_ID_FLAVOR, TS_STR_VERSION, "Solids release",
                                 lowerOptions != 0 ? kLowerBy : 0);
        versionGroup_ = frame.group;
        versionList_ = frame.list;
        // Filled in table order, so a list index can be used as a flavour without translation.
        for (const char* flavor : kFlavors)
            versionList_->AddString(flavor);
        LoadOptions();
    }
    versionGroup_->Show(1);
    versionList_->SetCurSel(InTable(FlavorExport) ? FlavorExport : -1);
    versionList_->Show(1);
    return 1;
}

int16_t kelTSFilterC::HideOptions() {
    if (!HasOptions())
        return 0;
    filter_ShowControls({versionGroup_, versionList_}, 0);
    return 1;
}

void kelTSFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    // A choice in the list counts only when OK is pressed.
    if (event == nullptr || !HasOptions() || !kel_ButtonPushed(event, controlId, FILTER_ID_OK))
        return;
    // With nothing selected the index is negative and the earlier flavour stays.
    if (const int32_t flavor = filter_SelectedIndex(versionList_); flavor >= 0)
        FlavorExport = flavor;
}

void kelTSFilterC::SaveOptions() {
    if (!HasOptions())
        return;
    IniFile ini(OptionsFile(), true);
    ini.WriteUINT32(SectionName().c_str(), kKeyFlavorExport, static_cast<uint32_t>(FlavorExport));
}

void kelTSFilterC::LoadOptions() {
    if (!HasOptions())
        return;
    IniFile ini(OptionsFile(), true);
    ReadOptions(ini);
}

void kelTSFilterC::LoadAllOptions() {
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
    ReadOptions(ini);
}

void kelTSFilterC::ReadOptions(IniFile& ini) {
    // The number is taken as read, without a range check; Export, ShowOptions and ts_FlavorText
    // test it with InTable themselves.
    FlavorExport = static_cast<int32_t>(ini.GetUINT32(SectionName().c_str(), kKeyFlavorExport, 0));
}
