// The option pages of the IGES, DXF and DWG filters in a dialog and their
// stored options: the defaults of a missing section, values out of range, the
// flavour table of the IGES export page with its 2D-curve rule, and the keys
// each direction reads and writes.
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/filters/ffltrAutocad.h"
#include "modeling/files/filters/ffltrIGS.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "tests/files/filter_page_fixture.h"

namespace torvex::test {
namespace {

// Tests the option pages through the path a stored option takes. Values are put in the dialog's
// settings file, ShowOptions builds the page for import (1) or export (0) and loads them, Push
// presses OK to copy the controls into the filter's members, and SaveOptions writes those back.
// Pages share the dialog and are found by control id, so a test hides one page before it shows
// another. Visible and Text treat a missing control as hidden or empty.
class FilterPages : public FilterPageTest {
  protected:
    bool Visible(int32_t id) {
        kelControl* c = dialog_->FindControl(id);
        return c != nullptr && c->IsVisible() != 0;
    }
    std::string Text(int32_t id) {
        kelControl* c = dialog_->FindControl(id);
        return c != nullptr ? c->GetWholeText() : std::string();
    }
};

TEST_F(FilterPages, IgesOptionsWithoutTheSectionTakeTheKeyTableDefaults) {
    ASSERT_EQ(File(), FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS));
    kelIGSFilterC fresh(nullptr, 0, nullptr);
    // The constructor leaves 0 and loading makes it 1, which shows that the default comes from the
    // load and not from the member's initial value.
    EXPECT_EQ(fresh.WriteTrimmedSurfacesAsNurbs, 0);
    fresh.LoadAllOptions();
    EXPECT_EQ(fresh.WriteTrimmedSurfacesAsNurbs, 1);
    EXPECT_EQ(fresh.TrimCrvOpt, -1);
    EXPECT_EQ(fresh.AutoHeal, 1);

    kelIGSFilterC paged(dialog_.get(), 0, nullptr);
    ASSERT_EQ(paged.ShowOptions(0), 1);
    EXPECT_EQ(paged.WriteTrimmedSurfacesAsNurbs, 1);
    EXPECT_TRUE(Control<kelCheckBtnControl>(IGES_ID_TRIMMED_SURFACES)->IsChecked());
}

TEST_F(FilterPages, IgesImportKeysAreKeptInRange) {
    // 5 is out of range and loads as 1. The 1 stored for TrimCrvOpt is kept although the list has
    // no item for it.
    Store(IGES_FILTER_SECTION, "AutoHeal", 5);
    Store(IGES_FILTER_SECTION, "TrimCrvOpt", 1);
    kelIGSFilterC iges(dialog_.get(), 0, nullptr);
    ASSERT_EQ(iges.ShowOptions(1), 1);
    EXPECT_EQ(iges.AutoHeal, 1);
    int32_t index = -1;
    EXPECT_FALSE(Control<kelDropDownControl>(IGES_ID_TRIM_CURVES)->GetCurSel(&index, nullptr, 0))
        << "a stored 1 is no item of the list";
    // With nothing selected in the list, OK must leave TrimCrvOpt at its loaded value.
    Push(iges);
    EXPECT_EQ(iges.TrimCrvOpt, 1);
    iges.SaveOptions();
    EXPECT_EQ(Stored(IGES_FILTER_SECTION, "AutoHeal"), "1");
    EXPECT_EQ(Stored(IGES_FILTER_SECTION, "TrimCrvOpt"), "1");
    EXPECT_EQ(Stored(IGES_FILTER_SECTION, "FlavorExport"), "(none)") << "the import writes only its own keys";
    // The item with data 3 is chosen by OK.
    Control<kelDropDownControl>(IGES_ID_TRIM_CURVES)->SetCurSel(2);
    // The option takes the data of the chosen item, not its position: position 2 gives 3.
    Push(iges);
    EXPECT_EQ(iges.TrimCrvOpt, 3);
    EXPECT_EQ(iges.ShowOptions(0), 0) << "a page built for import serves no export";
}

TEST_F(FilterPages, TheIgesFlavourTableDecidesTheExportPage) {
    struct Row {
        int32_t flavor;
        bool solids, trimmed, curves;
        const char* solidsLabel;
        int16_t curvesChoice;  // after OK with the first radio cleared
    } rows[] = {
        {0, true, true, true, "Write solids as MSBO", 2},
        {1, true, true, true, "Write solids as MSBO", 2},
        {2, true, true, true, "Write solids as MSBO", 2},
        {3, false, true, false, "Write solids as MSBO", 1},
        {4, true, false, false, "Write silhouette edges", 2},
        {5, true, true, false, "Write solids as MSBO", 2},
        {6, false, true, true, "Write solids as MSBO", 2},
    };
    kelIGSFilterC iges(dialog_.get(), 0, nullptr);
    ASSERT_EQ(iges.ShowOptions(0), 1);
    EXPECT_EQ(Control<kelDropDownControl>(IGES_ID_FLAVOR)->GetCount(), IGES_EXPORT_FLAVORS);
    auto* flavors = Control<kelDropDownControl>(IGES_ID_FLAVOR);
    for (const Row& r : rows) {
        // Set back to 2 for each row, so that the 1 left by flavour 3 does not carry over into
        // flavour 4.
        iges.Write2dCurves = 2;
        flavors->SetCurSel(r.flavor);
        kelEvent change(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
        // The selection change is sent by hand, so the filter rearranges the page before the
        // checks below.
        iges.HandleEvent(IGES_ID_FLAVOR, &change);
        EXPECT_EQ(Visible(IGES_ID_SOLIDS), r.solids) << r.flavor;
        EXPECT_EQ(Visible(IGES_ID_TRIMMED_SURFACES), r.trimmed) << r.flavor;
        EXPECT_EQ(Visible(IGES_ID_CURVES_FIRST), r.curves) << r.flavor;
        EXPECT_EQ(Visible(IGES_ID_CURVES_SECOND), r.curves) << r.flavor;
        EXPECT_EQ(Text(IGES_ID_SOLIDS), r.solidsLabel) << r.flavor;
        Push(iges);
        EXPECT_EQ(iges.FlavorExport, r.flavor);
        // Flavour 3 alone changes the choice to 1. Flavours 4 and 5 hide the same two radio
        // buttons and keep 2, so hiding them is not what decides it.
        EXPECT_EQ(iges.Write2dCurves, r.curvesChoice) << r.flavor;
    }
    // The solids box of Trisk v2.7 is the silhouette option.
    flavors->SetCurSel(4);
    Control<kelCheckBtnControl>(IGES_ID_SOLIDS)->SetCheck(1);
    const int16_t msbo = iges.WriteMSBO;
    Push(iges);
    EXPECT_EQ(iges.WriteSilhouette, 1);
    // With flavour 4 the same box feeds WriteSilhouette, and the solids option must keep the value
    // it had before OK.
    EXPECT_EQ(iges.WriteMSBO, msbo);
}

TEST_F(FilterPages, AMillimetreDocumentSelectsMillimetresOnBothExportPages) {
    // Stored units that differ from the expected entry 2 show that the document's unit wins.
    Store(IGES_FILTER_SECTION, "Units", 4);
    DocModel document;
    DOC_BindDocument(&document);
    const TXT_DisplayPrefsProvider saved = TXT_GetDisplayPrefsProvider();
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = UNIT_MM;
        return prefs;
    });
    auto selectedUnits = [this](int32_t id) {
        // Starting from -1 makes a list without a selection fail the comparison instead of passing
        // by chance.
        int32_t index = -1;
        Control<kelDropDownControl>(id)->GetCurSel(&index, nullptr, 0);
        return index;
    };
    {
        kelIGSFilterC iges(dialog_.get(), 0, nullptr);
        ASSERT_EQ(iges.ShowOptions(0), 1);
        EXPECT_EQ(selectedUnits(IGES_ID_UNITS), 2) << "whatever the stored units";
        iges.HideOptions();
    }
    {
        kelDXFFilterC dxf(dialog_.get(), 0, nullptr, "*.DXF");
        ASSERT_EQ(dxf.ShowOptions(0), 1);
        EXPECT_EQ(selectedUnits(DXF_ID_UNITS), 2);
        dxf.HideOptions();
    }
    // The provider and the bound document are global, and the document is a local object, so both
    // are put back before the test ends.
    TXT_SetDisplayPrefsProvider(saved);
    DOC_BindDocument(nullptr);
}

TEST_F(FilterPages, TheDocumentUnitPicksTheUnitsEntry) {
    struct Case {
        // Units 2 and 3 share entry 1, so the entries run one behind from there on: unit 6 gives
        // entry 4. Units outside the table, such as 9 and -1, give entry 0.
        int16_t unit, entry;
    } cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {9, 0}, {-1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(filter_UnitsEntryOfDocumentUnit(c.unit), c.entry) << c.unit;
}

TEST_F(FilterPages, DxfExportVersionsOutOfRangeLoadAsTheFirst) {
    struct Case {
        // Out-of-range values fall back to 0 and are not clamped to the nearest valid one: 6 loads
        // as 0, while 5 is kept.
        int32_t stored, loaded;
    } cases[] = {{6, 0}, {255, 0}, {-1, 0}, {5, 5}, {3, 3}};
    for (const Case& c : cases) {
        Store("*.DXF", "ExportVersion", c.stored);
        kelDXFFilterC dxf(dialog_.get(), 0, nullptr, "*.DXF");
        dxf.ShowOptions(0);
        EXPECT_EQ(dxf.ExportVersion, c.loaded) << c.stored;
        dxf.HideOptions();
    }
}

TEST_F(FilterPages, TheDxfExportNeverTouchesUnitsAndArchiCadOffersOneVersion) {
    Store("*.DXF", "Units", 3);
    kelDXFFilterC dxf(dialog_.get(), 0, nullptr, "*.DXF");
    ASSERT_EQ(dxf.ShowOptions(0), 1);
    EXPECT_EQ(dxf.Units, 0) << "the export does not read the import's units";
    EXPECT_EQ(Control<kelDropDownControl>(DXF_ID_EXPORT_VERSION)->GetCount(), DXF_EXPORT_VERSIONS);
    Control<kelDropDownControl>(DXF_ID_EXPORT_VERSION)->SetCurSel(4);
    Push(dxf);
    EXPECT_EQ(dxf.ExportVersion, 4);
    dxf.SaveOptions();
    // Units is 0 in the filter at this point, so a save that wrote every member would replace the
    // import's 3.
    EXPECT_EQ(Stored("*.DXF", "Units"), "3");
    EXPECT_EQ(Stored("*.DXF", "ExportVersion"), "4");
    dxf.HideOptions();

    // Version 4 is valid for plain DXF, but the ArchiCAD page lists one version, so position 0
    // must be selected in spite of the stored value.
    Store("ArchiCAD", "ExportVersion", 4);
    const auto byProgram = dxf_MakeFilters(dialog_.get(), nullptr, FilterList::ByProgram);
    // The size is asserted first because the checks below index into the list.
    ASSERT_EQ(byProgram.size(), 3u);
    EXPECT_STREQ(byProgram[2]->GetName(0), "Autodesk AutoCAD");
    EXPECT_EQ(byProgram[2]->GetType(), 64);
    kelFileFilterC& archicad = *byProgram[1];
    EXPECT_STREQ(archicad.GetName(1), "ArchiCAD");
    ASSERT_EQ(archicad.ShowOptions(0), 1);
    auto* versions = dynamic_cast<kelDropDownControl*>(dialog_->FindControl(DXF_ID_EXPORT_VERSION));
    EXPECT_EQ(versions->GetCount(), 1);
    int32_t index = -1;
    ASSERT_TRUE(versions->GetCurSel(&index, nullptr, 0));
    EXPECT_EQ(index, 0);
}

TEST_F(FilterPages, TheDxfImportPageEnablesTheLayerBoxesWithCreateLayers) {
    kelDWGFilterC dwg(dialog_.get(), 0, nullptr, "*.DWG");
    ASSERT_EQ(dwg.ShowOptions(1), 1);
    auto* create = Control<kelCheckBtnControl>(DXF_ID_CREATE_LAYERS);
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->IsChecked());
    EXPECT_FALSE(Control<kelCheckBtnControl>(DXF_ID_KEEP_EMPTY_LAYERS)->IsChecked());
    EXPECT_TRUE(Control<kelCheckBtnControl>(DXF_ID_DISPLAY_ALL_LAYERS)->IsChecked());
    // The box starts checked, so going through 0 and then 1 shows the two dependent boxes being
    // disabled and enabled again.
    for (int16_t on : {0, 1}) {
        create->SetCheck(on);
        kelEventCheckBtn click(KEL_CHECK_CLICKED);
        dwg.HandleEvent(DXF_ID_CREATE_LAYERS, &click);
        EXPECT_EQ(IsWindowEnabled(Control<kelCheckBtnControl>(DXF_ID_KEEP_EMPTY_LAYERS)->GetHwnd()), on != 0);
        EXPECT_EQ(IsWindowEnabled(Control<kelCheckBtnControl>(DXF_ID_DISPLAY_ALL_LAYERS)->GetHwnd()),
                  on != 0);
    }
    // OK keeps the page's units in the import's own list.
    Control<kelDropDownControl>(DXF_ID_UNITS)->SetCurSel(2);
    create->SetCheck(0);
    Push(dwg);
    EXPECT_EQ(dwg.Units, 2);
    EXPECT_EQ(dwg.CreateLayers, 0);
    dwg.SaveOptions();
    EXPECT_EQ(Stored("*.DWG", "Units"), "2");
    // An import save leaves the export's key unwritten, just as the export leaves the import's
    // units alone.
    EXPECT_EQ(Stored("*.DWG", "ExportVersion"), "(none)");
}

}  // namespace
}  // namespace torvex::test
