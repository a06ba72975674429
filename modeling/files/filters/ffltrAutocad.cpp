// The DXF and DWG filters: options, pages, and the import and export roads.
#include "modeling/files/filters/ffltrAutocad.h"

#include <cstring>

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/dwg/dwg_port.h"
#include "modeling/files/dwg/dxfout_scan.h"
#include "modeling/files/filters/filter_merge.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int16_t kTypeDxf = 3;
constexpr int16_t kTypeDwg = 18;
constexpr int16_t kTypeAutocad = 64;
// Added to each vertical coordinate of a page when lowerOptions is set: the layer frame then runs
// from 271 to 348 instead of from 21 to 98.
constexpr int16_t kLowerBy = 250;
// Shared by all the frames. HandleEvent does not compare against it, so the frames need no ids of
// their own.
constexpr int32_t kGroupId = -1;
constexpr uint32_t kGroupFlags = 0x20000000;
constexpr uint32_t kTabStop = 0x10000000;
// The longest file name the redirect builds.
constexpr std::size_t kNameMax = 255;

constexpr const char* kKeyCreateLayers = "CreateLayers";
constexpr const char* kKeyKeepEmptyLayers = "KeepEmptyLayers";
constexpr const char* kKeyDisplayAllLayers = "DisplayAllLayers";
constexpr const char* kKeyUnits = "Units";
constexpr const char* kKeyExportVersion = "ExportVersion";
constexpr const char* kArchiCad = "ArchiCAD";
constexpr const char* kNoDialog = "_pDlg==NULL in AutocadFilter";
constexpr const char* kNoCurrentItem = "Cannot get current item";

// The texts of the page.
constexpr uint32_t kTextDwgLayers = 8158, kTextCreateLayers = 8159, kTextKeepEmpty = 8160,
                   kTextDisplayAll = 8161;
constexpr uint32_t kTextDwgVersion = 8162, kTextLayers = 8169, kTextVersion = 8170;
constexpr uint32_t kTextUnits = FILTER_STR_UNITS, kTextDwgUnits = 8183;
constexpr uint32_t kTextBodiesQuestion = 8181, kTextBodiesTitle = 8182;

struct VersionRow {
    uint32_t text;
    const char* fallback;
};
// The row index is the version number itself: it is the list position, the stored ExportVersion
// and the value handed to StartExport. Index 3, for example, is "2000 (AC1015)". A row inserted in
// the middle would change the meaning of numbers already stored in settings files.
constexpr VersionRow kVersions[DXF_EXPORT_VERSIONS] = {
    {8163, "Release 12 (AC1009)"}, {8164, "Release 13 (AC1012)"}, {8165, "Release 14 (AC1014)"},
    {8166, "2000 (AC1015)"},       {8167, "2004 (AC1018)"},       {8168, "2007 (AC1021)"},
};

// Brings an option word to 0 or 1, so a stored 5 or -1 counts as on.
int16_t Bit(int16_t value) {
    return value != 0 ? 1 : 0;
}

std::string Text(uint32_t id, const char* fallback) {
    return IString_Text(id, fallback);
}

void Check(kelCheckBtnControl* box, int16_t value) {
    if (box != nullptr)
        box->SetCheck(Bit(value));
}

// Reads a box, or gives back the kept value when the box was not built, so OK cannot clear an
// option that has no control.
int16_t Checked(const kelCheckBtnControl* box, int16_t kept) {
    return box != nullptr ? (box->IsChecked() ? 1 : 0) : kept;
}

void ShowIf(kelControl* control, int16_t shown) {
    if (control != nullptr)
        control->Show(shown);
}

void Retitle(kelControl* control, uint32_t id, const char* fallback) {
    if (control != nullptr)
        control->SetText(Text(id, fallback).c_str());
}

}  // namespace

// The entry is the position in the units list, not the code: entry 2 gives 4, and the codes leave
// out 3. Both an entry of -1, which means no selection, and one past the end give -1.
int16_t dxf_UnitsCode(int16_t units) {
    static constexpr int16_t kCodes[FILTER_UNITS_COUNT] = {1, 2, 4, 5, 6};
    return units >= 0 && units < FILTER_UNITS_COUNT ? kCodes[units] : -1;
}

// Works on the bare name, not on a path. "plan.v2.dwg" has its last point before "dwg", so the
// stem is "plan.v2." and the earlier point survives; "plan" becomes "plan." before the extension
// of type 3 is added. The literal "dxf" steps in when the type table has no extension for it.
std::string dxf_RedirectedName(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    std::string stem = dot != std::string::npos ? name.substr(0, dot + 1) : name + ".";
    const char* extension = FILETYPE_ExtById(kTypeDxf);
    std::string result = stem.substr(0, kNameMax) + (extension != nullptr ? extension : "dxf");
    return result.substr(0, kNameMax);
}

kelAutocadFilterC::kelAutocadFilterC(kelDialog* owner, int32_t lower, kelCtlPage* page)
    : kelAutocadFilterC(owner, kTypeAutocad, "Autodesk AutoCAD", "dwg", 1, 1, 0, lower, page) {}

kelAutocadFilterC::kelAutocadFilterC(kelDialog* owner, int16_t type, const char* name, const char* extension,
                                     int16_t reads, int16_t writes, int16_t text, int32_t lower,
                                     kelCtlPage* page)
    : kelFileFilterC(owner, type, name, extension, reads, writes, text),
      optionPage(page),
      lowerOptions(lower) {
    // scopeFlag belongs to the base class, so it cannot stand in the initializer list and is set
    // here. Zero means the whole model for Export, which turns it into scope 2.
    scopeFlag = 0;
}

// A given spec is used as it is; without one the user is asked for a file, and a cancel ends the
// import with 0. The DWG test comes before filter_MergeImport, so a refused drawing does not reach
// the merge at all.
int16_t kelAutocadFilterC::Import(const FileSpec* given) {
    FileSpec spec;
    if (given != nullptr)
        spec = *given;
    else if (win_OpenFileRequest(&spec, typeCode) == 0)
        return 0;
    DwgExchangePort& port = dwg_Port();
    const bool isDwg = typeCode == kTypeDwg;
    if (isDwg && !port.ReadsDwg()) {
        DOC_Services().messageBox(
            DOC_Text(DWG_STR_CANNOT_READ_DWG, "DWG drawings cannot be read; save the drawing as DXF"),
            DOC_Text(DWG_STR_TITLE, "DXF and DWG"));
        return 0;
    }
    // Worked out before the merge; the lambda refers to this local, to spec and to port, and
    // therefore has to run before Import returns.
    const int16_t units = dxf_UnitsCode(Units);
    return filter_MergeImport(&spec, scopeFlag, [&]() -> int16_t {
        if (!port.Import(spec, units, CreateLayers, KeepEmptyLayers, DisplayAllLayers, isDwg))
            return 0;
        // Runs after a successful read and still inside the callback, so the links are regenerated
        // before the merge gets its result. A failed read leaves them alone.
        link_RegenerateDirty(0);
        return 1;
    });
}

// Decides between DXF and DWG and settles the file name. Type 3 writes DXF under the given name.
// Type 64 writes DWG if the port can, and otherwise turns to DXF without a question. Type 18 asks
// before it gives up DWG. On false, target and writeDxf may already have been changed, so the
// caller must not use them.
bool kelAutocadFilterC::ChooseTarget(const FileSpec& given, FileSpec* target, bool* writeDxf) {
    const DocServices& services = DOC_Services();
    const DwgExchangePort& port = dwg_Port();
    *target = given;
    *writeDxf = typeCode != kTypeDwg && !(typeCode == kTypeAutocad && port.WritesDwg());
    // A DXF filter also has writeDxf set, but its name is already the wanted one; redirect
    // therefore stays false for type 3 and the name is not rebuilt.
    bool redirect = typeCode == kTypeAutocad && *writeDxf;
    if (typeCode == kTypeDwg) {
        const int16_t scope = scopeFlag != 0 ? 3 : 2;
        if (ExportVersion != 0 && (DXFOUT_ScanForBodies(scope) & DXFOUT_HAS_BODIES) != 0)
            redirect =
                services.askYesNo(Text(kTextBodiesQuestion,
                                       "The drawing holds solids or surfaces, which this DWG version cannot "
                                       "carry. Export as DXF instead?"),
                                  Text(kTextBodiesTitle, "Export DWG"));
        // Skipped when the user has already agreed to DXF above, so that one answer is enough. If
        // the first question was answered with no, a port that cannot write DWG still leads to
        // this second one, where no ends the export.
        if (!redirect && !port.WritesDwg()) {
            if (!services.askYesNo(
                    DOC_Text(DWG_STR_CANNOT_WRITE_DWG, "DWG drawings cannot be written; export as DXF"),
                    DOC_Text(DWG_STR_TITLE, "DXF and DWG")))
                return false;
            redirect = true;
        }
    }
    if (!redirect)
        return true;
    target->name = dxf_RedirectedName(given.name);
    *writeDxf = true;
    // The name has just been changed to one the caller did not pass in, so an existing file of
    // that name needs its own question. A target that was not redirected leaves above and is not
    // tested here.
    if (FileSpec_Exists(*target) &&
        !services.askYesNo(
            DOC_Text(DXF_STR_REPLACE_DXF, "The file already exists. Replace it?") + "\n" + target->FullPath(),
            DOC_Text(DWG_STR_TITLE, "DXF and DWG")))
        return false;
    return true;
}

// The target is settled first, so a declined question returns before anything is marked. After
// that the two DOC_MarkSaveSelection calls bracket the write and need the same kind; a return
// added between them would leave the mark set.
int16_t kelAutocadFilterC::Export(const FileSpec& given) {
    const int16_t scope = scopeFlag != 0 ? 3 : 2;
    FileSpec target;
    bool writeDxf = true;
    if (!ChooseTarget(given, &target, &writeDxf))
        return 0;
    const short kind = scope == 3 ? DOC_SAVE_SELECTION : DOC_SAVE;
    DOC_MarkSaveSelection(kind, 1);
    // The stored version, which OK keeps in step with the page: an export
    // without a page (batch, no dialog) writes the same version.
    const int16_t version =
        ExportVersion >= 0 && ExportVersion < DXF_EXPORT_VERSIONS ? static_cast<int16_t>(ExportVersion) : 0;
    const int16_t result = dwg_Port().StartExport(target, scope, writeDxf, dxf_UnitsCode(Units), version);
    DOC_MarkSaveSelection(kind, 0);
    // Any writer result other than 1 is reported as a failure.
    return result == 1 ? 1 : 0;
}

// Places the controls and then loads the stored options, but shows and checks nothing; ShowOptions
// does that afterwards from the fields. This order lets the first display carry the stored values.
bool kelAutocadFilterC::BuildImportPage(int16_t y) {
    kelDialog* d = ownerDialog;
    kelCtlPage* p = optionPage;
    layerGroup_ =
        filter_Place(d, p,
                     new kelGroupControl(d, kGroupId, kGroupFlags, Text(kTextLayers, "Layers").c_str(),
                                         filter_UnitRect(168, 21 + y, 272, 98 + y)));
    createLayersBox_ = filter_Place(d, p,
                                    new kelCheckBtnControl(d, DXF_ID_CREATE_LAYERS, kTabStop,
                                                           Text(kTextCreateLayers, "Create layers").c_str(),
                                                           filter_UnitRect(177, 38 + y, 262, 55 + y)));
    keepEmptyBox_ = filter_Place(d, p,
                                 new kelCheckBtnControl(d, DXF_ID_KEEP_EMPTY_LAYERS, kTabStop,
                                                        Text(kTextKeepEmpty, "Keep empty layers").c_str(),
                                                        filter_UnitRect(177, 56 + y, 262, 72 + y)));
    displayAllBox_ = filter_Place(d, p,
                                  new kelCheckBtnControl(d, DXF_ID_DISPLAY_ALL_LAYERS, kTabStop,
                                                         Text(kTextDisplayAll, "Display all layers").c_str(),
                                                         filter_UnitRect(177, 74 + y, 262, 90 + y)));
    importUnitsGroup_ =
        filter_Place(d, p,
                     new kelGroupControl(d, kGroupId, kGroupFlags, Text(kTextUnits, "Units").c_str(),
                                         filter_UnitRect(157, 131 + y, 280, 174 + y)));
    importUnitsList_ = filter_Place(
        d, p, new kelDropDownControl(d, DXF_ID_UNITS, kTabStop, filter_UnitRect(162, 147 + y, 275, 299 + y)));
    // Belongs to the building of the page, so the file is read once for it. A later ShowOptions
    // keeps what OK has put into the fields.
    LoadOptions();
    return true;
}

// Leaves both lists empty. ShowOptions fills them on each call, since the versions offered depend
// on the filter's display text.
bool kelAutocadFilterC::BuildExportPage(int16_t y) {
    kelDialog* d = ownerDialog;
    kelCtlPage* p = optionPage;
    versionGroup_ = filter_Place(
        d, p,
        new kelGroupControl(d, kGroupId, kGroupFlags, Text(kTextVersion, "Export version").c_str(),
                            filter_UnitRect(157, 21 + y, 280, 70 + y)));
    versionList_ = filter_Place(d, p,
                                new kelDropDownControl(d, DXF_ID_EXPORT_VERSION, kTabStop,
                                                       filter_UnitRect(162, 38 + y, 275, 200 + y)));
    exportUnitsGroup_ =
        filter_Place(d, p,
                     new kelGroupControl(d, kGroupId, kGroupFlags, Text(kTextUnits, "Units").c_str(),
                                         filter_UnitRect(157, 81 + y, 280, 124 + y)));
    exportUnitsList_ = filter_Place(
        d, p, new kelDropDownControl(d, DXF_ID_UNITS, kTabStop, filter_UnitRect(162, 97 + y, 275, 249 + y)));
    LoadOptions();
    return true;
}

// The two dependent boxes follow "Create layers". Disabling does not touch their check marks, and
// OK reads them whether enabled or not, so their settings survive while layers are switched off.
void kelAutocadFilterC::EnableLayerBoxes() {
    const int16_t on = createLayersBox_ != nullptr && createLayersBox_->IsChecked() ? 1 : 0;
    if (keepEmptyBox_ != nullptr)
        keepEmptyBox_->Enable(on);
    if (displayAllBox_ != nullptr)
        displayAllBox_->Enable(on);
}

// Each direction has its own page, built when first needed, and one filter can hold both.
// layerGroup_ marks the import page as built and versionList_ the export page. A return of 0 means
// there is no dialog or a needed control is missing.
int16_t kelAutocadFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (ownerDialog == nullptr) {
        LOGGER_Error(kNoDialog, __FILE__, __LINE__);
        return 0;
    }
    const int16_t y = lowerOptions != 0 ? kLowerBy : 0;
    kelDropDownControl* unitsList = nullptr;
    kelGroupControl* unitsGroup = nullptr;
    if (forImport != 0) {
        if (layerGroup_ == nullptr)
            BuildImportPage(y);
        if (layerGroup_ == nullptr || createLayersBox_ == nullptr || keepEmptyBox_ == nullptr ||
            displayAllBox_ == nullptr)
            return 0;
        layerGroup_->Show(1);
        Check(createLayersBox_, CreateLayers);
        Check(keepEmptyBox_, KeepEmptyLayers);
        Check(displayAllBox_, DisplayAllLayers);
        createLayersBox_->Show(1);
        keepEmptyBox_->Show(1);
        displayAllBox_->Show(1);
        // Has to follow the Check calls, because it takes its answer from the box and not from
        // CreateLayers.
        EnableLayerBoxes();
        unitsList = importUnitsList_;
        unitsGroup = importUnitsGroup_;
    } else {
        if (versionList_ == nullptr)
            BuildExportPage(y);
        if (versionList_ == nullptr || versionGroup_ == nullptr)
            return 0;
        versionGroup_->Show(1);
        // The list is filled anew at each show; without the reset the versions would appear twice
        // the second time.
        versionList_->ResetContent();
        versionList_->AddString(Text(kVersions[0].text, kVersions[0].fallback).c_str());
        // The ArchiCAD entry offers the first version alone. Its index is 0, so OK on this page
        // sets ExportVersion to 0, whatever was stored before.
        if (displayText != kArchiCad) {
            for (int32_t i = 1; i < DXF_EXPORT_VERSIONS; ++i)
                versionList_->AddString(Text(kVersions[i].text, kVersions[i].fallback).c_str());
            versionList_->SetCurSel(ExportVersion >= 0 && ExportVersion < DXF_EXPORT_VERSIONS ? ExportVersion
                                                                                              : 0);
        } else {
            versionList_->SetCurSel(0);
        }
        versionList_->Show(1);
        // With a document open, its own unit replaces the previous choice each time the export
        // page is shown. The user can still pick another entry, which OK then takes.
        if (DOC_CurrentDocument() != nullptr)
            Units = filter_UnitsEntryOfDocumentUnit(UNIT_GetDocumentUnit());
        unitsList = exportUnitsList_;
        unitsGroup = exportUnitsGroup_;
    }
    if (unitsList == nullptr || unitsGroup == nullptr)
        return 0;
    filter_FillUnitsList(unitsList);
    // An entry outside the list, such as 9, is shown as no selection rather than as a wrong unit.
    unitsList->SetCurSel(Units >= 0 && Units < FILTER_UNITS_COUNT ? Units : -1);
    unitsList->Show(1);
    unitsGroup->Show(1);
    return 1;
}

int16_t kelAutocadFilterC::HideOptions() {
    if (ownerDialog == nullptr) {
        LOGGER_Error(kNoDialog, __FILE__, __LINE__);
        return 0;
    }
    // Hides the controls of the current direction. Those not built yet are null, which ShowIf
    // passes over.
    if (importDirection != 0) {
        // The casts are needed because a braced list in a range-for must have one element type,
        // and these pointers are of different classes.
        for (kelControl* c :
             {static_cast<kelControl*>(layerGroup_), static_cast<kelControl*>(createLayersBox_),
              static_cast<kelControl*>(keepEmptyBox_), static_cast<kelControl*>(displayAllBox_),
              static_cast<kelControl*>(importUnitsList_), static_cast<kelControl*>(importUnitsGroup_)})
            ShowIf(c, 0);
    } else {
        for (kelControl* c :
             {static_cast<kelControl*>(versionGroup_), static_cast<kelControl*>(versionList_),
              static_cast<kelControl*>(exportUnitsList_), static_cast<kelControl*>(exportUnitsGroup_)})
            ShowIf(c, 0);
    }
    return 1;
}

void kelAutocadFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // The import half. The fields change on OK; until then a click on "Create layers" merely
    // enables or disables the two boxes under it.
    if (importDirection != 0) {
        if (kel_ButtonPushed(event, controlId, FILTER_ID_OK)) {
            CreateLayers = Checked(createLayersBox_, CreateLayers);
            KeepEmptyLayers = Checked(keepEmptyBox_, KeepEmptyLayers);
            DisplayAllLayers = Checked(displayAllBox_, DisplayAllLayers);
            // A negative index means that no entry is selected, and the former Units stays.
            if (const int32_t units = filter_SelectedIndex(importUnitsList_); units >= 0)
                Units = static_cast<int16_t>(units);
        } else if (controlId == DXF_ID_CREATE_LAYERS && event->code == KEL_CHECK_CLICKED) {
            EnableLayerBoxes();
            event->result = 1;
        }
        return;
    }
    if (kel_ButtonPushed(event, controlId, FILTER_ID_OK)) {
        const int32_t version = filter_SelectedIndex(versionList_);
        if (version < 0)
            LOGGER_Error(kNoCurrentItem, __FILE__, __LINE__);
        // Without a selection the version falls back to 0, whereas the units below keep their
        // former value.
        ExportVersion = version >= 0 ? version : 0;
        if (const int32_t units = filter_SelectedIndex(exportUnitsList_); units >= 0)
            Units = static_cast<int16_t>(units);
    }
}

// Writes the keys of the current direction and leaves the other direction's keys in the section
// untouched. Units is stored for import; the export half stores the version alone.
void kelAutocadFilterC::SaveOptions() {
    if (ownerDialog == nullptr)
        return;
    IniFile ini(OptionsFile(), true);
    const char* section = SectionName().c_str();
    if (importDirection != 0) {
        ini.WriteShort(section, kKeyCreateLayers, Bit(CreateLayers));
        ini.WriteShort(section, kKeyKeepEmptyLayers, Bit(KeepEmptyLayers));
        ini.WriteShort(section, kKeyDisplayAllLayers, Bit(DisplayAllLayers));
        // The cast keeps a negative entry intact over the round trip: -1 is written as 65535, and
        // ReadOptions casts it back to -1.
        ini.WriteUShort(section, kKeyUnits, static_cast<uint16_t>(Units));
    } else {
        ini.WriteShort(section, kKeyExportVersion, static_cast<int16_t>(ExportVersion));
    }
}

void kelAutocadFilterC::LoadOptions() {
    if (ownerDialog == nullptr)
        return;
    IniFile ini(OptionsFile(), true);
    ReadOptions(ini);
}

// Goes around the dialog test in LoadOptions, since this road has no dialog, and opens the
// dialogs' settings file itself. As in LoadOptions, importDirection chooses the keys, so it must
// be set before the call.
void kelAutocadFilterC::LoadAllOptions() {
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
    ReadOptions(ini);
}

// The shared reader of both load methods. The defaults equal the initial values of the fields, so
// a missing section gives the same options as a new filter.
void kelAutocadFilterC::ReadOptions(IniFile& ini) {
    const char* section = SectionName().c_str();
    if (importDirection != 0) {
        CreateLayers = Bit(ini.GetShort(section, kKeyCreateLayers, 1));
        KeepEmptyLayers = Bit(ini.GetShort(section, kKeyKeepEmptyLayers, 0));
        DisplayAllLayers = Bit(ini.GetShort(section, kKeyDisplayAllLayers, 1));
        Units = static_cast<int16_t>(ini.GetUShort(section, kKeyUnits, 0));
    } else {
        const int32_t version = ini.GetShort(section, kKeyExportVersion, 0);
        // A number outside the version table, for example 9 against six rows, becomes 0, so the
        // field can be used as an index.
        ExportVersion = version >= 0 && version < DXF_EXPORT_VERSIONS ? version : 0;
    }
}

kelDWGFilterC::kelDWGFilterC(kelDialog* owner, int32_t lower, kelCtlPage* page, const char* name)
    : kelAutocadFilterC(owner, kTypeDwg, name, "dwg", 1, 1, 0, lower, page) {}

// The base builds the page with the general titles and this override replaces them afterwards. One
// direction's frames may not exist yet; Retitle skips those, so all four can be named on each
// call.
int16_t kelDWGFilterC::ShowOptions(int16_t forImport) {
    const int16_t shown = kelAutocadFilterC::ShowOptions(forImport);
    Retitle(layerGroup_, kTextDwgLayers, "DWG layers");
    Retitle(importUnitsGroup_, kTextDwgUnits, "DWG units");
    Retitle(exportUnitsGroup_, kTextDwgUnits, "DWG units");
    Retitle(versionGroup_, kTextDwgVersion, "DWG version");
    return shown;
}

kelDXFFilterC::kelDXFFilterC(kelDialog* owner, int32_t lower, kelCtlPage* page, const char* name)
    : kelAutocadFilterC(owner, kTypeDxf, name, "dxf", 1, 1, 1, lower, page) {}

// With no owner, ShowOptions and HideOptions return 0, and SaveOptions and LoadOptions do nothing.
// The option fields keep their defaults until the caller sets them or calls LoadAllOptions.
kelDXFFilterC::kelDXFFilterC() : kelAutocadFilterC(nullptr, kTypeDxf, "DXF", "dxf", 1, 1, 1, 0, nullptr) {}

// The vector owns the filters, while owner and page are handed on as plain pointers. "2D" and
// "ArchiCAD" are both type 3 and differ in their display text, which also limits the versions that
// the second one offers.
std::vector<std::unique_ptr<kelFileFilterC>> dxf_MakeFilters(kelDialog* owner, kelCtlPage* page,
                                                             FilterList list) {
    std::vector<std::unique_ptr<kelFileFilterC>> filters;
    if (list == FilterList::ByPattern) {
        filters.push_back(std::make_unique<kelDWGFilterC>(owner, 0, page, "*.DWG"));
        filters.push_back(std::make_unique<kelDXFFilterC>(owner, 0, page, "*.DXF"));
    } else {
        filters.push_back(std::make_unique<kelDXFFilterC>(owner, 0, page, "2D"));
        filters.push_back(std::make_unique<kelDXFFilterC>(owner, 0, page, kArchiCad));
        filters.push_back(std::make_unique<kelAutocadFilterC>(owner, 0, page));
    }
    return filters;
}
