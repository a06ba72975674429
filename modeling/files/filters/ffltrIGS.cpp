// The IGES filter: options, the page of each direction, and the import and
// export roads through the IGES translator.
#include "modeling/files/filters/ffltrIGS.h"

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/filters/filter_merge.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int16_t kTypeIges = IGES_FILTER_TYPE;
// Added to the vertical coordinates when lowerOptions is set: the trimming frame then starts at
// 285 instead of 68.
constexpr int16_t kLowerBy = 217;
constexpr int32_t kGroupId = -1;
constexpr uint32_t kGroupFlags = 0x20000000;
constexpr uint32_t kTabStop = 0x10000000;

constexpr const char* kKeyFlavorImport = "FlavorImport";
constexpr const char* kKeyAutoHeal = "AutoHeal";
constexpr const char* kKeyTrimCrvOpt = "TrimCrvOpt";
constexpr const char* kKeyFlavorExport = "FlavorExport";
constexpr const char* kKeyWriteMSBO = "WriteMSBO";
constexpr const char* kKeyWrite2dCurves = "Write2dCurves";
constexpr const char* kKeyWriteSilhouette = "WriteSilhouette";
constexpr const char* kKeyTrimmedAsNurbs = "WriteTrimmedSurfacesAsNurbs";
constexpr const char* kKeyUnits = "Units";

constexpr uint32_t kTextFlavor = 8171, kTextSolids = 8172, kTextDefaultFlavor = 8173, kTextHeal = 8174;
constexpr uint32_t kTextTrimmedSurfaces = 8175, kTextCurves = 8176, kTextCurvesFirst = 8177;
constexpr uint32_t kTextCurvesSecond = 8178, kTextSilhouette = 8179, kTextUnits = FILTER_STR_UNITS;
constexpr uint32_t kTextTrimCurves = 8189;

// Flavour 0 is "Default" and has no entry here, so flavour n is kNamedFlavors[n - 1]; flavour 1 is
// "AutoCAD". The list position is stored as the flavour, so the order must match the IGES_FLAVOR
// constants. The import list takes its names from the front of the same table and must not be
// longer than the export list.
constexpr const char* kNamedFlavors[IGES_EXPORT_FLAVORS - 1] = {"AutoCAD",    "SolidWorks", "Trisk v3.0",
                                                                "Trisk v2.7", "Pro/E",      "Alias"};

struct TrimRow {
    uint32_t text;
    const char* fallback;
    int32_t data;
};
// The data value, not the row position, is what TrimCrvOpt holds and the settings file stores.
// Rows can therefore be moved without changing the meaning of stored options, as long as each
// keeps its number.
constexpr TrimRow kTrimRows[] = {
    {kTextDefaultFlavor, "Default", -1},
    {8190, "Prefer 2D curves", 2},
    {8191, "Prefer 3D curves", 3},
};

int16_t Bit(int16_t value) {
    return value != 0 ? 1 : 0;
}

std::string Text(uint32_t id, const char* fallback) {
    return IString_Text(id, fallback);
}

void ShowIf(kelControl* control, bool shown) {
    if (control != nullptr)
        control->Show(shown ? 1 : 0);
}

}  // namespace

// Gives 1 or 2 for any input. Pro/E forces 2 and Trisk v3.0 forces 1, whatever was chosen; for the
// others 1 stays 1 and everything else, a stray 0 or 7 included, becomes 2.
int16_t iges_CurveChoice(int32_t flavor, int16_t choice) {
    if (flavor == IGES_FLAVOR_PROE)
        choice = 2;
    return flavor == IGES_FLAVOR_TRISK30 || choice == 1 ? 1 : 2;
}

kelIGSFilterC::kelIGSFilterC(kelDialog* owner, int32_t lower, kelCtlPage* page)
    : kelFileFilterC(owner, kTypeIges, IGES_FILTER_SECTION, "igs", 1, 1, 1),
      optionPage(page),
      lowerOptions(lower) {}

int16_t kelIGSFilterC::Import(const FileSpec* given) {
    FileSpec spec;
    if (given != nullptr)
        spec = *given;
    else if (win_OpenFileRequest(&spec, typeCode) == 0)
        return 0;
    // The translator gets this filter and can read the option fields from it, so they must be set
    // before the call. The lambda uses the local spec by reference and has to run before Import
    // returns.
    return filter_MergeImport(
        &spec, scopeFlag, [&]() -> int16_t { return foreign_Port().IGES_Import(spec, this) == 1 ? 1 : 0; });
}

// The mark set before the write must be taken back with the same kind after it, on failure too;
// the result is therefore kept and judged after the second call. Results other than 1 count as
// failure.
int16_t kelIGSFilterC::Export(const FileSpec& spec) {
    const int16_t scope = scopeFlag != 0 ? 3 : 2;
    const short kind = scope == 3 ? DOC_SAVE_SELECTION : DOC_SAVE;
    DOC_MarkSaveSelection(kind, 1);
    const int16_t result = foreign_Port().IGES_Export(spec, scope, this);
    DOC_MarkSaveSelection(kind, 0);
    return result == 1 ? 1 : 0;
}

// Ignores the caller's third argument and passes 1 to the base in every case.
int16_t kelIGSFilterC::RewriteLineEnds(const std::string& path, const std::string& lineEnd, int16_t) {
    return kelFileFilterC::RewriteLineEnds(path, lineEnd, 1);
}

// The flavour frame and list both pages open with.
void kelIGSFilterC::BuildFlavorControls(int16_t y) {
    const FilterListFrame frame =
        filter_MakeListFrame(ownerDialog, optionPage, IGES_ID_FLAVOR, kTextFlavor, "Flavor", y);
    flavorGroup_ = frame.group;
    flavorList_ = frame.list;
}

// Fills the lists once, here, because their entries do not change later. The trimming list is made
// with KEL_OBJ_ITEM_DATA, as its rows carry data values. solidsBox_ is the healing box on this
// page and gets another meaning on the export page.
void kelIGSFilterC::BuildImportPage(int16_t y) {
    kelDialog* d = ownerDialog;
    kelCtlPage* p = optionPage;
    BuildFlavorControls(y);
    trimGroup_ = filter_Place(
        d, p,
        new kelGroupControl(d, kGroupId, kGroupFlags, Text(kTextTrimCurves, "Trimming curves").c_str(),
                            filter_UnitRect(157, 68 + y, 280, 111 + y)));
    trimList_ = filter_Place(d, p,
                             new kelDropDownControl(d, IGES_ID_TRIM_CURVES, kTabStop | KEL_OBJ_ITEM_DATA,
                                                    filter_UnitRect(162, 84 + y, 275, 236 + y)));
    solidsBox_ = filter_Place(
        d, p,
        new kelCheckBtnControl(d, IGES_ID_SOLIDS, kTabStop, Text(kTextHeal, "Heal bodies").c_str(),
                               filter_UnitRect(163, 121 + y, 280, 137 + y)));
    flavorList_->AddString(Text(kTextDefaultFlavor, "Default").c_str());
    for (int32_t i = 1; i < IGES_IMPORT_FLAVORS; ++i)
        flavorList_->AddString(kNamedFlavors[i - 1]);
    for (const TrimRow& row : kTrimRows)
        trimList_->AddItem(Text(row.text, row.fallback).c_str(), row.data);
}

// Uses the same flavour members and solidsBox_ as the import page, so a filter can hold one of the
// two pages but not both. The units list stays empty until ShowOptions fills it.
void kelIGSFilterC::BuildExportPage(int16_t y) {
    kelDialog* d = ownerDialog;
    kelCtlPage* p = optionPage;
    BuildFlavorControls(y);
    solidsBox_ = filter_Place(
        d, p,
        new kelCheckBtnControl(d, IGES_ID_SOLIDS, kTabStop, Text(kTextSolids, "Write solids as MSBO").c_str(),
                               filter_UnitRect(153, 63 + y, 280, 89 + y)));
    trimmedBox_ =
        filter_Place(d, p,
                     new kelCheckBtnControl(d, IGES_ID_TRIMMED_SURFACES, kTabStop,
                                            Text(kTextTrimmedSurfaces, "Trimmed surfaces as NURBS").c_str(),
                                            filter_UnitRect(153, 83 + y, 280, 114 + y)));
    curvesGroup_ =
        filter_Place(d, p,
                     new kelGroupControl(d, kGroupId, kGroupFlags, Text(kTextCurves, "2D curves").c_str(),
                                         filter_UnitRect(157, 112 + y, 280, 163 + y)));
    firstCurves_ = filter_Place(d, p,
                                new kelRadioBtnControl(d, IGES_ID_CURVES_FIRST, kTabStop | kGroupFlags,
                                                       Text(kTextCurvesFirst, "Write 2D curves").c_str(),
                                                       filter_UnitRect(165, 127 + y, 265, 143 + y)));
    secondCurves_ =
        filter_Place(d, p,
                     new kelRadioBtnControl(d, IGES_ID_CURVES_SECOND, kTabStop,
                                            Text(kTextCurvesSecond, "Write 3D curves only").c_str(),
                                            filter_UnitRect(165, 144 + y, 265, 160 + y)));
    unitsGroup_ =
        filter_Place(d, p,
                     new kelGroupControl(d, kGroupId, kGroupFlags, Text(kTextUnits, "Units").c_str(),
                                         filter_UnitRect(157, 164 + y, 280, 207 + y)));
    unitsList_ = filter_Place(
        d, p,
        new kelDropDownControl(d, IGES_ID_UNITS, kTabStop, filter_UnitRect(162, 181 + y, 275, 334 + y)));
    flavorList_->AddString(Text(kTextDefaultFlavor, "Default").c_str());
    for (const char* name : kNamedFlavors)
        flavorList_->AddString(name);
}

// Fits the export page to a flavour; it runs when the page is shown and at each change in the
// flavour list. Captions, checks and visibility are all set from the fields, so a box's state must
// be in its field before this is called. solidsBox_ and trimmedBox_ must exist; the other controls
// may be null.
void kelIGSFilterC::ShowFlavorControls(int32_t flavor) {
    const bool trisk27 = flavor == IGES_FLAVOR_TRISK27;
    // One box serves two options: for Trisk v2.7 it stands for WriteSilhouette, for the rest for
    // WriteMSBO. HandleEvent makes the same choice when it reads the box, and the two places must
    // agree.
    solidsBox_->SetText(trisk27 ? Text(kTextSilhouette, "Write silhouette edges").c_str()
                                : Text(kTextSolids, "Write solids as MSBO").c_str());
    solidsBox_->SetCheck(Bit(trisk27 ? WriteSilhouette : WriteMSBO));
    ShowIf(solidsBox_, flavor != IGES_FLAVOR_TRISK30 && flavor != IGES_FLAVOR_ALIAS);
    trimmedBox_->SetCheck(Bit(WriteTrimmedSurfacesAsNurbs));
    ShowIf(trimmedBox_, !trisk27);
    // The forced choice is written back to the field. With 1 chosen, a switch to Pro/E sets 2, and
    // going back to "Default" keeps 2, since that flavour accepts it.
    Write2dCurves = iges_CurveChoice(flavor, Write2dCurves);
    if (firstCurves_ != nullptr && secondCurves_ != nullptr) {
        firstCurves_->SetCheck(Write2dCurves == 1);
        secondCurves_->SetCheck(Write2dCurves != 1);
    }
    // The curve choice is hidden for the two flavours that fix it and for Trisk v2.7.
    const bool curves = flavor != IGES_FLAVOR_TRISK30 && !trisk27 && flavor != IGES_FLAVOR_PROE;
    ShowIf(curvesGroup_, curves);
    ShowIf(firstCurves_, curves);
    ShowIf(secondCurves_, curves);
}

int16_t kelIGSFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (ownerDialog == nullptr)
        return 0;
    // The page is built once, for the direction asked for first, and the options are read at that
    // moment. Later calls show the fields as they are.
    if (flavorGroup_ == nullptr) {
        const int16_t y = lowerOptions != 0 ? kLowerBy : 0;
        if (forImport != 0)
            BuildImportPage(y);
        else
            BuildExportPage(y);
        builtFor_ = forImport != 0 ? 1 : 0;
        LoadOptions();
    }
    // The page serves the direction it was built for.
    if (builtFor_ != (forImport != 0 ? 1 : 0))
        return 0;
    if (forImport != 0) {
        if (flavorGroup_ == nullptr || flavorList_ == nullptr || trimGroup_ == nullptr ||
            trimList_ == nullptr || solidsBox_ == nullptr)
            return 0;
        flavorGroup_->Show(1);
        flavorList_->SetCurSel(FlavorImport >= 0 && FlavorImport < IGES_IMPORT_FLAVORS ? FlavorImport : -1);
        flavorList_->Show(1);
        solidsBox_->SetText(Text(kTextHeal, "Heal bodies").c_str());
        solidsBox_->SetCheck(Bit(AutoHeal));
        solidsBox_->Show(1);
        trimGroup_->Show(1);
        int32_t found = -1;
        // A stored value that matches no row, such as 7, leaves the list without a selection;
        // HandleEvent then has no data to take and TrimCrvOpt is kept.
        if (!trimList_->SelectByData(TrimCrvOpt, &found))
            trimList_->SetCurSel(-1);
        trimList_->Show(1);
        return 1;
    }
    if (flavorGroup_ == nullptr || flavorList_ == nullptr || solidsBox_ == nullptr || trimmedBox_ == nullptr)
        return 0;
    flavorGroup_->Show(1);
    flavorList_->SetCurSel(FlavorExport >= 0 && FlavorExport < IGES_EXPORT_FLAVORS ? FlavorExport : -1);
    flavorList_->Show(1);
    ShowFlavorControls(FlavorExport);
    // An open document's unit takes the place of the stored one at each show of the export page.
    if (DOC_CurrentDocument() != nullptr)
        Units = filter_UnitsEntryOfDocumentUnit(UNIT_GetDocumentUnit());
    if (unitsList_ != nullptr) {
        filter_FillUnitsList(unitsList_);
        unitsList_->SetCurSel(Units >= 0 && Units < FILTER_UNITS_COUNT ? Units : -1);
        unitsList_->Show(1);
    }
    ShowIf(unitsGroup_, true);
    return 1;
}

int16_t kelIGSFilterC::HideOptions() {
    if (ownerDialog == nullptr)
        return 0;
    // Runs over the controls of both pages; those of the page that was not built are null and are
    // skipped. The list names its element type because the pointers are of different classes.
    for (kelControl* c : std::initializer_list<kelControl*>{
             flavorGroup_, flavorList_, trimGroup_, trimList_, solidsBox_, trimmedBox_, curvesGroup_,
             firstCurves_, secondCurves_, unitsGroup_, unitsList_})
        ShowIf(c, false);
    return 1;
}

// Import options are taken over on OK alone. Export options are also taken over at each click,
// because a change of flavour redraws the boxes from the fields and would otherwise lose what the
// user had just set.
void kelIGSFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || builtFor_ == -1)
        return;
    const int32_t flavor = filter_SelectedIndex(flavorList_);
    if (importDirection != 0) {
        if (!kel_ButtonPushed(event, controlId, FILTER_ID_OK))
            return;
        if (flavor >= 0)
            FlavorImport = flavor;
        if (solidsBox_ != nullptr)
            AutoHeal = solidsBox_->IsChecked() ? 1 : 0;
        intptr_t data = 0;
        if (trimList_ != nullptr && trimList_->GetSelData(&data, nullptr))
            TrimCrvOpt = static_cast<int32_t>(data);
        return;
    }
    // With no entry selected the units fall back to entry 0.
    auto readUnits = [this] {
        const int32_t units = filter_SelectedIndex(unitsList_);
        Units = static_cast<int16_t>(units >= 0 ? units : 0);
    };
    if (controlId == FILTER_ID_OK) {
        readUnits();
        if (event->code != KEL_BTN_PRESSED)
            return;
        // Must come before the solids box is read, since the new FlavorExport decides which field
        // the box belongs to. Without a selection the former flavour stays and decides.
        if (flavor >= 0)
            FlavorExport = flavor;
        if (solidsBox_ != nullptr)
            (FlavorExport == IGES_FLAVOR_TRISK27 ? WriteSilhouette : WriteMSBO) =
                solidsBox_->IsChecked() ? 1 : 0;
        if (trimmedBox_ != nullptr)
            WriteTrimmedSurfacesAsNurbs = trimmedBox_->IsChecked() ? 1 : 0;
        // Two radio buttons give one number: 1 when the first is set, otherwise 2.
        if (firstCurves_ != nullptr)
            Write2dCurves = firstCurves_->IsChecked() ? 1 : 2;
        readUnits();
        return;
    }
    // The flavour tells what the solids box means, so without a selected flavour no control event
    // is taken.
    if (flavor < 0)
        return;
    // The newly selected flavour is passed on for display, while FlavorExport waits for OK.
    if (controlId == IGES_ID_FLAVOR && event->code == KEL_LIST_SELCHANGE) {
        ShowFlavorControls(flavor);
    } else if (controlId == IGES_ID_SOLIDS && event->code == KEL_CHECK_CLICKED && solidsBox_ != nullptr) {
        (flavor == IGES_FLAVOR_TRISK27 ? WriteSilhouette : WriteMSBO) = solidsBox_->IsChecked() ? 1 : 0;
    } else if (controlId == IGES_ID_TRIMMED_SURFACES && event->code == KEL_CHECK_CLICKED &&
               trimmedBox_ != nullptr) {
        WriteTrimmedSurfacesAsNurbs = trimmedBox_->IsChecked() ? 1 : 0;
    } else if ((controlId == IGES_ID_CURVES_FIRST || controlId == IGES_ID_CURVES_SECOND) &&
               event->code == KEL_RADIO_CLICKED && firstCurves_ != nullptr) {
        Write2dCurves = firstCurves_->IsChecked() ? 1 : 2;
    }
}

void kelIGSFilterC::LoadImportKeys(IniFile& ini) {
    const char* s = SectionName().c_str();
    FlavorImport = static_cast<int32_t>(ini.GetUINT32(s, kKeyFlavorImport, 0));
    AutoHeal = Bit(ini.GetShort(s, kKeyAutoHeal, 1));
    // The default -1 is the data value of the "Default" row. It goes through the unsigned call as
    // 4294967295 and the cast turns it back into -1.
    TrimCrvOpt = static_cast<int32_t>(ini.GetUINT32(s, kKeyTrimCrvOpt, static_cast<uint32_t>(-1)));
}

void kelIGSFilterC::LoadExportKeys(IniFile& ini) {
    const char* s = SectionName().c_str();
    FlavorExport = static_cast<int32_t>(ini.GetUINT32(s, kKeyFlavorExport, 0));
    WriteMSBO = Bit(ini.GetShort(s, kKeyWriteMSBO, 1));
    // Not passed through Bit, because this option is 1 or 2 and Bit would turn a stored 2 into 1.
    // ShowFlavorControls brings other values into range.
    Write2dCurves = ini.GetShort(s, kKeyWrite2dCurves, 1);
    WriteSilhouette = Bit(ini.GetShort(s, kKeyWriteSilhouette, 0));
    WriteTrimmedSurfacesAsNurbs = Bit(ini.GetShort(s, kKeyTrimmedAsNurbs, 1));
    Units = ini.GetShort(s, kKeyUnits, 0);
}

// Stores the current direction's keys, so saving an import page leaves the export keys as they
// were.
void kelIGSFilterC::SaveOptions() {
    if (ownerDialog == nullptr)
        return;
    IniFile ini(OptionsFile(), true);
    const char* s = SectionName().c_str();
    if (importDirection != 0) {
        ini.WriteUINT32(s, kKeyFlavorImport, static_cast<uint32_t>(FlavorImport));
        ini.WriteShort(s, kKeyAutoHeal, Bit(AutoHeal));
        ini.WriteUINT32(s, kKeyTrimCrvOpt, static_cast<uint32_t>(TrimCrvOpt));
    } else {
        ini.WriteUINT32(s, kKeyFlavorExport, static_cast<uint32_t>(FlavorExport));
        ini.WriteShort(s, kKeyWriteMSBO, Bit(WriteMSBO));
        ini.WriteShort(s, kKeyWrite2dCurves, Write2dCurves);
        ini.WriteShort(s, kKeyWriteSilhouette, Bit(WriteSilhouette));
        ini.WriteShort(s, kKeyTrimmedAsNurbs, Bit(WriteTrimmedSurfacesAsNurbs));
        ini.WriteShort(s, kKeyUnits, Units);
    }
}

void kelIGSFilterC::LoadOptions() {
    if (ownerDialog == nullptr)
        return;
    IniFile ini(OptionsFile(), true);
    if (importDirection != 0)
        LoadImportKeys(ini);
    else
        LoadExportKeys(ini);
}

// Needs no dialog and reads both key sets whatever importDirection says. The sets touch different
// fields, so the order of the two calls does not matter.
void kelIGSFilterC::LoadAllOptions() {
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
    LoadImportKeys(ini);
    LoadExportKeys(ini);
}
