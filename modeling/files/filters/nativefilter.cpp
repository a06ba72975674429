// The native filter: the export version page and the generation of an export.
#include "modeling/files/filters/nativefilter.h"

#include <string>

#include "modeling/base/filetypes.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/nativetag.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/templates/templates.h"

namespace {

// Lets the user choose the release form in which a document is exported, and writes it so. One
// index runs through all the steps: it is the row in the list, the number kept in the settings and
// the option handed to FILE_SaveVersionForNativeOption. ShowOptions builds the page once and loads
// the index, HandleEvent takes the selected row over at OK, and Export puts the matching
// generation in force around the base class's export.
constexpr const char* kKeyFlavor = "FlavorExport";
constexpr const char* kNativeExtension = "tx";
// The page's title and the list entry of the current release.
constexpr uint32_t kTextVersionTitle = 8000;
constexpr uint32_t kTextCurrentRelease = 8001;
// How far the controls move down when the creator asks for it.
constexpr int16_t kLowerBy = 250;
// The frame's etched look.
constexpr uint32_t kFrameEtched = 0x2;

// The earlier releases' list entries, after the current release.
constexpr const char* kEarlierReleases[NATIVE_FILTER_VERSIONS - 1] = {"v8 SP1 (840)", "v7 SP2", "v6", "v5",
                                                                      "v4"};

}  // namespace

kelTorvexFilterC::kelTorvexFilterC(kelDialog* owner, int32_t lowerOptions, kelCtlPage* optionPage,
                                   const char* name)
    : kelFileFilterC(owner, FILETYPE_NATIVE, name, kNativeExtension, 1, 1, 0),
      optionPage_(optionPage),
      lowerOptions_(lowerOptions) {}

// The controls belong to the page (or the dialog) they were added to.
kelTorvexFilterC::~kelTorvexFilterC() = default;

int16_t kelTorvexFilterC::Export(const FileSpec& spec) {
    // This has to be a named local: it lives until the base export below has returned, and its
    // destructor then ends the chosen generation on each way out, an exception included. An
    // unnamed temporary would end before the export began.
    const FileSaveVersionScope generation(FILE_SaveVersionForNativeOption(exportVersion_));
    return kelFileFilterC::Export(spec);
}

int16_t kelTorvexFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (!HasOptions())
        return 0;
    // The frame stands for the whole page. Later calls skip the building and the loading, so a
    // version taken over at OK is not replaced by the stored one.
    if (versionFrame_ == nullptr) {
        // Lowering adds 250 to the vertical coordinates: the frame's 21 to 64 becomes 271 to 314.
        const int16_t down = lowerOptions_ != 0 ? kLowerBy : 0;
        auto place = [this](kelControl* control) {
            return optionPage_ != nullptr ? optionPage_->AddControl(control, false)
                                          : ownerDialog->AddControl(control);
        };
        versionFrame_ =
            new kelBoxControl(ownerDialog, 0, kFrameEtched, filter_UnitRect(157, 21 + down, 280, 64 + down));
        const std::string title = IString_Text(kTextVersionTitle, "Save as version");
        versionTitle_ = new kelTextControl(ownerDialog, 0, 0, title.c_str(),
                                           filter_UnitRect(162, 25 + down, 275, 35 + down));
        versionList_ = new kelDropDownControl(ownerDialog, NATIVE_FILTER_LIST_ID, 0,
                                              filter_UnitRect(162, 37 + down, 275, 189 + down));
        place(versionFrame_);
        place(versionTitle_);
        place(versionList_);
        // Added first so that row 0 is the current release. The earlier ones follow in table
        // order, which makes v8 SP1 row 1 and v4 row 5, and the rows must stay in step with the
        // stored numbers.
        versionList_->AddString(IString_Text(kTextCurrentRelease, "Current release").c_str());
        for (const char* release : kEarlierReleases)
            versionList_->AddString(release);
        LoadOptions();
    }
    versionFrame_->Show(1);
    versionTitle_->Show(1);
    // A stored version outside the table selects no entry.
    if (exportVersion_ >= 0 && exportVersion_ < NATIVE_FILTER_VERSIONS)
        versionList_->SetCurSel(exportVersion_);
    else
        versionList_->SelectString(nullptr);
    versionList_->Show(1);
    return 1;
}

int16_t kelTorvexFilterC::HideOptions() {
    // Answers 0 when there was nothing to hide, and 1 once the three controls are hidden.
    if (!HasOptions() || versionFrame_ == nullptr)
        return 0;
    versionFrame_->Show(0);
    versionTitle_->Show(0);
    versionList_->Show(0);
    return 1;
}

void kelTorvexFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    // Moving through the list changes nothing by itself; the selection is read when OK is pushed.
    if (!HasOptions() || versionList_ == nullptr || event == nullptr ||
        !kel_ButtonPushed(event, controlId, FILTER_ID_OK))
        return;
    int32_t index = -1;
    // Without a selected row the version stays as it was, so a stored number outside the table
    // outlasts OK until the user picks a row.
    if (versionList_->GetCurSel(&index, nullptr, 0) && index >= 0)
        exportVersion_ = index;
}

void kelTorvexFilterC::SaveOptions() {
    if (!HasOptions())
        return;
    IniFile ini(OptionsFile(), true);
    // The signed index is passed as unsigned and LoadOptions casts it back: -1 goes out as
    // 4294967295 and returns as -1.
    ini.WriteUINT32(SectionName().c_str(), kKeyFlavor, static_cast<uint32_t>(exportVersion_));
}

void kelTorvexFilterC::LoadOptions() {
    if (!HasOptions())
        return;
    IniFile ini(OptionsFile(), true);
    // A missing key gives 0, the current release. The range is not tested here; ShowOptions does
    // that before it selects a row.
    exportVersion_ = static_cast<int32_t>(ini.GetUINT32(SectionName().c_str(), kKeyFlavor, 0));
}
