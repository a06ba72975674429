// The defaults of new dimensions in the running program: loaded from the
// "DefaultDim" section of the preferences file at start-up, the layer and
// text plane of a new dimension, and the dimensions following a change of
// the document's unit.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_services.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dim_menu.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/win2d/win2d_fonts.h"
#include "tests/support/comma_locale.h"
#include "tests/support/log_capture.h"
#include "tests/tools/dimensions/dim_tools_support.h"

namespace torvex::test {
namespace {

using DimDefaults = DimToolsTest;

std::string ItemText(int16_t menu, int16_t item) {
    char text[64] = {};
    gMainMenuBar->GetItemText(menu, item, text, sizeof text);
    return text;
}

// The start-up loaded the defaults: the pen's arrowheads follow the style.
// The palette step's release leaves the standards (documents name them until
// the program's exit frees them), and building again keeps the same list.
TEST_F(DimDefaults, StartUpLoadsTheDefaultsAndThePaletteReleaseKeepsTheStandards) {
    ASSERT_NE(dim_Standards(), nullptr);
    EXPECT_EQ(DefaultDimStyle.MarkerStyle, 0);
    EXPECT_FLOAT_EQ(globals->DimensionPen.GetArrowLength(), static_cast<float>(DefaultDimStyle.ArrowLength));
    EXPECT_EQ(dimtool_Options().RadialText, "R #");
    EXPECT_EQ(dimtool_Options().DiameterText, "\xD8#");
    DimStdDefs* const list = dim_Standards();
    palette_RunRelease(PALETTE_STEP_DIMEN_FLYOUT);
    EXPECT_EQ(dim_Standards(), list);
    palette_RunBuilder(PALETTE_STEP_DIMEN_FLYOUT);
    EXPECT_EQ(dim_Standards(), list);
}

// A standard named in the section brings its own font over DimFontType,
// while the text height and style read after it win over the standard.
TEST_F(DimDefaults, TheStandardsFontBeatsTheFontKeyAndTheLaterKeysBeatTheStandard) {
    DimStdDefs* list = dim_Standards();
    ASSERT_NE(list, nullptr);
    const int16_t named = font_Find("Courier");
    DimStdEntry house;
    dim_InitStyleRecord(&house.Record, DIM_STD_ISO);
    house.Record.StandardCode = 10;
    house.Record.SetName("House");
    house.Record.FontIndex = named == DIM_STROKE_FONT ? 0 : DIM_STROKE_FONT;
    house.Record.FontHeight = 0.5;
    house.Record.FontStyle = 1;
    house.Record.Precision = 5;
    ASSERT_TRUE(list->Add(house));
    WritePreferences({"[DefaultDim]", "DimFontType=Courier", "DimStandard=House", "DimFontHeight=0.3",
                      "DimFontStyle=2", "DimArrowType=4", "DimWitnessEnd=FALSE"});
    dimtool_LoadDefaults();
    EXPECT_EQ(DefaultDimStyle.FontIndex, house.Record.FontIndex);
    EXPECT_EQ(DefaultDimStyle.Precision, 5);
    EXPECT_NEAR(DefaultDimStyle.FontHeight, 0.3, 1e-12);
    EXPECT_EQ(DefaultDimStyle.FontStyle, 2);
    EXPECT_EQ(DefaultDimStyle.ArrowType, 4);
    EXPECT_EQ(DefaultDimStyle.WitnessEnd, 0);
    // Without the standard the font key is taken; an unknown standard changes nothing.
    WritePreferences({"[DefaultDim]", "DimFontType=Courier", "DimStandard=Nobody"});
    dimtool_LoadDefaults();
    EXPECT_EQ(DefaultDimStyle.FontIndex, named);
    list->RemoveByCode(10);
}

// Millimetre and centimetre documents start with 0.01 mm tolerances and
// 10 mm balloons and center marks; metres and decimetres keep the inch
// defaults. The same under a comma-decimal locale.
TEST_F(DimDefaults, MetricDocumentsGetMetricTolerancesAndSizes) {
    WritePreferences({"[DefaultDim]", "DimFontHeight=0.2"});
    struct Case {
        int16_t unit;
        double tolerance, size;
    };
    const Case cases[] = {
        {UNIT_MM, 0.01 / 25.4, 10 / 25.4},
        {UNIT_CM, 0.01 / 25.4, 10 / 25.4},
        {UNIT_M, 0.001, 1.5},
        {UNIT_DM, 0.001, 1.5},
        {UNIT_INCH, 0.001, 1.5},
    };
    auto check = [&](const char* where) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(where) + " unit " + std::to_string(c.unit));
            SetDocumentUnit(c.unit);
            dimtool_LoadDefaults();
            EXPECT_NEAR(DefaultDimStyle.UpperTolerance, c.tolerance, 1e-12);
            EXPECT_NEAR(std::fabs(DefaultDimStyle.LowerTolerance), c.tolerance, 1e-12);
            EXPECT_NEAR(dimtool_Options().CenterMarkSize, c.size, 1e-12);
            EXPECT_NEAR(dimtool_Options().BalloonSize, c.size == 1.5 ? 0.5 : c.size, 1e-12);
            EXPECT_EQ(DefaultDimStyle.Units, c.unit);
            EXPECT_NEAR(DefaultDimStyle.FontHeight, 0.2, 1e-12);
        }
    };
    check("C locale");
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale";
    check("comma locale");
}

// A value that does not read, or that its field cannot hold, keeps the
// built-in value of that key (and the reader says so in the log once); the
// other keys still load.
TEST_F(DimDefaults, AValueThatDoesNotReadKeepsTheBuiltInValue) {
    WritePreferences({});
    dimtool_LoadDefaults();
    const DimStyleRecord builtIn = DefaultDimStyle;
    const float weight = globals->DimensionPen.GetWeight();
    WritePreferences({"[DefaultDim]", "DimFontHeight=tall", "DimArrowType=99", "DimLinearNumDec=three",
                      "DimArrowLength=-1", "DimWeight=heavy", "DimTextPlacement=2"});
    LogCapture log;
    dimtool_LoadDefaults();
    EXPECT_EQ(DefaultDimStyle.FontHeight, builtIn.FontHeight);
    EXPECT_EQ(DefaultDimStyle.ArrowType, builtIn.ArrowType);
    EXPECT_EQ(DefaultDimStyle.Precision, builtIn.Precision);
    EXPECT_EQ(DefaultDimStyle.ArrowLength, builtIn.ArrowLength);
    EXPECT_EQ(globals->DimensionPen.GetWeight(), weight);
    EXPECT_EQ(DefaultDimStyle.TextPlacement, 2);
    const std::string& text = log.Text();
    std::size_t count = 0;
    for (std::size_t at = text.find("DimFontHeight"); at != std::string::npos;
         at = text.find("DimFontHeight", at + 1))
        ++count;
    EXPECT_LE(count, 1u) << text;
}

// A new dimension in model space goes on the stored dimension layer; a
// deleted one is repaired to the layer named "Dimension", a hidden one sends
// it to the current layer; in a drawing view it goes on the later of two
// visible layers whose names contain "Dimension".
TEST_F(DimDefaults, NewDimensionsGoOnTheDimensionLayer) {
    LayerClass* table = CurrentLayerTable;
    ASSERT_NE(table, nullptr);
    const int16_t named = table->FindByName("Dimension", 1, -1);
    ASSERT_GT(named, 0);
    const int16_t other = table->AddLayer("Notes", 0, 0);
    ASSERT_GT(other, 0);
    ProbeDim d(DIM_KIND_HORIZONTAL);

    table->SetDimensionLayer(other);
    dimtool_PrepareNewDim(d);
    EXPECT_EQ(d.GetLayer(), other);

    const int16_t doomed = table->AddLayer("Doomed", 0, 0);
    table->SetDimensionLayer(doomed);
    ASSERT_NE(table->DeleteLayer(doomed, 0, 0), 0);
    dimtool_PrepareNewDim(d);
    EXPECT_EQ(d.GetLayer(), named);
    EXPECT_EQ(table->GetDimensionLayer(), named);

    table->SetVisible(named, 0);
    dimtool_PrepareNewDim(d);
    EXPECT_EQ(d.GetLayer(), table->GetCurrentIndex());
    EXPECT_EQ(table->GetDimensionLayer(), named);
    table->SetVisible(named, 1);

    const int16_t sheet = table->AddLayer("Sheet Dimensions", 0, 0);
    ASSERT_GT(sheet, named);
    auto* view = new TextClass(Pt3D(0, 0, 0));
    AddEntity(view, false);
    ASSERT_NE(view->GetId(), 0);
    globals->ActiveDrawingView = view;
    dimtool_PrepareNewDim(d);
    globals->ActiveDrawingView = nullptr;
    EXPECT_EQ(d.GetLayer(), sheet);
    EXPECT_EQ(table->GetDimensionLayer(), named) << "the stored layer is not changed";
}

// Horizontal text on a plane a few degrees from the screen stays in the
// dimension plane (DimFlags 0x02); one facing the screen does not.
TEST_F(DimDefaults, ATiltedPlaneKeepsHorizontalTextsInThePlane) {
    const Pt3D v = ent_Services().ViewNormal();
    const double lv = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    ASSERT_GT(lv, 0.0);
    const Pt3D n(v.x / lv, v.y / lv, v.z / lv);
    // A unit vector across the view normal.
    Pt3D across = std::fabs(n.z) < 0.9 ? Pt3D(-n.y, n.x, 0) : Pt3D(0, -n.z, n.y);
    const double la = std::sqrt(across.x * across.x + across.y * across.y + across.z * across.z);
    across = Pt3D(across.x / la, across.y / la, across.z / la);
    struct Case {
        double dot;
        uint8_t placement;
        bool inPlane;
    };
    const Case cases[] = {{0.998, DIM_PLACE_HORIZONTAL, true},
                          {0.9995, DIM_PLACE_HORIZONTAL, false},
                          {-0.998, DIM_PLACE_HORIZONTAL, true},
                          {0.5, DIM_PLACE_OVER, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dot);
        ProbeDim d(DIM_KIND_HORIZONTAL);
        d.SetTextPlacement(c.placement);
        const double s = std::sqrt(1 - c.dot * c.dot);
        d.Style.PlaneNormal =
            Pt3D(n.x * c.dot + across.x * s, n.y * c.dot + across.y * s, n.z * c.dot + across.z * s);
        dimtool_PrepareNewDim(d);
        EXPECT_EQ((d.Style.DimFlags & DIMFLAG_PIECES_IN_PLANE) != 0, c.inPlane);
    }
}

// Inches to millimetres relabels the text-size items 11 to 15 once; between
// two metric units they are not labelled again.
TEST_F(DimDefaults, AChangeOfUnitSystemRelabelsTheTextSizesOnce) {
    SetDocumentUnit(UNIT_INCH);
    UNIT_AfterUnitChange();
    SetDocumentUnit(UNIT_MM);
    UNIT_AfterUnitChange();
    EXPECT_EQ(ItemText(DIM_SIZE_MENU, 11), "3.5 mm");
    EXPECT_EQ(ItemText(DIM_SIZE_MENU, 15), "15.0");
    gMainMenuBar->SetItemText(DIM_SIZE_MENU, 11, "untouched");
    SetDocumentUnit(UNIT_CM);
    UNIT_AfterUnitChange();
    EXPECT_EQ(ItemText(DIM_SIZE_MENU, 11), "untouched");
    EXPECT_EQ(DefaultDimStyle.Units, UNIT_CM);
}

// A typed 1.000 inch shows 25.4 in millimetres; an ordinary dimension is
// measured again with its links taken off meanwhile (a length dimension
// keeps them) and given back; an angular one is left alone.
TEST_F(DimDefaults, DimensionsFollowTheDocumentsUnit) {
    SetDocumentUnit(UNIT_INCH);
    UNIT_AfterUnitChange();
    LinkRecord links[3];
    ProbeDim* typed = AddDim(DIM_KIND_HORIZONTAL, false);
    typed->SetUnits(UNIT_INCH);
    typed->SetText("1.000");
    typed->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
    const uint8_t autoText = typed->Style.AutoText;
    ProbeDim* ordinary = AddDim(DIM_KIND_VERTICAL, false);
    ProbeDim* length = AddDim(DIM_KIND_LENGTH, false);
    ProbeDim* angular = AddDim(DIM_KIND_ANGULAR, false);
    ProbeDim* dims[] = {ordinary, length, angular};
    for (int i = 0; i < 3; ++i) {
        dims[i]->SetUnits(UNIT_INCH);
        dims[i]->LinkHead() = &links[i];
    }

    SetDocumentUnit(UNIT_MM);
    UNIT_AfterUnitChange();
    EXPECT_EQ(typed->GetText(), "25.4");
    EXPECT_EQ(typed->GetUnits(false), UNIT_MM);
    EXPECT_EQ(typed->Style.AutoText, autoText);
    EXPECT_EQ(ordinary->updates, 1);
    EXPECT_FALSE(ordinary->linksDuringUpdate);
    EXPECT_EQ(ordinary->GetUnits(false), UNIT_MM);
    EXPECT_EQ(length->updates, 1);
    EXPECT_TRUE(length->linksDuringUpdate);
    EXPECT_EQ(angular->updates, 0);
    EXPECT_EQ(angular->GetUnits(false), UNIT_INCH);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dims[i]->LinkHead(), &links[i]) << i;
    for (ProbeDim* d : dims)
        d->LinkHead() = nullptr;
}

// After a read only the dimensions that follow the last entity before it
// take the document's unit; the program's reader hands that entity on.
TEST_F(DimDefaults, AfterAReadOnlyTheDimensionsReadAreConverted) {
    ASSERT_TRUE(static_cast<bool>(DOC_Services().entitiesRead));
    SetDocumentUnit(UNIT_MM);
    ProbeDim* dims[3] = {};
    for (ProbeDim*& d : dims) {
        d = AddDim(DIM_KIND_HORIZONTAL, false);
        d->SetUnits(UNIT_INCH);
        d->SetText("2");
        d->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
    }
    DOC_Services().entitiesRead(dims[0]);
    EXPECT_EQ(dims[0]->GetText(), "2");
    EXPECT_EQ(dims[0]->GetUnits(false), UNIT_INCH);
    for (ProbeDim* d : {dims[1], dims[2]}) {
        EXPECT_EQ(d->GetText(), "50.8");
        EXPECT_EQ(d->GetUnits(false), UNIT_MM);
    }
}

// A regeneration that fails midway leaves nothing switched: the link list,
// link propagation and the document's unit are all back.
TEST_F(DimDefaults, AFailedUpdateRestoresLinksPropagationAndUnit) {
    SetDocumentUnit(UNIT_INCH);
    LinkRecord link;
    ProbeDim* ordinary = AddDim(DIM_KIND_HORIZONTAL, false);
    ordinary->SetUnits(UNIT_MM);
    ordinary->LinkHead() = &link;
    ordinary->failUpdate = true;
    EXPECT_THROW(dimtool_UpdateDimUnits(), std::runtime_error);
    EXPECT_EQ(ordinary->LinkHead(), &link);
    ordinary->LinkHead() = nullptr;
    ordinary->Flags().SetDeleteState(2);

    ProbeDim* typed = AddDim(DIM_KIND_HORIZONTAL, false);
    typed->SetUnits(UNIT_MM);
    typed->SetText("10");
    typed->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
    typed->failUpdate = true;
    ASSERT_NE(globals->LinkUpdateEnabled, 0);
    EXPECT_THROW(dimtool_ConvertTypedValues(nullptr), std::runtime_error);
    EXPECT_FALSE(typed->propagationDuringUpdate);
    EXPECT_NE(globals->LinkUpdateEnabled, 0);
    EXPECT_EQ(UNIT_GetDocumentUnit(), UNIT_INCH);
    typed->Flags().SetDeleteState(2);
}

// A dimension made on a solid's edge drops its links; one on a plain curve,
// or on a curve a drawing view generated, keeps them.
TEST_F(DimDefaults, ADimensionOnASolidsEdgeDropsItsLinks) {
    struct Case {
        int32_t edgeId;
        bool fromDrawingView;
        bool keeps;
    };
    const Case cases[] = {{0, false, true}, {-1, false, true}, {7, false, false}, {7, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.edgeId) + (c.fromDrawingView ? " in a view" : ""));
        const Pt3D a(0, 0, 0), b(4, 0, 0);
        auto* line = new LineClass(&a, &b);
        AddEntity(line, false);
        line->SetEdgeId(c.edgeId);
        auto* view = new TextClass(Pt3D(0, 0, 0));
        AddEntity(view, false);
        if (c.fromDrawingView)
            link_Add(view, line, LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);
        auto* d = new DimenClass(DefaultDimStyle, DIM_KIND_HORIZONTAL);
        AddEntity(d, false);
        link_Add(line, d, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
        ASSERT_GT(link_Count(d), 0);
        dimtool_DropEdgeLinks(*d, *line);
        EXPECT_EQ(link_Count(d) > 0, c.keeps);
    }
}

}  // namespace
}  // namespace torvex::test
