// The older family-format filter: its import page and the import and export
// roads through the foreign-format port.
#include "modeling/files/filters/trkfilter.h"

#include <strings.h>

#include <iterator>

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/filters/filter_merge.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Runs imports and exports of the older family files through the foreign-format port and keeps the
// five import options. One key table drives both saving and loading, the fields hold the values in
// force, and the boxes are a view of them that OK copies back. The page's controls are made once,
// on the first ShowOptions for an import, and group_ is the sign that they exist. The port gets
// the filter itself with each call, so a reader can look at the option fields.
constexpr int16_t kLowerBy = 250;
constexpr uint32_t kTextGroup = 8761, kTextHeal = 8762, kTextFeatures = 8763;
// The layer boxes' texts are those of the drawing filters' page.
constexpr uint32_t kTextCreateLayers = 8159, kTextKeepEmpty = 8160, kTextDisplayAll = 8161;

// Brings a stored or assigned number to 0 or 1, as the boxes and the file expect: 5 and -1 both
// give 1.
int16_t Bit(int16_t value) {
    return value != 0 ? 1 : 0;
}

// Without a box the old value is kept, so confirming before the controls exist changes no option.
int16_t Checked(const kelCheckBtnControl* box, int16_t kept) {
    return box != nullptr ? (box->IsChecked() ? 1 : 0) : kept;
}

}  // namespace

kelTRKFilterC::kelTRKFilterC(kelDialog* owner, int32_t lower, kelCtlPage* page, const char* name)
    : kelFileFilterC(owner, TRK_FILTER_TYPE, name, "tk6", 1, 1, 0), optionPage(page), lowerOptions(lower) {}

int16_t kelTRKFilterC::Import(const FileSpec* given) {
    FileSpec spec;
    // The file is asked for under FILETYPE_LEGACY_3D, not under the filter's own type code.
    if (!filter_FileToRead(given, FILETYPE_LEGACY_3D, &spec))
        return 0;
    return filter_MergeImport(&spec, scopeFlag, [&]() -> int16_t {
        // A port result other than 1 becomes 0 and leaves the links alone. After a good read they
        // are regenerated inside the import callback, before it reports success to
        // filter_MergeImport.
        if (foreign_Port().Legacy_Import(spec, this) != 1)
            return 0;
        link_RegenerateDirty(0);
        return 1;
    });
}

int16_t kelTRKFilterC::Export(const FileSpec& spec) {
    const int16_t scope = scopeFlag != 0 ? 3 : 2;
    const short kind = scope == 3 ? DOC_SAVE_SELECTION : DOC_SAVE;
    // The marks must be in place before the port writes and be cleared with the same kind
    // afterwards. There is no return between the two calls, so a failed export clears them as
    // well.
    DOC_MarkSaveSelection(kind, 1);
    const int16_t result = foreign_Port().Legacy_Export(spec, scope, this);
    DOC_MarkSaveSelection(kind, 0);
    return result == 1 ? 1 : 0;
}

bool kelTRKFilterC::TakesExtension(const std::string& extension) const {
    // The extension is compared without regard to case and without a dot: "TRK" is taken, ".trk"
    // is not.
    return strcasecmp(extension.c_str(), "tk6") == 0 || strcasecmp(extension.c_str(), "trk") == 0;
}

int16_t kelTRKFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (!HasOptions())
        return 0;
    if (group_ == nullptr) {
        const int16_t y = lowerOptions != 0 ? kLowerBy : 0;
        // Moves a top or bottom edge down when the lowered layout is asked for: down(21) is 271
        // with lowerOptions and 21 without.
        auto down = [y](int v) { return static_cast<int16_t>(v + y); };
        group_ = filter_MakeGroup(ownerDialog, optionPage, kTextGroup, "Import options", 156, down(21), 281,
                                  down(98));
        const FilterCheckRow rows[] = {
            {TRK_ID_CREATE_LAYERS, kTextCreateLayers, "Create layers", 162, down(38), 277, down(51)},
            {TRK_ID_KEEP_EMPTY_LAYERS, kTextKeepEmpty, "Keep empty layers", 162, down(57), 277, down(70)},
            {TRK_ID_DISPLAY_ALL_LAYERS, kTextDisplayAll, "Display all layers", 162, down(76), 277, down(89)},
            {TRK_ID_AUTO_HEAL, kTextHeal, "Heal bodies on reading", 163, down(108), 280, down(124)},
            {TRK_ID_FEATURE_RECOGNITION, kTextFeatures, "Recognise features", 163, down(128), 280, down(144)},
        };
        // Runs parallel to rows: box i is made from row i. A row added or moved in one list only
        // would tie a control id to the wrong member.
        kelCheckBtnControl** boxes[] = {&createLayersBox_, &keepEmptyBox_, &displayAllBox_, &healBox_,
                                        &featuresBox_};
        for (std::size_t i = 0; i < std::size(rows); ++i)
            *boxes[i] = filter_MakeCheckBox(ownerDialog, optionPage, rows[i]);
        // Only the first showing reads the file; later ones fill the boxes from the fields, which
        // drops ticks that were not confirmed.
        LoadOptions();
    }
    const int16_t layers = Bit(CreateLayers);
    group_->Show(1);
    createLayersBox_->SetCheck(layers);
    keepEmptyBox_->SetCheck(Bit(KeepEmptyLayers));
    displayAllBox_->SetCheck(Bit(DisplayAllLayers));
    // Both boxes keep their ticks while disabled, so switching layers off does not lose the two
    // choices.
    keepEmptyBox_->Enable(layers);
    displayAllBox_->Enable(layers);
    healBox_->SetCheck(Bit(AutoHeal));
    filter_ShowControls({createLayersBox_, keepEmptyBox_, displayAllBox_, healBox_}, 1);
    // Feature recognition is not offered: the box stays off, disabled and hidden.
    featuresBox_->SetCheck(0);
    featuresBox_->Enable(0);
    featuresBox_->Show(0);
    return 1;
}

int16_t kelTRKFilterC::HideOptions() {
    if (!HasOptions() || group_ == nullptr)
        return 0;
    filter_ShowControls({group_, createLayersBox_, keepEmptyBox_, displayAllBox_, healBox_, featuresBox_}, 0);
    return 1;
}

void kelTRKFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || !HasOptions() || group_ == nullptr)
        return;
    if (kel_ButtonPushed(event, controlId, FILTER_ID_OK))
        OnConfirm();
    else if (controlId == TRK_ID_CREATE_LAYERS && event->code == KEL_CHECK_CLICKED)
        OnCreateLayersClick(event);
    else if (controlId == TRK_ID_AUTO_HEAL && event->code == KEL_CHECK_CLICKED)
        featuresBox_->Enable(healBox_->IsChecked() ? 1 : 0);
}

void kelTRKFilterC::OnCreateLayersClick(kelEvent* event) {
    const int16_t on = createLayersBox_ != nullptr && createLayersBox_->IsChecked() ? 1 : 0;
    if (keepEmptyBox_ != nullptr && displayAllBox_ != nullptr) {
        keepEmptyBox_->Enable(on);
        displayAllBox_->Enable(on);
    }
    // The event may be null here, so the boxes can be updated without one; a given event gets
    // result 1.
    if (event != nullptr)
        event->result = 1;
}

void kelTRKFilterC::OnConfirm() {
    CreateLayers = Checked(createLayersBox_, CreateLayers);
    KeepEmptyLayers = Checked(keepEmptyBox_, KeepEmptyLayers);
    DisplayAllLayers = Checked(displayAllBox_, DisplayAllLayers);
    AutoHeal = Checked(healBox_, AutoHeal);
    // ShowOptions cleared this box, so an AutoFeatRec loaded as 1 becomes 0 on OK.
    AutoFeatRec = Checked(featuresBox_, AutoFeatRec);
}

namespace {

// One option: its key, the value taken when the key is not stored, and the field it belongs to as
// a pointer to member.
struct KeyRow {
    const char* key;
    int16_t fallback;
    int16_t kelTRKFilterC::*field;
};
// The fallback, not the field's initial value, counts after a load without a stored key:
// AutoFeatRec starts at 0 but then loads as 1. A new option needs a row here to be saved and
// loaded.
constexpr KeyRow kKeys[] = {
    {"CreateLayers", 1, &kelTRKFilterC::CreateLayers},
    {"KeepEmptyLayers", 0, &kelTRKFilterC::KeepEmptyLayers},
    {"DisplayAllLayers", 1, &kelTRKFilterC::DisplayAllLayers},
    {"AutoHeal", 1, &kelTRKFilterC::AutoHeal},
    {"AutoFeatRec", 1, &kelTRKFilterC::AutoFeatRec},
};

}  // namespace

void kelTRKFilterC::SaveOptions() {
    if (!HasOptions())
        return;
    IniFile ini(OptionsFile(), true);
    for (const KeyRow& row : kKeys)
        ini.WriteShort(SectionName().c_str(), row.key, Bit(this->*row.field));
}

void kelTRKFilterC::LoadOptions() {
    if (!HasOptions())
        return;
    IniFile ini(OptionsFile(), true);
    ReadOptions(ini);
}

void kelTRKFilterC::LoadAllOptions() {
    // Needs neither a dialog nor the import direction, unlike LoadOptions, so the options can be
    // loaded without a page.
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
    ReadOptions(ini);
}

void kelTRKFilterC::ReadOptions(IniFile& ini) {
    for (const KeyRow& row : kKeys)
        this->*row.field = Bit(ini.GetShort(SectionName().c_str(), row.key, row.fallback));
}
